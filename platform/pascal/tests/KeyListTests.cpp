/*
 * Checks the reading and editing of `Key=Value` lists parted by separators. Keys are matched
 * ignoring case and outer blanks, and an edit is expected to return the whole list joined anew.
 */
#include "platform/pascal/KeyLists.h"

#include <gtest/gtest.h>

namespace Kelm::Pascal {
namespace {

// Holds the awkward items on purpose: a blank one, a value with blanks at both ends and a key
// without `=`.
const std::string Keys = "CompanyName=Q; ;FileDescription= A tool ;Flag";

TEST(KeyList, ReadsItemsKeysAndValues)
{
    EXPECT_EQ(KeyListItems(Keys), (TStringArray{"CompanyName=Q", "FileDescription= A tool", "Flag"}));
    EXPECT_EQ(KeyListKey(" Key = v"), "Key");
    EXPECT_EQ(KeyListKey(" Flag "), "Flag");
    // The value starts behind the first `=` and keeps its blanks. In a list the trailing blank is
    // lost earlier, when the item is trimmed.
    EXPECT_EQ(KeyListItemValue("Key= a=b "), " a=b ");
    EXPECT_EQ(KeyListValue(Keys, " filedescription "), " A tool");
    // A key without a value and a missing key both read as empty, so this call cannot tell them
    // apart.
    EXPECT_EQ(KeyListValue(Keys, "Flag"), "");
    EXPECT_EQ(KeyListValue(Keys, "Absent"), "");
}

TEST(KeyList, PairsKeepTheFirstItemOfAKeyAndSkipItemsWithoutValue)
{
    EXPECT_EQ(KeyListPairs("A=1;Flag; a=2 ;B= x"), (TKeyListPairs{{"A", "1"}, {"B", " x"}}));
    EXPECT_TRUE(KeyListPairs(" ; ").empty());
    // Every character of the second argument separates; the empty item between `\r` and `\n` is
    // dropped.
    EXPECT_EQ(KeyListPairs("A=1\r\nB=2;C=3", ";\r\n"), (TKeyListPairs{{"A", "1"}, {"B", "2"}, {"C", "3"}}));
}

TEST(KeyList, SettingKeepsTheStoredOrTheGivenSpellingOfTheKey)
{
    using enum TKeySpelling;
    struct TCase
    {
        std::string_view Text, Key, Value;
        TKeySpelling Spelling;
        std::string_view Expected;
    };
    for (const auto& [text, key, value, spelling, expected] : {
             // An existing key is replaced in its place, a new one goes to the end, and the blank
             // item disappears either way.
             TCase{Keys, " filedescription ", "New", ksStored, "CompanyName=Q;FileDescription=New;Flag"},
             TCase{Keys, " filedescription ", "New", ksGiven, "CompanyName=Q;filedescription=New;Flag"},
             TCase{Keys, " Extra ", "x", ksStored, "CompanyName=Q;FileDescription= A tool;Flag;Extra=x"},
             TCase{Keys, "flag", "on", ksStored, "CompanyName=Q;FileDescription= A tool;Flag=on"},
             TCase{"", "A", "1", ksGiven, "A=1"},
         })
        EXPECT_EQ(SetKeyListValue(text, key, value, spelling), expected) << text << " / " << key;
}

TEST(KeyList, RemovesEveryItemOfTheKey)
{
    EXPECT_EQ(RemoveKeyListValue("A=1;b=2; a =3;C", " a"), "b=2;C");
    EXPECT_EQ(RemoveKeyListValue("A=1", "B"), "A=1");
}

} // namespace
} // namespace Kelm::Pascal
