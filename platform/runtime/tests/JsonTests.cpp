/*
 * Pins down how JSON text is parsed, changed and written, including the exact spelling of the
 * output. Most tests parse or build a value and compare its text. The others probe the limits on
 * depth and value count, error positions, and look-up by name after changes.
 */
#include "platform/runtime/Json.h"

#include <gtest/gtest.h>

namespace Kelm {
namespace {

TEST(Json, KeepsOrderRepeatedNamesAndNumberText)
{
    const auto text = R"({"b":1.50,"a":[1E3,-0,123456789012345678901234567890,null,true],"b":"ä/"})";
    auto json = TJson::Parse(text);
    EXPECT_EQ(json.ToString(), text);
    EXPECT_EQ(json["a"][0].AsInt(), 1000);
    // Thirty digits exceed 64 bits: the conversion gives nothing, though the text of the number is
    // kept.
    EXPECT_FALSE(json["a"][2].ToInt64());
    EXPECT_TRUE(json["missing"]["deeper"][3].IsNull());

    EXPECT_EQ(json.Set("a", 1).ToString(), R"({"b":1.50,"a":1,"b":"ä/"})");
    // This builds on the Set above, which kept the place of "a". Replace leaves a single "b" where
    // there were two.
    EXPECT_EQ(json.Replace("b", false).ToString(), R"({"a":1,"b":false})");
}

TEST(Json, WritesTheFormOfStoredFiles)
{
    const auto json = TJson::Object({{"none", TJson::Array()}, {"list", TJson::Array({1, TJson::Object()})}});
    // Even empty arrays and objects take two lines, and no line break follows the last brace.
    EXPECT_EQ(json.Format(), "{\r\n  \"none\": [\r\n  ],\r\n  \"list\": [\r\n    1,\r\n    {\r\n    }\r\n  ]\r\n}");
}

TEST(Json, StreamsTheBytesOfTheStoredFormInBlocks)
{
    auto large = TJson::Array();
    for (int i = 0; i < 20'000; ++i)
        large.Append(
            TJson::Object({{"id", i}, {"name", "élément \x01 " + std::to_string(i)}, {"tags", TJson::Array()}}));
    const auto small = TJson::Object({{"a", TJson::Array({1, "x"})}});
    for (const TJson* json : std::initializer_list<const TJson*>{&small, &large}) {
        std::string streamed;
        int blocks = 0;
        json->FormatTo([&](std::string_view ABlock) {
            streamed += ABlock;
            ++blocks;
        });
        EXPECT_EQ(streamed, json->Format());
        // The small value must arrive in one block and the large one in several, so both paths are
        // compared with Format.
        EXPECT_EQ(blocks > 1, json == &large) << blocks;
    }
}

TEST(Json, ReadsRawControlCharactersButAlwaysWritesValidText)
{
    EXPECT_EQ(TJson::Parse("\"a\x1F\t\\ud83d\\ude00\\ud800\\/\"").AsString(), "a\x1F\t😀\uFFFD/");
    EXPECT_EQ(QuoteJson("\x1F\b\n\"\\\x7F\xFF"), "\"\\u001F\\b\\n\\\"\\\\\x7F\uFFFD\"");
    // JSON has no infinity, so it is written as null.
    EXPECT_EQ(TJson::Array({0.1, 2.0, 1.0 / 0.0}).ToString(), "[0.1,2,null]");
}

TEST(Json, NamesEveryStringThatHoldsALoneSurrogate)
{
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {R"({"a": "\ud83d\ude00", "b": "\\ud800", "c": "\u00e4"})", {}},
        {R"({"params": {"arguments": {"content": "x\ud800y"}}})", {"params.arguments.content"}},
        {R"({"a": ["ok", "\uDC00"], "b": {"\ud83d": 1}})", {"a[1]", "b"}},
        {R"([{"odd name": "\ude00\ud800"}, {"x": "\ud800"}])", {R"([0]["odd name"])", "[1].x"}},
        {R"("\ud83d")", {""}},
    };
    for (const auto& [text, paths] : cases)
        EXPECT_EQ(TJson::LoneSurrogatePaths(text), paths) << text;
}

TEST(Json, RefusesMalformedTextAndSaysWhere)
{
    for (auto bad :
         {"", "{", "[1,]", "{\"a\" 1}", "{a:1}", "01", "1.", "-", "tru", "[] x", "\"\\x\"", "\"\\u12\"", "\"\xC3\""})
        EXPECT_FALSE(TJson::TryParse(bad)) << bad;
    try {
        TJson::Parse("[\n \"ä\" 2]");
        FAIL();
    } catch (const EJSONParseException& error) {
        // Columns count characters: the 2 follows a blank, a quote, "ä", a quote and a blank, so
        // it is at 6, where counting bytes would give 7.
        EXPECT_EQ(DescribeException(error), "EJSONParseException: Expected ',' or ']' (line 2, column 6)");
    }
}

TEST(Json, BoundsNesting)
{
    const auto nested = [](size_t ADepth) { return std::string(ADepth, '[') + std::string(ADepth, ']'); };
    EXPECT_EQ(TJson::Parse(nested(TJson::MaxDepth)).ToString(), nested(TJson::MaxDepth));
    // A million levels must be refused by the depth limit, not end in a stack overflow.
    EXPECT_FALSE(TJson::TryParse(nested(1'000'000)));
}

TEST(Json, BoundsTheValuesOfAText)
{
    // Containers count as values and member names do not: the last text holds two objects, an
    // array and a string, which makes 4.
    const std::pair<std::string_view, size_t> fits[] = {{"1", 1}, {"[1,2]", 3}, {R"({"a":[{}],"b":"x"})", 4}};
    for (const auto& [text, values] : fits) {
        EXPECT_EQ(TJson::Parse(text, values).ToString(), text);
        EXPECT_THROW(TJson::Parse(text, values - 1), EJSONParseException) << text;
    }
}

TEST(Json, LargeObjectsStayFindableThroughEveryChange)
{
    auto json = TJson::Object();
    // Each name is added twice, "m99" with 99 and then 199. Look-up gives the first, so it yields
    // 199 once the members are reversed.
    for (int i = 0; i < 200; ++i)
        json.Add("m" + std::to_string(i % 100), i);
    json.Remove("m3");
    json.Replace("m4", -4);
    for (const TJson& version : {json, TJson::Parse(json.ToString())}) {
        EXPECT_FALSE(version.Has("m3"));
        EXPECT_EQ(version["m4"], -4);
        EXPECT_EQ(version["m99"], 99);
    }
    json.EditMembers([](auto& AMembers) { std::ranges::reverse(AMembers); });
    EXPECT_EQ(json["m99"], 199);
}

TEST(Json, AValueCanBeReplacedByItsOwnChild)
{
    auto json = TJson::Parse(R"({"inner":{"a":[1]}})");
    // The source lies inside the target, so the assignment must take the child out before it frees
    // the old content.
    json = std::move(*json.Find("inner"));
    EXPECT_EQ(json.ToString(), R"({"a":[1]})");
    EXPECT_THROW(json.Append(1), EJSONException);
}

} // namespace
} // namespace Kelm
