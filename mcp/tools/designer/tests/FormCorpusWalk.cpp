// Real forms, written by the IDE and full of classes that the palette lacks, opened and changed through the tools.
// The forms are not ours to keep: KELM_FORM_CORPUS names their folder, and each test copies what it needs into its
// own. `.ci/run` runs this program; CTest does not list it, since a clone alone has no such folder.
#include "mcp/tools/designer/tests/FormChecks.h"

namespace Kelm::Testing {
namespace {

std::string CorpusFolder()
{
    return GetEnvironmentVariable("KELM_FORM_CORPUS");
}

INSTANTIATE_TEST_SUITE_P(Corpus, FormCorpus, testing::ValuesIn(StoredForms(CorpusFolder(), {ffText, ffBinary})),
                         StoredFormName);

TEST(FormCorpusFolder, HoldsForms)
{
    EXPECT_FALSE(StoredForms(CorpusFolder(), {ffText}).empty())
        << "KELM_FORM_CORPUS names no folder of forms: " << CorpusFolder();
}

} // namespace
} // namespace Kelm::Testing
