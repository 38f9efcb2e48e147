/*
 * Checks that the kind, name and class of a form file's root object are read from its first line,
 * and that a malformed first line yields nothing.
 */
#include "platform/pascal/FormFileRoot.h"

#include <gtest/gtest.h>

#include <utility>

namespace Kelm::Pascal {
namespace {

TEST(FormFileRoot, IsReadFromTheFirstLineOnly)
{
    for (const auto& [text, root] : std::initializer_list<std::pair<const char*, const char*>>{
             {"object Form1: TForm1\r\n  Left = 0\r\nend", "object Form1 TForm1"},
             {"\xEF\xBB\xBF  inherited Main : TMain\nend", "inherited Main TMain"},
             {"INLINE Frame2: TFrame2 [0]\nend", "inline Frame2 TFrame2"},
             {"object Override: TOverride\nend", "object Override TOverride"},
             {"object Form1\n: TForm1\nend", ""},
             {"object Form1: 'TForm1'\nend", ""},
             {"item Form1: TForm1", ""},
             {"", ""}}) {
        // An absent result becomes the empty string, so rejected texts fit the same table. The
        // kind is expected in lower case, the names as written.
        const auto read = ParseDfmHeader(text);
        EXPECT_EQ(read ? read->Kind + " " + read->Name + " " + read->ClassName : "", root) << text;
    }
}

} // namespace
} // namespace Kelm::Pascal
