/*
 * Covers the text helpers: case rules, splitting, number parsing, encodings, formatting, dates,
 * identifiers, digests and edits. Most tests are tables of input and expected result, with the
 * input streamed into the failure message. Ill-formed bytes, cut-off sequences and values at a
 * limit appear throughout, because several helpers come in a lenient form that replaces and a
 * strict one that refuses. The fake clock makes the time-dependent checks repeatable.
 */
#include "platform/runtime/CallerBuffer.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Guid.h"
#include "platform/runtime/Hash.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TextEdits.h"
#include "platform/runtime/TextPlace.h"
#include "platform/runtime/Unicode.h"

#include <gmock/gmock.h>

namespace Kelm {
namespace {

using namespace std::literals;
using testing::ElementsAre;

TEST(Text, AsciiRulesLeaveOtherLettersAloneAndUnicodeRulesDoNot)
{
    EXPECT_EQ(UpperCase("größe"), "GRößE");
    EXPECT_EQ(UnicodeUpperCase("größe\xFF"), "GRÖßE\xFF");
    EXPECT_FALSE(SameText("Ä", "ä"));
    EXPECT_TRUE(UnicodeSameText("Äb", "äB"));
    // The underscore lies between "Z" and "a" in ASCII, so it sorts after "z" only when letters
    // are upper-cased first.
    EXPECT_GT(CompareText("_a", "z"), 0) << "the order is that of upper-cased text";
    EXPECT_LT(CompareText("ab", "ABC"), 0);
    // The search ignores case, and the inserted "xy" is not searched again, although it contains
    // an "x".
    EXPECT_EQ(ReplaceAllText("aXbxx", "x", "xy"), "axybxyxy");
}

TEST(Unicode, FindsTextIgnoringTheCaseOfEveryLetter)
{
    // Offsets and lengths are bytes of the searched text. The long s takes two bytes, so the
    // five-byte "STRAS" matches six; a caller must use the returned length, not that of the part.
    const std::tuple<std::string_view, std::string_view, size_t, std::optional<TTextMatch>> cases[] = {
        {"Grüße aus KÖLN", "köln", 0, TTextMatch{12, 5}},
        {"ÄÖ äö", "äö", 1, TTextMatch{5, 4}},
        {"Straſe", "STRAS", 0, TTextMatch{0, 6}},
        {"a\xFF\xFF"
         "b",
         "\xFF"
         "B",
         0, TTextMatch{2, 2}},
        {"köln", "KÖLNER", 0, std::nullopt},
        {"köln", "K", 1, std::nullopt},
    };
    for (const auto& [text, part, from, expected] : cases) {
        const auto found = UnicodeFindText(text, part, from);
        ASSERT_EQ(found.has_value(), expected.has_value()) << text << " / " << part;
        if (found) {
            EXPECT_EQ(found->Offset, expected->Offset) << text << " / " << part;
            EXPECT_EQ(found->Length, expected->Length) << text << " / " << part;
        }
    }
}

TEST(Text, SplitsLinesAndLists)
{
    // A final line break opens no further line, whereas Split keeps the empty item after a final
    // separator.
    EXPECT_THAT(SplitLines("a\r\n\nb\rc\n"), ElementsAre("a", "", "b", "c"));
    EXPECT_THAT(Split(";a;", ';'), ElementsAre("", "a", ""));
    EXPECT_THAT(Split("", ';'), ElementsAre());
    EXPECT_THAT(SplitTrimmed(" a ;; b,\t", ";,"), ElementsAre("a", "b"));
    // CR, CR LF and LF each count as one break, which makes three.
    EXPECT_EQ(AdjustLineBreaks("a\r\r\n\nb", "|"), "a|||b");
    EXPECT_EQ(AdjustLineBreaks("\n\ra\r", "|"), "||a|") << "breaks at both ends, a CR alone at the end";
    EXPECT_EQ(AdjustLineBreaks("", "|"), "");
}

TEST(Text, PlacesAnOffsetByLineAndUtf16Column)
{
    // A line feed ends a line, a carriage return before it stays in the column; an astral letter is two units.
    const auto text = "ab\r\n\xF0\x9F\x98\x80x\n"sv;
    struct TCase
    {
        size_t Offset, Line, Column;
    };
    // Offset 8 follows an emoji of four bytes but two units, hence column 3. An offset past the
    // end is treated as the end.
    for (const auto& [offset, line, column] : {TCase{0, 1, 1}, TCase{3, 1, 4}, TCase{4, 2, 1}, TCase{8, 2, 3},
                                               TCase{9, 2, 4}, TCase{10, 3, 1}, TCase{99, 3, 1}}) {
        EXPECT_EQ(LineAtOffset(text, offset), line) << "offset " << offset;
        EXPECT_EQ(Utf16ColumnAtOffset(text, offset), column) << "offset " << offset;
    }
}

TEST(Text, ReadsPascalNumbers)
{
    // The smallest 64-bit number has no positive counterpart, so its digits cannot be read first
    // and negated afterwards. A leading blank is accepted, a trailing one is not.
    for (auto [text, value] :
         {std::pair{" 42", 42L}, {"-$ff", -255}, {"+0x10", 16}, {"-9223372036854775808", INT64_MIN}})
        EXPECT_EQ(TryStrToInt64(text), value) << text;
    for (auto text : {"", "-", "4 ", "1.0", "--1", "9223372036854775808"})
        EXPECT_FALSE(TryStrToInt64(text)) << text;
    EXPECT_FALSE(TryStrToInt("2147483648"));
    // The digit form takes no sign, blank or prefix, and it stops at nine digits: 1000000000 is
    // refused although it would fit an int.
    for (auto [text, value] : {std::pair{"0", 0}, {"007", 7}, {"999999999", 999999999}})
        EXPECT_EQ(TryDigitsToInt(text), value) << text;
    for (auto text : {"", " 1", "1 ", "+1", "-1", "$f", "1.0", "1000000000"})
        EXPECT_FALSE(TryDigitsToInt(text)) << text;
    EXPECT_EQ(TryStrToFloat("1e5"), 100000);
    // The decimal comma, "nan" and a number too large for a double are refused alike.
    for (auto text : {"1,5", "nan", "1e999", ""})
        EXPECT_FALSE(TryStrToFloat(text)) << text;
}

TEST(Unicode, CountsAndCutsInUtf16Units)
{
    constexpr auto text = "aä😀\xFFz";
    // The emoji counts two units and the stray byte one, so the sum is 1 + 1 + 2 + 1 + 1.
    EXPECT_EQ(Utf16Length(text), 6u);
    EXPECT_EQ(Utf16Left(text, 3), "aä") << "a pair is never split";
    EXPECT_EQ(ToUtf16(text), u"aä😀\uFFFDz");
    EXPECT_EQ(ToUtf8(u"ä€😀\xD800!"), "ä€😀\uFFFD!");
    EXPECT_EQ(ToUtf16("ab\xC3"), u"ab\uFFFD") << "a sequence cut off after a run of ASCII";
    EXPECT_EQ(ToUtf8(u"ab\xDC00"), "ab\uFFFD");
    // The order is that of UTF-16 units: the emoji begins with 0xD83D, which is below 0xFF21,
    // although its code point is higher.
    EXPECT_LT(CompareOrdinal("😀", "\uFF21"), 0);
}

/// The buffer holds the first units of ToUtf16's text that fit, a pair's first half included, and always ends.
TEST(Unicode, HandsACallerTheUnitsOfTheTextThatFit)
{
    constexpr std::string_view text = "ab\xC3\xA4\xF0\x9F\x98\x80\xFFz";
    const auto wide = ToUtf16(text);
    // The text has 7 units, so 8 are needed with the terminator. A capacity of 5 keeps 4 units,
    // the last being the first half of the pair.
    for (std::int32_t capacity = -1; capacity <= static_cast<std::int32_t>(wide.size()) + 2; ++capacity) {
        std::u16string buffer(wide.size() + 4, u'#');
        const auto copy = CopyToCallerBuffer(text, buffer.data(), capacity);
        EXPECT_EQ(copy.Length, static_cast<std::int32_t>(wide.size()));
        EXPECT_EQ(copy.IsComplete, capacity > copy.Length) << capacity;
        const auto kept = capacity > 0 ? std::min<size_t>(static_cast<size_t>(capacity) - 1, wide.size()) : 0;
        EXPECT_EQ(buffer.substr(0, kept), wide.substr(0, kept)) << capacity;
        EXPECT_EQ(buffer[kept], capacity > 0 ? u'\0' : u'#') << capacity;
        // The filler after the terminator must be untouched, which shows that nothing is written
        // beyond it.
        EXPECT_EQ(buffer[kept + 1], u'#') << capacity;
    }
    // Without a buffer the call only asks for the length, and that counts as complete.
    EXPECT_TRUE(CopyToCallerBuffer(text, nullptr, 0).IsComplete);
}

TEST(Encoding, FindsIllFormedUtf8)
{
    // The cases are a lone continuation byte, two overlong forms, a surrogate, a value above
    // U+10FFFF and two broken sequences. The result is the start of the sequence: 10 digits plus
    // the two bytes of "ä" give 12.
    for (auto bad :
         {"\x80", "\xC0\xAF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF0\x9F\x98", "\xE2\x82z"})
        EXPECT_EQ(FindInvalidUtf8("0123456789ä"s + bad), 12u) << HexEncode(bad);
    // These are U+D7FF and U+10FFFF, the last values before the forbidden ranges.
    EXPECT_TRUE(IsValidUtf8("\xED\x9F\xBF\xF4\x8F\xBF\xBF"));
}

TEST(Encoding, StrictFormsRefuseWhatLenientOnesReplace)
{
    EXPECT_EQ(DecodeAnyText("\x80\xE4\x9F"), "€äŸ");
    EXPECT_EQ(DecodeAnyText("\xFE\xFF\x00\xE4"sv), "ä");
    EXPECT_EQ(DecodeAnyText("\xFF\xFE\xE4\x00"sv), "ä");
    EXPECT_EQ(Encode("€Ω", encAnsi), "\x80?");
    EXPECT_FALSE(EncodeStrict("€Ω", encAnsi));
    EXPECT_EQ(Decode("a\xFF", encUtf8), "a\uFFFD");
    EXPECT_FALSE(DecodeStrict("a\xFF", encUtf8));
    // Three bytes cannot be whole UTF-16 units, so the strict form refuses them.
    EXPECT_FALSE(DecodeStrict("a\0b"sv, encUtf16LE));
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_TRUE(DecodeStrict(std::string(1, static_cast<char>(byte)), encAnsi)) << byte;
}

TEST(VersionComparison, ComparesNumbersAsNumbersAndTheRestAsText)
{
    struct TCase
    {
        const char* A;
        const char* B;
        int Sign;
    };
    // Missing parts count as zero, so "1.2" equals "1.2.0". Parts that are not numbers compare by
    // case, which puts "B" before "a".
    const TCase cases[] = {
        {"1.2", "1.2.0", 0}, {"1.10", "1.9", 1},   {"2.9", "2.10", -1},
        {"3.0", "2.9", 1},   {"1.2a", "1.2b", -1}, {"", "0", 0},
        {" 1.0 ", "1", 0},   {"1.B", "1.a", -1},   {"10.0.22621.0", "10.0.19041.0", 1},
    };
    for (const auto& test : cases) {
        const int result = CompareVersions(test.A, test.B);
        // Only the sign of the result is promised, so it is reduced to -1, 0 or 1.
        EXPECT_EQ((result > 0) - (result < 0), test.Sign) << test.A << " vs " << test.B;
    }
}

TEST(Encoding, ReadsTheAnsiCodePageOnlyWhereNoUtf8SequenceIsFound)
{
    // A single UTF-8 sequence anywhere decides for the whole text, and the stray byte then becomes
    // U+FFFD, whether it comes before or after. The last two cases look like UTF-16 but have an
    // odd length or hold a NUL character, so they keep their bytes.
    const std::pair<std::string_view, std::string_view> cases[] = {{"// f\xC3\xBCr\r\nx\xE4y", "// für\r\nx\uFFFDy"},
                                                                   {"x\xE4y\r\n// f\xC3\xBCr", "x\uFFFDy\r\n// für"},
                                                                   {"Gr\xF6\xDF \x80", "Größ €"},
                                                                   {"\xEF\xBB\xBFx\xE4y", "x\uFFFDy"},
                                                                   {"a\0\xE4\0\r\0\n\0"sv, "aä\r\n"},
                                                                   {"\0a\0\xE4"sv, "aä"},
                                                                   {"a\0b\0\0"sv, "a\0b\0\0"sv},
                                                                   {"a\0\0\0"sv, "a\0\0\0"sv}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(DecodeAnyText(bytes), text) << testing::PrintToString(std::string(bytes));
}

// Cyrillic, Greek or Hebrew in UTF-16LE hold no NUL but in a blank, and their bytes read as UTF-8 are controls.
TEST(Encoding, ReadsUnmarkedUtf16LEOfScriptsBeyondLatin)
{
    // The last sample holds a surrogate pair, so a complete pair must not speak against UTF-16.
    for (std::string_view text : {"Привет мир", "Ελληνικά\r\n", "שלום", "Да, 𝄞"}) {
        const auto bytes = Encode(text, encUtf16LE);
        EXPECT_EQ(DetectTextForm(bytes).Encoding, encUtf16LE) << text;
        EXPECT_EQ(DecodeAnyText(bytes), text);
    }
    // UTF-8 stays UTF-8, with a stray control or escape too, and a surrogate alone is no UTF-16.
    for (std::string_view bytes : {"Привет мир"sv, "ab\x01c"sv, "\x1B[1mX\x1B[0m!"sv, "\x00\xD8\x61\x04"sv})
        EXPECT_NE(DetectTextForm(bytes).Encoding, encUtf16LE) << testing::PrintToString(std::string(bytes));
}

TEST(Encoding, ProbeFindsASequenceThatBlocksCutApart)
{
    TUnmarkedTextProbe probe;
    // The stray 0xE4 does not settle the matter: the sequence cut between the next two blocks
    // still makes the text UTF-8.
    for (auto block : {"x\xE4y", "\xC3", "\xBC"})
        probe.Feed(block);
    EXPECT_EQ(probe.Encoding(), encUtf8);
    TUnmarkedTextProbe ansi;
    for (auto block : {"x\xE4y", "\xC3"})
        ansi.Feed(block);
    EXPECT_EQ(ansi.Encoding(), encAnsi);
    TUnmarkedTextProbe cyrillic;
    // The first block is half a unit, so the probe has to carry the odd byte over to see U+041F,
    // U+0440 and U+0438.
    for (auto block : {"\x1F", "\x04\x40\x04\x38", "\x04"})
        cyrillic.Feed(block);
    EXPECT_EQ(cyrillic.Encoding(), encUtf16LE);
}

TEST(Encoding, Base64AndPercentForms)
{
    for (auto [bytes, text] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo\xFF\xFE\xFD", "Zm9v//79"}}) {
        EXPECT_EQ(Base64Encode(bytes), text);
        EXPECT_EQ(Base64Decode(text), bytes);
    }
    // The faults are a single character, which carries too few bits for a byte, data after the
    // padding, padding that is not needed, and a character outside the alphabet.
    for (auto bad : {"Z", "Zg=a", "Zm9v=", "Z*=="})
        EXPECT_FALSE(Base64Decode(bad)) << bad;
    EXPECT_EQ(PercentEncode("a/ä b", "/"), "a/%C3%A4%20b");
    // Hex digits may have either case, and an incomplete escape is kept as text.
    EXPECT_EQ(PercentDecode("%C3%a4%2%"), "ä%2%");
}

TEST(Format, FillsPatternsAtRunTime)
{
    EXPECT_EQ(Format("%s has %d%%", "x"s, size_t{7}), "x has 7%");
    // The precision counts digits without the sign, so -5 becomes "-005"; a negative int in hex
    // shows its 32-bit pattern.
    EXPECT_EQ(Format("%.4x %.8x %.3d", 0xAB, -2, -5), "00AB FFFFFFFE -005");
    // Padding counts characters: "ä" gets two blanks although it has two bytes.
    EXPECT_EQ(Format("[%-3s][%5.1f][%.0n]", "ä", 2.26, 1234567), "[ä  ][  2.3][1,234,567]");
    // A placeholder without an index continues after the one before it: "%0:s" is followed by
    // arguments 1 and 2, "b" and "c".
    EXPECT_EQ(Format("%1:s %0:s %s %s", "a", "b", 'c'), "b a b c");
    EXPECT_THROW(FormatList("%s %s", {"one"}), EConvertError);
    // Number settings affect only the numbers; the text argument keeps its own dot and comma, and
    // "%d" gets no separators.
    EXPECT_EQ(FormatIn(GermanNumbers, "%s: %.1f s, %.0n, %g, %d", "a.b,c", 0.14, 1234567, 2.5, 1000),
              "a.b,c: 0,1 s, 1.234.567, 2,5, 1000");
    EXPECT_THROW(Format(RuntimePattern("%d"), "text"), EConvertError);
}

TEST(Format, ChecksAPatternOfTheCodeAgainstTheKindsOfItsArguments)
{
    using enum FormatDetail::TArgKind;
    using FormatDetail::PatternFits;
    // What Format takes is checked when it is compiled; these are the rules it follows.
    static_assert(PatternFits("%s has %d characters, %.1f%% and %x", {akText, akWhole, akDecimal, akWhole}));
    static_assert(PatternFits("%1:s after %0:s, %s again", {akText, akText}));
    // Text placeholders accept each kind of argument, while "%d" insists on a whole number.
    // Surplus arguments are allowed, as the next line shows.
    static_assert(PatternFits("%s %s %d", {akWhole, akDecimal, akWhole}));
    static_assert(PatternFits("no placeholder", {akText}));
    static_assert(!PatternFits("%s has %d characters", {akText, akText}), "text for a number");
    static_assert(!PatternFits("%d", {akDecimal}), "a decimal number for a whole one");
    static_assert(!PatternFits("%s and %s", {akText}), "a missing argument");
    static_assert(!PatternFits("%2:s", {akText, akText}), "an index beyond the arguments");
    static_assert(!PatternFits("50%", {akText}), "a lone percent sign");
    static_assert(FormatDetail::KindOf<const char(&)[3]>() == akText && FormatDetail::KindOf<char>() == akText &&
                  FormatDetail::KindOf<size_t>() == akWhole && FormatDetail::KindOf<bool>() == akWhole &&
                  FormatDetail::KindOf<float>() == akDecimal);
    EXPECT_TRUE(SamePlaceholders("%s hat %d Zeichen, %%", "%s has %d characters"));
    // What counts is which argument is used as what, not the order in the sentence, so a
    // translation may swap them by index. The "%BDS%" is plain text on both sides.
    EXPECT_TRUE(SamePlaceholders("%1:s vor %0:s in `%BDS%`", "%s after %s in `%BDS%`"));
    EXPECT_FALSE(SamePlaceholders("%s hat Zeichen", "%s has %d characters"));
    EXPECT_FALSE(SamePlaceholders("%s hat %s Zeichen", "%s has %d characters"));
}

TEST(Format, FillsNumericPlaceholdersWithTheNumbersThatTextsReadBackHold)
{
    // The numbers are read with a comma for thousands and a dot for decimals, then written in the
    // German form, so "1,234.5" turns into "1.234,5".
    const std::vector<TFormatArg> read{"description", "1068", "1,234.5", "FF"};
    EXPECT_EQ(FormatList("%s has %d characters, %.1n and %x", read, GermanNumbers),
              "description has 1068 characters, 1.234,5 and FF");
    for (const auto* notANumber : {"", "12 ", "1e", "many"})
        EXPECT_THROW(FormatList("%d", {notANumber}), EConvertError) << notANumber;
}

TEST(Format, ReadsBackTheValuesThatAPatternWasFilledWith)
{
    using TValues = std::vector<std::string>;
    const struct
    {
        const char* Pattern;
        const char* Text;
        std::optional<TValues> Values;
    } cases[] = {
        {"CycloneDX %s; checked against %s.", "CycloneDX 1.6; checked against 1.7.", TValues{"1.6", "1.7"}},
        {"Cannot open \"%s\"", "Cannot open \"a \"b\"\"", TValues{"a \"b\""}},
        {"%1:s after %0:s", "b after a", TValues{"a", "b"}},
        {"%s and %s", "x and y and z", TValues{"x", "y and z"}},
        {"Saved: %s", "Saved: ", TValues{""}},
        {"Value %s.", "Value 1.7", std::nullopt},
        {"Saved: %s", "Loaded: x", std::nullopt},
        {"%s = %0:s", "a = b", std::nullopt},
        {"%s has %d characters, at most %d", "name has 65 characters, at most 64", TValues{"name", "65", "64"}},
        {"%d files", "many files", std::nullopt},
        {"%.1f%% of %s", "12.5% of x", TValues{"12.5", "x"}},
    };
    for (const auto& [pattern, text, values] : cases)
        EXPECT_EQ(ReadFormatted(pattern, text), values) << pattern << " / " << text;
}

TEST(DateTime, ReadsAndWritesIsoDates)
{
    const auto parsed = ParseIso8601("2024-02-29T07:05:09.0459-01:30");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Offset, -90min);
    // The time stays as written and is not shifted by the offset. The fraction .0459 is cut to 45
    // ms, not rounded to 46, and quoted letters in the pattern are copied.
    EXPECT_EQ(FormatDateTime(R"(yyyy-mm-dd"T"hh:nn:ss.zzz 'd' d.m.yy)", parsed->Time),
              "2024-02-29T07:05:09.045 d 29.2.24");
    EXPECT_EQ(ToUtc(FromUtc(parsed->Time)), parsed->Time);
    // These fail for a day missing in 2023, hour 24, single digits, an empty fraction and a
    // trailing letter.
    for (auto bad : {"2023-02-29", "2024-01-01T24:00", "2024-1-1", "2024-01-01T10:00:00.", "2024-01-01T10:00x", ""})
        EXPECT_FALSE(ParseIso8601(bad)) << bad;
}

TEST(DateTime, AFakeClockMovesTimeAndTicks)
{
    TFakeClock clock(FromUtc({2030, 12, 31, 23}));
    const auto ticks = TickCount();
    // Two hours from 23:00 cross the day, month and year at once; in ticks they are 7,200,000
    // milliseconds.
    clock.Advance(2h);
    EXPECT_EQ(NowUtc(), (TDateTime{2031, 1, 1, 1}));
    EXPECT_GE(TickCount() - ticks, 7'200'000u);
}

TEST(Guid, RoundTripsAndIsRandom)
{
    constexpr TGuid known{"6f1c2a84-4b3d-4e9a-9c1e-2d7b5a0f3e11"};
    EXPECT_EQ(known.ToString(), "{6F1C2A84-4B3D-4E9A-9C1E-2D7B5A0F3E11}");
    EXPECT_FALSE(TGuid::Parse("6f1c2a84-4b3d-4e9a-9c1e-2d7b5a0f3e1g"));
    EXPECT_NE(TGuid::New(), TGuid::New());
    // Position 14 follows 8 digits, a hyphen, 4 digits and a hyphen; it holds the version, which
    // is 4 for random identifiers.
    EXPECT_EQ(TGuid::New().ToBareString()[14], '4');
}

TEST(Hash, GivesThePublishedDigests)
{
    const std::pair<THashAlgorithm, const char*> cases[] = {{haMd5, "90015098"},
                                                            {haSha1, "a9993e36"},
                                                            {haSha256, "ba7816bf"},
                                                            {haSha384, "cb00753f"},
                                                            {haSha512, "ddaf35a1"}};
    for (auto [algorithm, start] : cases)
        EXPECT_THAT(THash(algorithm).Update("a").Update("bc").HexDigest(), testing::StartsWith(start));
}

enum class TShade { shLight, shDark, shUnnamed };

// One value has no row on purpose. The first row serves as the default, so its position matters.
constexpr TEnumName<TShade> ShadeNames[] = {{TShade::shLight, "Light"}, {TShade::shDark, "Dark"}};

TEST(EnumNames, ReadTheTableBothWaysAndGiveAValueWithoutARowTheDefault)
{
    static_assert(EnumName(ShadeNames, TShade::shDark) == "Dark");
    EXPECT_EQ(EnumName(ShadeNames, TShade::shUnnamed), "Light");
    EXPECT_EQ(EnumFromName(ShadeNames, "dARK"), TShade::shDark);
    // Names match regardless of case but only as a whole: prefixes and surrounding blanks are
    // refused.
    for (const auto name : {"", "Dar", " Dark", "Unnamed"})
        EXPECT_EQ(EnumFromName(ShadeNames, name), std::nullopt) << name;
}

TEST(TextEdits, TheEditBetweenTwoTextsSparesTheirCommonEndsWithoutCountingAByteTwice)
{
    const struct
    {
        std::string_view Old, New;
        TTextEdit Edit;
    } cases[] = {{"same", "same", {4, 0, ""}}, {"", "new", {0, 0, "new"}}, {"a(b)c", "a[b]c", {1, 3, "[b]"}},
                 {"aaa", "aa", {2, 1, ""}},    {"aa", "aaa", {2, 0, "a"}}, {"abcabc", "abc", {3, 3, ""}}};
    for (const auto& [old, next, edit] : cases) {
        EXPECT_EQ(EditBetween(old, next), edit) << old << " -> " << next;
        EXPECT_EQ(ApplyEdits(old, {EditBetween(old, next)}), next) << old << " -> " << next;
    }
}

TEST(Text, WrapsALineAtWords)
{
    // The first line has 17 characters; with " starten," it would have 26 and exceed the 20.
    EXPECT_THAT(WrapAtWords("Bitte die IDE neu starten, damit sie übernimmt", 20),
                testing::ElementsAre("Bitte die IDE neu", "starten, damit sie", "übernimmt"));
    // A word longer than the width stays whole on a line of its own, and the double blank gives no
    // empty line.
    EXPECT_THAT(WrapAtWords("a Donaudampfschifffahrt  b", 8), testing::ElementsAre("a", "Donaudampfschifffahrt", "b"));
    EXPECT_THAT(WrapAtWords("äöü äöü", 7), testing::ElementsAre("äöü äöü")) << "counts characters, not bytes";
    EXPECT_TRUE(WrapAtWords("  ", 10).empty());
}

} // namespace
} // namespace Kelm
