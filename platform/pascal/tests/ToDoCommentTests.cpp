/*
 * Runs one source text with genuine to-do comments and near misses through the finder, then checks
 * the fields of each item found. The items come in the order of the text, so the checks address
 * them by index.
 */
#include "platform/pascal/ToDoComments.h"

#include <gmock/gmock.h>

namespace Kelm::Pascal {
namespace {

TEST(ToDoComments, ReadTheWordPriorityOwnerCategoryAndText)
{
    // Four comments count. The others fail for one reason each: inside a string, a longer word, no
    // colon, the word not at the start, or a priority of 300.
    constexpr std::string_view source = "unit A; // TODO 2 -oAnna -cUI : Show the total\r\n"
                                        "{ done -o'Bob Stone' : ship it }\r\n"
                                        "(* TODO: spans\r\n   two lines *)\r\n"
                                        "const S = '// TODO : in a string';\r\n"
                                        "// todos: not one\r\n"
                                        "// TODO no colon\r\n"
                                        "// Mind the TODO: not at the start\r\n"
                                        "// TODO 300 : priority too high\r\n"
                                        "{TODO -cBuild:last}";
    const auto items = FindToDoComments(source);
    ASSERT_EQ(items.size(), 4u);

    EXPECT_FALSE(items[0].IsDone);
    EXPECT_EQ(items[0].Priority, 2);
    EXPECT_EQ(items[0].Owner, "Anna");
    EXPECT_EQ(items[0].Category, "UI");
    EXPECT_EQ(items[0].Text, "Show the total");
    EXPECT_EQ(items[0].Line, 1);
    // The offset counts from the start of the source and points at the word itself, behind the
    // comment sign.
    EXPECT_EQ(source.substr(items[0].WordOffset, 4), "TODO");

    EXPECT_TRUE(items[1].IsDone);
    EXPECT_EQ(items[1].Owner, "Bob Stone");
    EXPECT_EQ(items[1].Text, "ship it");
    EXPECT_EQ(items[1].Line, 2);
    EXPECT_EQ(source.substr(items[1].WordOffset, 4), "done");

    // The line break and the indentation behind it shrink to a single space.
    EXPECT_EQ(items[2].Text, "spans two lines");
    EXPECT_EQ(items[2].Line, 3);
    EXPECT_EQ(items[3].Category, "Build");
    EXPECT_EQ(items[3].Text, "last");
    EXPECT_EQ(items[3].Line, 10);
}

} // namespace
} // namespace Kelm::Pascal
