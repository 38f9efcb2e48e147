/*
 * Checks how a search path with $(Name) references is expanded, bounded in size and tidied.
 * ExpansionOf turns a plain map into the callbacks that the expansion asks for values and tells
 * about dropped references. The tests compare both the text that comes out and the list of what
 * was dropped.
 */
#include "platform/pascal/SearchPaths.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace Kelm::Pascal {
namespace {

TMacroExpansion ExpansionOf(const std::map<std::string, std::string>& AValues, std::vector<std::string>* ADropped = {},
                            size_t ALongestText = 1 << 20)
{
    return {.ValueOf =
                [AValues](const std::string& AName) {
                    // The lookup is case-sensitive, and a missing name gives an empty string,
                    // which the expansion takes as having no value.
                    const auto value = AValues.find(AName);
                    return value == AValues.end() ? std::string() : value->second;
                },
            .OnDropped =
                [ADropped](const std::string& AReference) {
                    if (ADropped)
                        ADropped->push_back(AReference);
                },
            .LongestText = ALongestText};
}

TEST(SearchPaths, MacrosExpandInRoundsAndThoseWithoutValueDropOut)
{
    std::vector<std::string> dropped;
    const auto expansion = ExpansionOf({{"Libs", "$(Root)/libs"}, {"Root", "/opt"}}, &dropped);
    // The map has no key "libs", so $(libs) resolves only because replacing $(Libs) takes all
    // spellings along. The value brings in $(Root), which needs another round. $(Gone) leaves its
    // "/y" behind, while $() and the unclosed $( are no references and stay.
    EXPECT_EQ(ExpandMacrosInRounds("$(Libs);$(libs)/x;$(Gone)/y;$();$(", expansion), "/opt/libs;/opt/libs/x;/y;$();$(");
    EXPECT_EQ(dropped, (std::vector<std::string>{"$(Gone)"}));
}

TEST(SearchPaths, AMacroThatWouldGrowTheTextTooFarIsDropped)
{
    std::vector<std::string> dropped;
    // Each replacement doubles the number of references, so without the limit of 1000 characters
    // the expansion would never end. However many copies exist by then, the drop is reported once.
    const auto expansion = ExpansionOf({{"Self", "$(Self)$(Self)"}}, &dropped, 1000);
    const auto text = ExpandMacrosInRounds("a;$(Self);b", expansion);
    EXPECT_EQ(text, "a;;b");
    EXPECT_EQ(dropped, (std::vector<std::string>{"$(Self)"}));

    std::string unchanged = "$(X)";
    // An empty value and a result of 101 characters against a limit of 100 are both refused, and a
    // refusal must leave the text untouched.
    EXPECT_FALSE(SubstituteMacro(unchanged, "X", "", 100));
    EXPECT_FALSE(SubstituteMacro(unchanged, "X", std::string(101, 'x'), 100));
    EXPECT_EQ(unchanged, "$(X)");
    EXPECT_TRUE(SubstituteMacro(unchanged, "x", "yes", 100));
    EXPECT_EQ(unchanged, "yes");
}

TEST(SearchPaths, FirstMacroNameSkipsEmptyReferences)
{
    EXPECT_EQ(FirstMacroName("a$()b$(Platform)\\$(Config)"), "Platform");
    EXPECT_EQ(FirstMacroName("$(unclosed"), std::nullopt);
    EXPECT_EQ(FirstMacroName("plain"), std::nullopt);
}

TEST(SearchPaths, TidyingDropsEmptyEntriesAndTheSeparatorsAtTheEnds)
{
    for (const auto& [text, tidy] :
         std::vector<std::pair<std::string, std::string>>{{"; a;;b ;", "a;b"}, {";;", ""}, {"", ""}, {"a", "a"}})
        EXPECT_EQ(TidySearchPath(text), tidy) << text;
}

} // namespace
} // namespace Kelm::Pascal
