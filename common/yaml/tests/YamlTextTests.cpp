/*
 * Pins down how YAML text is read into a tree and written out again, down to the exact error
 * messages. Most parser cases read a text and compare its one-line flow form, which shows
 * structure, order and quoting at once; scalar cases compare the typed value instead. Malformed
 * input is checked through the text of the exception, with its position. The emitter cases build
 * or read nodes, compare the block form and finally read it back. The tests share no state, only
 * small helpers.
 */
#include "common/yaml/uKvYaml.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Kelm::Yaml {
namespace {

using TCase = std::pair<std::string, std::string>;

// Input that is wrongly accepted comes back as "accepted: " with the start of its flow form, so a
// failed comparison shows what was read. Catching the base class also covers conversion errors,
// which carry no position.
std::string ErrorOf(std::string_view AYaml)
{
    try {
        return "accepted: " + TkvYamlMap(AYaml).ToYamlFlow().substr(0, 80);
    } catch (const Exception& error) {
        return error.what();
    }
}

// The count is of copies, not bytes; zero or less gives an empty text.
std::string Repeat(std::string_view AText, int ACount)
{
    std::string text;
    while (ACount-- > 0)
        text += AText;
    return text;
}

TEST(YamlParser, ReadsCollections)
{
    // Block text is read as far as it makes sense and the rest is dropped without an error: "a:
    // 1\nb" keeps only a, a second document is ignored, and a list that is not indented below its
    // key leaves that key null. A flow collection may end with the text. An alias without an
    // anchor stays as text, quoted on output because of its asterisk.
    const TCase cases[] = {
        {"---\na: 1\n---\nb: 2", "{a: 1}"},
        {"a:\r\n  b: 1 # note\r\n\r\n  c: x#y\r\nd: # nothing\r\ne:", "{a: {b: 1, c: 'x#y'}, d: null, e: null}"},
        {"k:\n  - a\n  - b", "{k: [a, b]}"},
        {"k:\n- a\n- b", "{k: null}"},
        {"a: 1\nb", "{a: 1}"},
        {"a: 1\n b: 2", "{a: 1}"},
        {"k:\n  -\n  - id: 1\n    on: x\n  -\n    - y\n  -", "{k: [null, {id: 1, on: x}, [y], null]}"},
        {"k:\n  - - a\n    - b\n  - c", "{k: [[a, b], c]}"},
        {"'a: b': [1,\n  {c: d, \"e\": []}, *x]", "{'a: b': [1, {c: d, e: []}, '*x']}"},
        {"a: [x, y", "{a: [x, y]}"},
        {"{a: 1", "{a: 1}"},
        {"url: http://host:80/x", "{url: 'http://host:80/x'}"},
        {"%YAML 1.2\na: 1", "{}"},
        {"- a", "{}"},
    };
    for (const auto& [text, flow] : cases)
        EXPECT_EQ(TkvYamlMap(text).ToYamlFlow(), flow) << text;
    // Asking for a sequence where the text holds a map wraps that map as the single item.
    EXPECT_EQ(TkvYamlSeq("a: 1").ToYamlFlow(), "[{a: 1}]");
}

TEST(YamlParser, QuotesCountOnlyAtTheStartOfKeyOrValue)
{
    // The apostrophe comes after the value has begun, so it is an ordinary character and does not
    // swallow the following lines up to the next one.
    EXPECT_EQ(TkvYamlMap("a: it's fine\nb: Bob's too: 1\nc: 5\" disk\nd: 2").GetChild("a").ToString(), "it's fine");
    EXPECT_EQ(TkvYamlMap("a: it's\nb: 'x'\nc: 1").ToYamlFlow(), "{a: 'it''s', b: x, c: 1}");
    EXPECT_EQ(TkvYamlMap("a: \"x \\\" y: z\"\nb: 'p'': q'").ToYamlFlow(), "{a: 'x \" y: z', b: 'p'': q'}");
}

TEST(YamlParser, ReadsQuotedAndBlockStrings)
{
    const TCase cases[] = {
        {"'it''s'", "it's"},
        {R"("\t\u0041\xe9\q\ud83d\ude00")", "\tAé\\q😀"},
        {"'123'", "123"},
        {"|\n  a\n  b\nz: 1", "a\nb\n"},
        {"|-\r\n  a\r\n  b\r\n", "a\nb"},
        {"|+ # keep\n  a\n\n\nz: 1", "a\n\n\n"},
        {">\n  a\n  b\n", "a b\n"},
        {">\n  a\n\n  b\n", "a\nb\n"},
        {">-\n  a\n    more\n  b\n", "a\n  more\nb"},
        {"|2\n   a\n", " a\n"},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(TkvYamlMap("k: " + text).GetChild("k").TryGet<std::string>(), value) << text;
    // The block's content ends at the first line with less indentation, where the outer map has to
    // go on.
    EXPECT_TRUE(TkvYamlMap("k: |\n  a\nz: 1").Exists("z"));
}

TEST(YamlParser, DetectsTheKindOfPlainScalars)
{
    using TInt = std::int64_t;
    // The variant's type counts as well as its value. A leading zero does not mean octal: "017" is
    // 17, while "0o17" is 15. Sixteen hexadecimal F digits fill all 64 bits and read as -1; a
    // decimal one above INT64_MAX becomes a double, and "1e999", too large for a double, stays
    // text.
    const std::pair<std::string, TkvYamlVariant> cases[] = {
        {"~", {}},
        {"Null", "Null"},
        {"On", true},
        {"NO", false},
        {"0x1F", TInt(31)},
        {"$1F", TInt(31)},
        {"x1f", TInt(31)},
        {"0o17", TInt(15)},
        {"017", TInt(17)},
        {"$FFFFFFFFFFFFFFFF", TInt(-1)},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", 9223372036854775808.0},
        {"1e3", 1000.0},
        {"-.5", -0.5},
        {"1e999", "1e999"},
        {"1e", "1e"},
        {"1.2.3", "1.2.3"},
        {"--1", "--1"},
        {"-.inf", -HUGE_VAL},
        {"+INF", HUGE_VAL},
        {"infinity", "infinity"},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(TkvYamlBase::ParseNew(text)->GetAsVariant(), value) << text;
    // The text must be a single value, so anything left after it is an error here, unlike in a
    // document.
    EXPECT_THROW(TkvYamlBase::ParseNew("a, b"), EkvYamlException);
}

TEST(YamlParser, CopiesAliasesAndMergesMaps)
{
    TkvYamlMap map("base: !t &b\n  x: 1\n  y: 2\nlist: &l\n  - a\ncopy: *b\nmore:\n  x: 0\n  <<: *b\n  y: 3\n"
                   "again: *l\nlost: *none");
    // Changes the copy only: base keeps x at 1, which shows that an alias is a copy and not a
    // shared node.
    map.SetByPath("copy.x", 5);
    // In "more" the merge skips x, which is already there, and adds y as 2; the later "y: 3" is
    // appended as a second entry instead of replacing it.
    EXPECT_EQ(map.ToYamlFlow(), "{base: {x: 1, y: 2}, list: [a], copy: {x: 5, y: 2}, more: {x: 0, y: 2, y: 3}, "
                                "again: [a], lost: '*none'}");
    EXPECT_EQ(map.GetChild("copy").Value().Tag(), "!t");
    EXPECT_EQ(TkvYamlMap("<<: &m {a: 1}\nb: *m").ToYamlFlow(), "{a: 1, b: {a: 1}}");
}

TEST(YamlParser, SaysWhereItFailed)
{
    // Line, column and position count from 1, and in characters, not bytes: the second case fails
    // after "ä: \"x\\", six characters, so at column 7, and the five characters of the first line
    // make that position 12. Line breaks in the quoted rest are written as escapes to keep the
    // message on one line.
    const TCase cases[] = {
        {"{a}", "Parse error: in flow mapping expected <:> at line 1 col 3 pos 3 ('}'...)."},
        {"a: 1\nä: \"x\\", "Parse error: expected <escape sequence> at line 2 col 7 pos 12 (''...)."},
        {"a: |x", "Parse error: expected <end of block scalar header> at line 1 col 5 pos 5 ('x'...)."},
        {"[a: b]", "Parse error: in flow sequence expected <]> at line 1 col 3 pos 3 (': b]'...)."},
        {"[}", "Parse error: in flow sequence expected <]> at line 1 col 2 pos 2 ('}'...)."},
        {"[}\r\nb: 1", R"(Parse error: in flow sequence expected <]> at line 1 col 2 pos 2 ('}\r\nb: 1'...).)"},
        {R"(a: "\u00zz")", "'$00zz' is not a valid integer value"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(ErrorOf(text), message);
}

TEST(YamlParser, SaysInGermanWhereItFailedWhileTheMessageStaysEnglish)
{
    const TCase cases[] = {
        {"{a}", "Lesefehler: in einer Flow-Zuordnung <:> erwartet in Zeile 1, Spalte 3, Position 3 ('}'...)."},
        {"a: 1\nä: \"x\\", "Lesefehler: <Escape-Sequenz> erwartet in Zeile 2, Spalte 7, Position 12 (''...)."},
        {"a: |x", "Lesefehler: <Ende des Blockskalar-Kopfs> erwartet in Zeile 1, Spalte 5, Position 5 ('x'...)."},
        {std::string(1'000, '['), "Lesefehler: zu tief verschachtelt in Zeile 1, Spalte "},
    };
    for (const auto& [text, german] : cases)
        try {
            TkvYamlMap map(text);
            ADD_FAILURE() << text;
        } catch (const EkvYamlParseException& error) {
            // The exception carries both languages, whatever the window language is: GermanMessage
            // for display, what() in English.
            EXPECT_THAT(error.GermanMessage, testing::StartsWith(german));
            EXPECT_THAT(error.what(), testing::StartsWith("Parse error: "));
        }
}

TEST(YamlParser, RefusesHostileInput)
{
    // The depth has to be refused by a limit with an ordinary exception, since deep recursion
    // would exhaust the stack and end the process.
    for (const auto* step : {"[", "{a: ", "a: ", "- "})
        EXPECT_NE(ErrorOf(Repeat(step, 100'000)).find("nested too deeply"), std::string::npos) << step;

    // Each level binds the anchor anew to a list of ten copies of the level before: 10 texts, then
    // 100, and 10 to the power of 12 after twelve levels, from only a few hundred bytes of input.
    std::string bomb = "a: &a x\n";
    for (int level = 0; level < 12; ++level)
        bomb += "a: &a\n" + Repeat("  - *a\n", 10);
    EXPECT_NE(ErrorOf(bomb).find("aliases copy too much data"), std::string::npos);
}

TEST(YamlEmitter, WritesBlockForm)
{
    EXPECT_EQ(TkvYamlMap("{name: x, list: [1, {a: 1, b: 2}], empty: []}").ToYamlString(),
              "name: x\nlist:\n  - 1\n  - a: 1\n    b: 2\nempty: []");
    // The argument moves the whole output one column to the right. A nested list starts on the
    // line below its dash, whereas a map starts beside it.
    EXPECT_EQ(TkvYamlSeq("[[1, 2], 3, {}]").ToYamlString(1), " -\n   - 1\n   - 2\n - 3\n - {}");
    EXPECT_EQ(TkvYamlMap().ToYamlString(), "");
    EXPECT_EQ(TkvYamlMap("a: 1").ToString(), "TkvYamlMap Children:1 Path:'' Yaml: a: 1");
    // The excerpt is cut by characters, so 160 whole letters of two bytes each remain and none is
    // split.
    EXPECT_EQ(TkvYamlStr(Repeat("é", 300)).ToDebugString(),
              "TkvYamlStr Children:-1 Path:'' Yaml(160 of 302 chars): " + Repeat("é", 160) + "...");
}

TEST(YamlEmitter, WritesScalars)
{
    // 3.0 keeps its decimal so that it reads back as a floating-point number and not as an
    // integer. Small values change to exponents between 0.0001 and 1e-7.
    const std::pair<TkvYamlVariant, std::string> cases[] = {
        {"", "''"},           {"yes", "'yes'"},   {"-1", "'-1'"},       {" x", "' x'"}, {"hello world", "hello world"},
        {"123", "123"},       {3.0, "3.0"},       {0.1, "0.1"},         {1e20, "1E20"}, {1e-7, "1E-7"},
        {1.5e-10, "1.5E-10"}, {0.0001, "0.0001"}, {-HUGE_VAL, "-.inf"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(TkvYamlValueBase::Create(value)->ToYamlString(), text);
}

TEST(YamlEmitter, AwkwardNamesAndTextsReadBack)
{
    TkvYamlMap map;
    // Puts each text in three places, as the name of a map and as both key and value inside it,
    // because each has its own need for quoting.
    for (const auto* text : {"", "a: b", "- x", "it's", "'q'", "two\nlines", "#c", "*a", "a,b}", " pad "})
        map.AddMap(text).Add(text, text);
    EXPECT_EQ(TkvYamlMap(map.ToYamlString()).ToYamlFlow(), map.ToYamlFlow());
    EXPECT_EQ(map.Clone()->ToYamlString(), map.ToYamlString());
}

} // namespace
} // namespace Kelm::Yaml
