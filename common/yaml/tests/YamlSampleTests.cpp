// The sample of docs/yaml.md, run on a small file, and the check that the document shows it as it stands here.
#include "common/yaml/uKvYaml.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace Kelm::Yaml {
namespace {

/// Returns the id and hands each version to Use.
std::string ReadTheSample(const std::string& text, const std::function<void(const TkvYamlRec&)>& Use)
{
    const TkvYamlMap root(text); // raises EkvYamlParseException
    const auto id = root.GetByPath("application.id").TryGet<std::string>().value_or("");
    if (const auto* products = root.GetChild("products").TryGetSeq())
        for (const auto& item : *products)
            Use(item.Value.GetByPath("version"));
    return id;
}

TEST(YamlSample, ReadsAnIdAndTheVersionsThatAreText)
{
    std::vector<std::optional<std::string>> versions;
    const auto id =
        ReadTheSample("application:\n  id: kelm\nproducts:\n  - version: 1.2\n  - version: '1.3'\n",
                      [&](const TkvYamlRec& AVersion) { versions.push_back(AVersion.TryGet<std::string>()); });
    EXPECT_EQ(id, "kelm");
    EXPECT_THAT(versions, testing::ElementsAre(std::nullopt, "1.3"));

    EXPECT_THAT(
        Testing::CodeThatFilesLack("docs/yaml.md", {Testing::SourcePath("common/yaml/tests/YamlSampleTests.cpp")}),
        testing::IsEmpty());
}

} // namespace
} // namespace Kelm::Yaml
