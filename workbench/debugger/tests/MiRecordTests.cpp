/*
 * Checks that gdb/MI lines are parsed into results, that broken ones do no harm, and that quoted
 * text survives the way back.
 */
#include "workbench/debugger/gdb/MiRecord.h"

#include <gtest/gtest.h>

namespace Kelm::Debug {

TEST(MiRecord, ReadsTuplesListsAndEscapes)
{
    // The octal escapes \303\244 are the two UTF-8 bytes of ä. Names inside a list are dropped:
    // both frame entries become plain elements.
    const auto record =
        ParseMiRecord(R"(*stopped,a="x\"\n\303\244",t={},l=[frame={n="1"},frame={n="2"}],v=["p"],e=[])");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Class, "stopped");
    EXPECT_EQ(record->Results.ToString(), R"({"a":"x\"\nä","t":{},"l":[{"n":"1"},{"n":"2"}],"v":["p"],"e":[]})");
}

TEST(MiRecord, SurvivesWhatIsNoRecord)
{
    for (const char* line : {"", "(gdb) ", "~\"text\"", "warning: x"})
        EXPECT_FALSE(ParseMiRecord(line)) << line;
    for (const auto& line :
         {std::string("^done,a=\"open\\"), std::string("=x,,=,{"), "^done,a=" + std::string(9999, '[')})
        EXPECT_TRUE(ParseMiRecord(line));
}

TEST(MiRecord, QuotedTextStaysOneParameter)
{
    const std::string hostile = "a\" \\\n-gdb-exit\r";
    EXPECT_EQ(QuoteMi(hostile).find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(ParseMiRecord("^done,v=" + QuoteMi(hostile))->Results["v"].AsString(), hostile);
}

} // namespace Kelm::Debug
