// Small forms of our own, each of a kind that the IDE writes and people have: values of every spelling, pictures and
// image lists, a data module, menus, pages, columns and panels, components of classes not installed, a frame on a
// form, forms inheriting forms three levels deep and actions that buttons and menu entries show. Each goes through the
// same checks as the real forms, in text, as the binary stream and as the binary form file that the IDE saves.
#include "mcp/tools/designer/tests/FormChecks.h"

namespace Kelm::Testing {
namespace {

INSTANTIATE_TEST_SUITE_P(Kinds, FormCorpus,
                         testing::ValuesIn(StoredForms(SourcePath("mcp/tools/designer/tests/fixtures/forms"),
                                                       {ffText, ffBinary, ffResource})),
                         StoredFormName);

} // namespace
} // namespace Kelm::Testing
