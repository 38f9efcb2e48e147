/*
 * Turns form text into a tree of TFormObject and turns such a tree back into text, keeping the
 * typed spelling wherever it still stands for the value. The scanner cuts the text into tokens and
 * holds one token of lookahead; the reader descends recursively over it, and the blanks and
 * spellings it meets are stored in the tree next to the values. The writer walks the tree, repeats
 * a stored spelling only after reading it again and comparing the result with the value, and
 * otherwise writes the value afresh. Both sides count nesting levels in the same way, because a
 * spelling is tied to the depth at which it was read. Text that does not read ends in an
 * EFormTextError with its line, and a value or name that form text cannot hold ends in an
 * EConvertError.
 */
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Identifier.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/core/FormDocument.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

namespace Kelm {

namespace {

using enum TFormValueType;

// Objects, lists and collections share this one count. Reading recurses for each of them, so
// without a bound deeply nested input could exhaust the stack.
constexpr int MaxDepth = 200;

// ttSymbol is one single character that starts none of the other kinds. ttEnd repeats: taking it
// yields another ttEnd, so a loop over tokens has to check for it or fail on it.
enum TTokenKind { ttEnd, ttName, ttNumber, ttString, ttSymbol };

bool IsNameStart(char AChar)
{
    return IsIdentifierByte(AChar) && !IsAsciiDigit(AChar);
}

/// Names with a dot between parts where ADotted allows it; what the scanner reads as one name.
bool IsFormName(std::string_view AName, bool ADotted)
{
    // The writer asks this before it writes a name, so that the scanner will find the same name
    // again as one token.
    if (AName.empty() || !IsValidUtf8(AName))
        return false;
    for (const auto& part : Split(AName, '.'))
        if (!IsIdentifier(part))
            return false;
    return ADotted || AName.find('.') == AName.npos;
}

/// Why the text does not read, in both languages.
struct TReason
{
    std::string English;
    std::string German;
};

// Text is the untouched slice of the source, quotes and suffix included, so End minus the size of
// Text is where the token begins. The functions that cut out gaps rely on this.
struct TToken
{
    TTokenKind Kind = ttEnd;
    std::string Text;
    int Line = 1;
    /// Blanks or a line break stand before it, which end a string unless a "+" joins the next piece.
    bool Spaced = false;
    /// Where it ends in the text.
    size_t End = 0;
};

/// Splits form text into names (dotted ones whole), numbers with their suffix, string pieces and symbols.
class TFormTextScanner
{
public:
    // Only a view of the text is kept, so the text must outlive the scanner. The first token is
    // scanned at once, which makes Current valid from the start and lets the constructor throw.
    explicit TFormTextScanner(std::string_view AText) : FText(AText) { Advance(); }

    const TToken& Current() const { return FCurrent; }

    TToken Next()
    {
        // Must be noted before the exchange, which replaces FCurrent with the token behind it.
        FTakenEnd = FCurrent.End;
        return std::exchange(FCurrent, Scan());
    }

    /// Where the token taken last ends.
    size_t TakenEnd() const { return FTakenEnd; }

    /// The blanks between the token taken last and the line of the current one, with "\n" for each line break:
    /// those at the end of its line and lines of blanks alone.
    std::string BlanksAfterTaken() const
    {
        // For a gap of two blanks, "\r\n", "\r\n" and an indentation, the cut at the last break
        // and the dropped "\r" leave two blanks and one "\n". The last break and the indentation
        // are left out because the writer makes them itself when it starts the next line.
        const auto gap = FText.substr(FTakenEnd, FCurrent.End - FCurrent.Text.size() - FTakenEnd);
        const auto lastBreak = gap.rfind('\n');
        if (lastBreak == gap.npos)
            return "";
        auto blanks = gap.substr(0, lastBreak);
        if (blanks.ends_with('\r'))
            blanks.remove_suffix(1);
        return ReplaceAll(blanks, "\r\n", "\n");
    }

    /// All between the token taken last and the current one, with "\n" for each line break.
    std::string GapBeforeCurrent() const
    {
        return ReplaceAll(FText.substr(FTakenEnd, FCurrent.End - FCurrent.Text.size() - FTakenEnd), "\r\n", "\n");
    }

    /// The text from AStart up to the end of the token taken last, with "\n" for each line break.
    std::string SpellingFrom(size_t AStart) const
    {
        return AStart < FTakenEnd ? ReplaceAll(FText.substr(AStart, FTakenEnd - AStart), "\r\n", "\n") : "";
    }

    // Reports the line of the lookahead token, which is the one that did not fit.
    [[noreturn]] void Fail(const TReason& AWhat) const { FailAt(FCurrent.Line, AWhat); }

    /// For a token that has been taken already.
    [[noreturn]] static void FailAt(int ALine, const TReason& AWhat)
    {
        throw EFormTextError(ALine, AWhat.English, AWhat.German);
    }

private:
    void Advance() { FCurrent = Scan(); }

    TToken Scan()
    {
        const auto before = FPos;
        SkipBlanks();
        // The line is taken after the blanks were skipped, so it is the one the token begins on.
        // End is already right for the end token, whose Text stays empty.
        TToken token{ttEnd, {}, FLine, FPos != before, FPos};
        // The end of the text lies on its last line, not on the one behind its last line break.
        if (FPos >= FText.size()) {
            token.Line = LineOfLastText();
            return token;
        }
        const auto start = FPos;
        const char c = FText[FPos];
        if (IsNameStart(c)) {
            token.Kind = ttName;
            while (InName())
                ++FPos;
        } else if (IsAsciiDigit(c) || c == '$' ||
                   ((c == '-' || c == '+') && FPos + 1 < FText.size() &&
                    (IsAsciiDigit(FText[FPos + 1]) || FText[FPos + 1] == '$'))) {
            // A sign belongs to a number only where a digit or "$" stands right behind it; the "+"
            // that joins two string pieces therefore stays a symbol.
            token.Kind = ttNumber;
            ScanNumber();
        } else if (c == '\'' || c == '#') {
            token.Kind = ttString;
            ScanString();
        } else {
            token.Kind = ttSymbol;
            ++FPos;
        }
        token.Text = FText.substr(start, FPos - start);
        token.End = FPos;
        return token;
    }

    int LineOfLastText() const
    {
        const auto last = FText.find_last_not_of(" \t\r\n");
        return last == std::string_view::npos ? 1
                                              : static_cast<int>(std::ranges::count(FText.substr(0, last), '\n')) + 1;
    }

    // Takes whatever has the shape of a number without judging it: "1E" passes here and is refused
    // in ReadNumber.
    void ScanNumber()
    {
        if (FText[FPos] == '-' || FText[FPos] == '+')
            ++FPos;
        if (FText[FPos] == '$') {
            ++FPos;
            // Leaves before the suffix is looked for, because a closing C or D is a digit here.
            return SkipWhile(IsHexDigit);
        }
        SkipWhile(IsAsciiDigit);
        if (At('.')) {
            ++FPos;
            SkipWhile(IsAsciiDigit);
        }
        if (At('E') || At('e')) {
            ++FPos;
            if (At('+') || At('-'))
                ++FPos;
            SkipWhile(IsAsciiDigit);
        }
        if (At('s') || At('S') || At('c') || At('C') || At('d') || At('D'))
            ++FPos;
    }

    /// One quoted piece or one #code; the parser joins neighbours.
    void ScanString()
    {
        if (FText[FPos] == '#') {
            ++FPos;
            if (At('$'))
                ++FPos;
            return SkipWhile(IsHexDigit);
        }
        for (++FPos;; ++FPos) {
            // A quoted piece has to close on its own line; longer texts are split into pieces
            // joined by "+". Since no token can contain a line break, SkipBlanks is the one place
            // that has to count lines.
            if (FPos >= FText.size() || FText[FPos] == '\n')
                Fail({"a string without its closing quote", "eine Zeichenkette ohne ihr schließendes Hochkomma"});
            if (FText[FPos] == '\'') {
                if (!(FPos + 1 < FText.size() && FText[FPos + 1] == '\''))
                    break;
                // Steps over the second of two quotes, which together stand for one. Both stay in
                // the token, and ReadString reduces them.
                ++FPos;
            }
        }
        ++FPos;
    }

    void SkipBlanks()
    {
        // Every control character counts as a blank. Without the cast, the bytes of a non-ASCII
        // letter would be negative where char is signed and would be skipped as blanks too.
        while (FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) <= ' ') {
            if (FText[FPos] == '\n')
                ++FLine;
            ++FPos;
        }
    }

    void SkipWhile(bool (*AIsPart)(char))
    {
        while (FPos < FText.size() && AIsPart(FText[FPos]))
            ++FPos;
    }

    bool At(char AChar) const { return FPos < FText.size() && FText[FPos] == AChar; }

    /// A dot belongs to a name where another part follows it.
    bool InName() const
    {
        // "Font.Color" is one token, while in "A.1" the name ends before the dot, since a digit
        // cannot begin a part.
        return FPos < FText.size() &&
               (IsIdentifierByte(FText[FPos]) || (At('.') && FPos + 1 < FText.size() && IsNameStart(FText[FPos + 1])));
    }

    std::string_view FText;
    size_t FPos = 0;
    int FLine = 1;
    TToken FCurrent;
    size_t FTakenEnd = 0;
};

// Each Read method expects its first token as the current one and leaves the token behind its
// construct as the current one. ReadSet, ReadList, ReadBinary and ReadCollection start behind
// their opening bracket, which ReadBareValue has taken. ALevel is the nesting depth, with the root
// at 0.
class TFormTextReader
{
public:
    explicit TFormTextReader(std::string_view AText) : FScanner(AText) {}

    TFormObject ReadRoot()
    {
        auto root = ReadObject(0);
        if (FScanner.Current().Kind != ttEnd)
            FScanner.Fail({"text after the form's end", "Text hinter dem Ende des Formulars"});
        return root;
    }

private:
    TFormObject ReadObject(int ALevel)
    {
        TFormObject object;
        const auto keyword = ExpectName({"\"object\"", "\"object\""});
        object.Keyword = keyword;
        object.Kind = SameText(keyword, "inherited") ? okInherited : SameText(keyword, "inline") ? okInline : okObject;
        if (object.Kind == okObject && !SameText(keyword, "object"))
            FScanner.Fail({fmt::format("\"object\" expected, not \"{}\"", keyword),
                           fmt::format("\"object\" erwartet, nicht \"{}\"", keyword)});
        object.ClassName = ExpectName({"class name", "Klassenname"});
        if (IsSymbol(':')) {
            FScanner.Next();
            // Whether the first name was a class or an object shows only at the colon. For "object
            // Button1: TButton", ClassName first holds "Button1", which moves to Name while
            // "TButton" takes its place.
            object.Name = std::exchange(object.ClassName, ExpectName({"class name", "Klassenname"}));
        }
        if (IsSymbol('[')) {
            FScanner.Next();
            object.ChildPosition = ReadInteger();
            ExpectSymbol(']');
        }
        // Has to be asked before anything more is taken, because the scanner knows only the gap in
        // front of its current token. The same holds for the other calls of BlanksAfterTaken.
        object.HeaderTrailing = FScanner.BlanksAfterTaken();
        // Properties come before children: once a child has begun, a further property fails at the
        // "end" expected below. At the end of the text ReadProperty fails for want of a name, so
        // the loop cannot run on.
        while (!IsName("end") && !StartsObject())
            object.Properties.push_back(ReadProperty(ALevel));
        while (StartsObject())
            object.Children.push_back(ReadObject(Deeper(ALevel)));
        object.EndKeyword = ExpectKeyword("end");
        object.Trailing = FScanner.BlanksAfterTaken();
        return object;
    }

    TFormProperty ReadProperty(int ALevel)
    {
        TFormProperty property;
        property.Name = ExpectName({"property name", "Eigenschaftsname"});
        // The line of the "=", read while that is still the current token. With "Left =" on one
        // line and "Top = 5" on the next, "Top" would otherwise be taken as the value of Left.
        const int line = FScanner.Current().Line;
        ExpectSymbol('=');
        // Only a string goes on in the next line; anything else there is the text that follows a missing value.
        if (FScanner.Current().Line != line && FScanner.Current().Kind != ttString)
            FScanner.FailAt(line, {fmt::format("a value of {} expected", property.Name),
                                   fmt::format("ein Wert für {} erwartet", property.Name)});
        property.Value = ReadValue(ALevel);
        property.Value.Trailing = FScanner.BlanksAfterTaken();
        return property;
    }

    /// A list or a collection is spelt by its values and properties.
    TFormValue ReadValue(int ALevel)
    {
        // The end of the "=", of the opening bracket or of the value before, so the spelling
        // includes the blanks and line breaks in front of the value.
        const auto start = FScanner.TakenEnd();
        auto value = ReadBareValue(ALevel);
        if (value.Type != List && value.Type != Collection) {
            value.Spelling = FScanner.SpellingFrom(start);
            // The level at which the writer will ask for this value. A property of the root is
            // read at level 0 and written at level 1; a value in its list is read at 1 and written
            // at 2. Changing the levels on one side alone would make WriteSpelt refuse every
            // spelling.
            value.SpeltAt = ALevel + 1;
        }
        return value;
    }

    TFormValue ReadBareValue(int ALevel)
    {
        const auto& token = FScanner.Current();
        switch (token.Kind) {
        case ttString:
            return TFormValue::OfString(ReadString());
        case ttNumber:
            return ReadNumber(FScanner.Next());
        case ttName:
            return NamedValue(FScanner.Next().Text);
        case ttSymbol:
            break;
        case ttEnd:
            FScanner.Fail(
                {"a value expected, not the end of the text", "ein Wert erwartet, nicht das Ende des Textes"});
        }
        // The symbol is copied out and taken here, before the choice, so even the default branch
        // reports its failure with the token already behind it.
        const char symbol = FScanner.Next().Text.front();
        switch (symbol) {
        case '[':
            return ReadSet();
        case '(':
            return ReadList(Deeper(ALevel));
        case '{':
            return ReadBinary();
        case '<':
            return ReadCollection(Deeper(ALevel));
        default:
            FScanner.Fail({fmt::format("a value expected, not \"{}\"", symbol),
                           fmt::format("ein Wert erwartet, nicht \"{}\"", symbol)});
        }
    }

    static TFormValue NamedValue(std::string AName)
    {
        if (SameText(AName, "True") || SameText(AName, "False"))
            return TFormValue::OfBoolean(SameText(AName, "True"));
        TFormValue value;
        // Names without a meaning of their own become identifiers and keep their text as typed;
        // for nil and Null the type says it all.
        value.Type = SameText(AName, "nil") ? Nil : SameText(AName, "Null") ? Null : Ident;
        if (value.Type == Ident)
            value.Text = std::move(AName);
        return value;
    }

    /// Quoted pieces, #codes in UTF-16 units, and "+" between them across lines.
    std::string ReadString()
    {
        // Collected as UTF-16 and converted once at the end, because a character outside the basic
        // plane is spelt as two codes: #55357#56832 is one character, and neither half could be
        // converted alone.
        std::u16string units;
        for (;;) {
            const auto token = FScanner.Next();
            const auto& piece = token.Text;
            // 'It''s'#13 arrives as two tokens: the first loses its outer quotes and one of the
            // doubled ones, the second adds the unit 13. A quoted piece has both its quotes, or
            // the scanner would have failed.
            if (piece.front() == '#')
                units += CharCode(token);
            else
                units += ToUtf16(ReplaceAll(piece.substr(1, piece.size() - 2), "''", "'"));
            // Pieces that touch belong together, pieces with a blank between them do not. In a
            // list, 'a' 'b' are therefore two values, while 'a'#9'b' is one.
            if (IsSymbol('+')) {
                FScanner.Next();
                if (FScanner.Current().Kind != ttString)
                    FScanner.Fail({"a string expected after \"+\"", "eine Zeichenkette hinter \"+\" erwartet"});
            } else if (FScanner.Current().Kind != ttString || FScanner.Current().Spaced)
                return ToUtf8(units);
        }
    }

    static char16_t CharCode(const TToken& AToken)
    {
        // Drops the "#"; a "$" behind it stays for the conversion. The range is that of one UTF-16
        // unit, so larger characters need two codes.
        const auto code = TryStrToInt64(std::string_view(AToken.Text).substr(1));
        if (!code || *code < 0 || *code > 0xFFFF)
            TFormTextScanner::FailAt(AToken.Line, {fmt::format("no character code: {}", AToken.Text),
                                                   fmt::format("kein Zeichencode: {}", AToken.Text)});
        return static_cast<char16_t>(*code);
    }

    static TFormValue ReadNumber(const TToken& AToken)
    {
        const auto& spelling = AToken.Text;
        // Throws, so the code behind each call can rely on what was checked.
        const auto fail = [&AToken](std::string_view AWhat, std::string_view AGerman) {
            TFormTextScanner::FailAt(
                AToken.Line, {fmt::format("{}: {}", AWhat, AToken.Text), fmt::format("{}: {}", AGerman, AToken.Text)});
        };
        // Decided first, since "$1C" ends in a digit and not in the currency suffix.
        const bool hexadecimal = spelling.find('$') != spelling.npos;
        const char suffix = hexadecimal ? '\0' : LowerCase(spelling.back());
        const bool suffixed = suffix == 's' || suffix == 'c' || suffix == 'd';
        const auto digits = std::string_view(spelling).substr(0, spelling.size() - (suffixed ? 1 : 0));
        // Without a suffix, a point or an exponent the number is an integer; "5" is one, while
        // "5.0", "5E0" and "5s" are floats. The writer has to keep one of these marks on every
        // float it writes.
        if (hexadecimal || (!suffixed && digits.find_first_of(".eE") == digits.npos)) {
            const auto integer = TryStrToInt64(digits);
            if (!integer)
                fail("no integer", "keine ganze Zahl");
            return TFormValue::OfInteger(*integer);
        }
        char* end = nullptr;
        const std::string number(digits);
        TFormValue value;
        value.Float = std::strtold(number.c_str(), &end);
        // strtold stops at the first character it cannot use, so "1E" would pass as 1 if the end
        // were not compared. A number too large for the type comes back as infinity and is refused
        // as well.
        if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(value.Float))
            fail("no number", "keine Zahl");
        value.Type = suffix == 's' ? Single : suffix == 'c' ? Currency : suffix == 'd' ? Date : Extended;
        if (value.Type == Currency) {
            const auto amount = ScaledAmount(digits, value.Float);
            if (!amount)
                fail("an amount out of range", "ein Betrag außerhalb des Bereichs");
            value.Integer = *amount;
            // An amount lives in Integer alone. SameValue compares both fields, so Float must be
            // the same for equal amounts.
            value.Float = 0;
        }
        return value;
    }

    /// An amount in ten-thousandths, as currency stores it. Plain decimals are read digit by digit, since a float
    /// cannot hold the type's limits (922337203685477.5807) to the last place; more than four decimals round half
    /// away from zero.
    static std::optional<std::int64_t> ScaledAmount(std::string_view ADigits, long double AValue)
    {
        // 128 bits leave room for the check below, the four steps of padding and the rounding, all
        // before the range is tested.
        constexpr __int128 Low = std::numeric_limits<std::int64_t>::min();
        constexpr __int128 High = std::numeric_limits<std::int64_t>::max();
        const bool negative = ADigits.starts_with('-');
        if (negative || ADigits.starts_with('+'))
            ADigits.remove_prefix(1);
        if (ADigits.find_first_of("eE") != ADigits.npos) {
            const auto scaled = AValue * 10000;
            // The bound is 2 to the power of 63, written as minus Low, because that is exact in a
            // float; High is one less and may round up to it.
            if (scaled < static_cast<long double>(Low) || scaled >= -static_cast<long double>(Low))
                return std::nullopt;
            return std::llroundl(scaled);
        }
        __int128 scaled = 0;
        // Stays at -1 until the point is seen, then counts the decimals. For 12.34567 the loop
        // gathers 123456 from the first four, the fifth digit 7 sets roundUp, and the result is
        // 123457, which is 12.3457.
        int decimals = -1;
        bool roundUp = false;
        for (const char digit : ADigits) {
            if (digit == '.') {
                decimals = 0;
            } else if (decimals < 4) {
                scaled = scaled * 10 + (digit - '0');
                decimals += decimals >= 0 ? 1 : 0;
                // One above High is let through, since it is the magnitude of Low; the sign is
                // applied only later. Stopping here also keeps a long row of digits from
                // overflowing the sum.
                if (scaled > High + 1)
                    return std::nullopt;
            } else if (decimals++ == 4) {
                // Only the fifth decimal decides, and later ones are counted but ignored:
                // 0.00004999 becomes 0.
                roundUp = digit >= '5';
            }
        }
        // Fills up to four decimals: "1.5" has gathered 15 with one decimal and becomes 15000, and
        // "5", without a point, becomes 50000.
        for (int i = std::max(decimals, 0); i < 4; ++i)
            scaled *= 10;
        // Rounded while still a magnitude, which is what makes it go away from zero: -0.00005
        // becomes -1, that is -0.0001.
        scaled += roundUp ? 1 : 0;
        scaled = negative ? -scaled : scaled;
        if (scaled < Low || scaled > High)
            return std::nullopt;
        return static_cast<std::int64_t>(scaled);
    }

    TFormValue ReadSet()
    {
        TFormValue value;
        value.Type = Set;
        while (!IsSymbol(']')) {
            // The comma is demanded between members, so "[a b]" and "[a,]" fail while "[]" is an
            // empty set.
            if (!value.Names.empty())
                ExpectSymbol(',');
            const auto& token = FScanner.Current();
            if (token.Kind != ttName && token.Kind != ttNumber)
                FScanner.Fail({"a set member expected", "ein Element einer Menge erwartet"});
            // Members are kept as typed, numbers included, in the order of the text.
            value.Names.push_back(FScanner.Next().Text);
        }
        FScanner.Next();
        return value;
    }

    TFormValue ReadList(int ALevel)
    {
        TFormValue value;
        value.Type = List;
        // Values stand side by side without a separator. At the end of the text ReadValue fails,
        // which ends the loop.
        while (!IsSymbol(')'))
            value.Values.push_back(ReadValue(ALevel));
        FScanner.Next();
        return value;
    }

    /// Hexadecimal digits in pairs, with line breaks anywhere between pairs.
    TFormValue ReadBinary()
    {
        std::string digits;
        const auto line = FScanner.Current().Line;
        while (!IsSymbol('}')) {
            const auto& token = FScanner.Current();
            if (token.Kind == ttEnd)
                FScanner.Fail({"binary data without its closing brace", "Binärdaten ohne ihre schließende Klammer"});
            // The scanner knows nothing of binary data and cuts it where names and numbers meet:
            // "0A1B" arrives as the number "0" and the name "A1B". Joining the tokens restores the
            // digits, and HexDecode judges the whole.
            digits += FScanner.Next().Text;
        }
        FScanner.Next();
        auto bytes = HexDecode(digits);
        if (!bytes || digits.size() % 2 != 0)
            TFormTextScanner::FailAt(line,
                                     {"binary data that is not hexadecimal", "Binärdaten, die nicht hexadezimal sind"});
        TFormValue value;
        value.Type = Binary;
        value.Text = std::move(*bytes);
        return value;
    }

    TFormValue ReadCollection(int ALevel)
    {
        TFormValue value;
        value.Type = Collection;
        // For an empty collection the whole gap goes to Closing instead; storing it here too would
        // keep it twice.
        if (!IsSymbol('>'))
            value.Opening = FScanner.BlanksAfterTaken();
        while (!IsSymbol('>')) {
            TFormItem item;
            item.Keyword = ExpectKeyword("item");
            if (IsSymbol('[')) {
                FScanner.Next();
                item.Index = ReadInteger();
                ExpectSymbol(']');
            }
            item.HeaderTrailing = FScanner.BlanksAfterTaken();
            // The item's properties lie two levels below the one that holds the collection, as the
            // writer indents them: one level for the item and one for its properties.
            while (!IsName("end"))
                item.Properties.push_back(ReadProperty(Deeper(ALevel)));
            item.EndKeyword = FScanner.Next().Text;
            item.Trailing = FScanner.BlanksAfterTaken();
            value.Items.push_back(std::move(item));
        }
        // Where the ">" stands on a line of its own, the blanks after the last "end" go with it.
        value.Closing = FScanner.GapBeforeCurrent();
        // Closing already contains these blanks, and writing both would double them.
        if (!value.Items.empty())
            value.Items.back().Trailing.clear();
        FScanner.Next();
        return value;
    }

    TFormValue ReadInteger()
    {
        if (FScanner.Current().Kind != ttNumber)
            FScanner.Fail({"an integer expected", "eine ganze Zahl erwartet"});
        auto value = ReadNumber(FScanner.Next());
        if (!value.IsInteger())
            FScanner.Fail({"an integer expected", "eine ganze Zahl erwartet"});
        return value;
    }

    bool StartsObject() const { return IsName("object") || IsName("inherited") || IsName("inline"); }

    bool IsName(std::string_view AName) const
    {
        return FScanner.Current().Kind == ttName && SameText(FScanner.Current().Text, AName);
    }

    bool IsSymbol(char ASymbol) const
    {
        return FScanner.Current().Kind == ttSymbol && FScanner.Current().Text.front() == ASymbol;
    }

    /// AWhat names what is expected in both languages.
    std::string ExpectName(const TReason& AWhat)
    {
        if (FScanner.Current().Kind != ttName)
            FScanner.Fail({fmt::format("{} expected, not {}", AWhat.English, Shown(FScanner.Current()).English),
                           fmt::format("{} erwartet, nicht {}", AWhat.German, Shown(FScanner.Current()).German)});
        return FScanner.Next().Text;
    }

    /// As it was typed.
    std::string ExpectKeyword(std::string_view AKeyword)
    {
        if (!IsName(AKeyword))
            FailExpecting(AKeyword);
        return FScanner.Next().Text;
    }

    void ExpectSymbol(char ASymbol)
    {
        if (!IsSymbol(ASymbol))
            FailExpecting(std::string_view(&ASymbol, 1));
        FScanner.Next();
    }

    [[noreturn]] void FailExpecting(std::string_view AText) const
    {
        const auto shown = Shown(FScanner.Current());
        FScanner.Fail({fmt::format("\"{}\" expected, not {}", AText, shown.English),
                       fmt::format("\"{}\" erwartet, nicht {}", AText, shown.German)});
    }

    static TReason Shown(const TToken& AToken)
    {
        if (AToken.Kind == ttEnd)
            return {"the end of the text", "das Ende des Textes"};
        // Cut short, so that a long string token does not fill the message.
        const auto quoted = fmt::format("\"{}\"", Utf16Left(AToken.Text, 40));
        return {quoted, quoted};
    }

    int Deeper(int ALevel) const
    {
        // Fail does not return; the 0 behind the comma only gives the expression its type.
        return ALevel < MaxDepth ? ALevel + 1 : (FScanner.Fail({"nested too deeply", "zu tief verschachtelt"}), 0);
    }

    TFormTextScanner FScanner;
};

/// The amount with no more decimals than it needs.
std::string CurrencyText(std::int64_t AScaled)
{
    // Negated as an unsigned number, because the lowest 64-bit value has no positive counterpart
    // in the signed type.
    const auto magnitude = AScaled < 0 ? 0 - static_cast<std::uint64_t>(AScaled) : static_cast<std::uint64_t>(AScaled);
    // The sign is written separately, since the whole part of -5 is 0: the result is "-0.0005".
    // The point stops the loop below, so 1000000 becomes "100.0000" and then "100" with its own
    // zeros kept.
    auto text = fmt::format("{}{}.{:04}", AScaled < 0 ? "-" : "", magnitude / 10000, magnitude % 10000);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// Good for a single call of Write or WriteValueAlone, as both move the text out. The layout is
// held by reference and must outlive the writer.
class TFormTextWriter
{
public:
    explicit TFormTextWriter(const TFormTextLayout& ALayout) : FLayout(ALayout) {}

    std::string Write(const TFormObject& AObject)
    {
        WriteObject(AObject, 0);
        if (FLayout.EndsWithLineBreak)
            FText += FLayout.LineBreak;
        return std::move(FText);
    }

    std::string WriteValueAlone(const TFormValue& AValue)
    {
        WriteValue(AValue, 0);
        return std::move(FText);
    }

private:
    void WriteObject(const TFormObject& AObject, int ALevel)
    {
        // A class name may be dotted, an object's name may not.
        Require(IsFormName(AObject.ClassName, true) && (AObject.Name.empty() || IsFormName(AObject.Name, false)),
                AObject.ClassName + ' ' + AObject.Name);
        WriteKeyword(IsInherited(AObject.Kind) ? "inherited"
                     : IsInline(AObject.Kind)  ? "inline"
                                               : "object",
                     AObject.Keyword);
        FText += ' ';
        FText += AObject.Name.empty() ? AObject.ClassName : AObject.Name + ": " + AObject.ClassName;
        if (AObject.ChildPosition)
            FText += fmt::format(" [{}]", AObject.ChildPosition->Integer);
        WriteBlanks(AObject.HeaderTrailing);
        WriteProperties(AObject.Properties, ALevel + 1);
        for (const auto& child : AObject.Children) {
            NewLine(ALevel + 1);
            WriteObject(child, ALevel + 1);
        }
        NewLine(ALevel);
        WriteKeyword("end", AObject.EndKeyword);
        WriteBlanks(AObject.Trailing);
    }

    /// As the text typed it, in its letter case, where it still is the keyword to write.
    void WriteKeyword(std::string_view AKeyword, std::string_view ATyped)
    {
        // An object typed with "OBJECT" keeps that spelling, but once its kind has become
        // inherited the typed word no longer matches and "inherited" is written. The same fallback
        // serves objects that were never read from text.
        FText += SameText(ATyped, AKeyword) ? ATyped : AKeyword;
    }

    // Undoes the reader's reduction of every line break to "\n", so the text comes out with the
    // breaks of the layout.
    void WriteBlanks(std::string_view ABlanks) { FText += ReplaceAll(ABlanks, "\n", FLayout.LineBreak); }

    void WriteProperties(const std::vector<TFormProperty>& AProperties, int ALevel)
    {
        for (const auto& property : AProperties) {
            Require(IsFormName(property.Name, true), property.Name);
            NewLine(ALevel);
            // No blank behind the "=", because a stored spelling brings its own; only a value
            // written afresh gets one below.
            FText += property.Name + " =";
            if (!WriteSpelt(property.Value, ALevel)) {
                FText += ' ';
                WriteValue(property.Value, ALevel);
            }
            WriteBlanks(property.Value.Trailing);
        }
    }

    void WriteValue(const TFormValue& AValue, int ALevel)
    {
        if (AValue.IsInteger()) {
            FText += std::to_string(AValue.Integer);
            return;
        }
        if (AValue.IsString()) {
            WriteString(AValue.Text, ALevel);
            return;
        }
        // Currency is named on its own, since it keeps its value in Integer and not in Float.
        if (AValue.IsFloat() || AValue.Type == Currency) {
            FText += NumberText(AValue);
            return;
        }
        switch (AValue.Type) {
        case Null:
            FText += "Null";
            return;
        case Nil:
            FText += "nil";
            return;
        case False:
            FText += "False";
            return;
        case True:
            FText += "True";
            return;
        case Ident:
            Require(IsFormName(AValue.Text, true), AValue.Text);
            FText += AValue.Text;
            return;
        case Set:
            // Checked for each member before anything is written: a plain name or bare digits,
            // which the scanner reads back as one token.
            for (const auto& name : AValue.Names)
                Require(IsFormName(name, false) || (!name.empty() && std::ranges::all_of(name, IsAsciiDigit)), name);
            FText += '[' + Join(AValue.Names, ", ") + ']';
            return;
        case List:
            FText += '(';
            // A value spelt right after the one before it would run into that one once it is written afresh.
            for (const auto& value : AValue.Values)
                if ((!value.Spelling.starts_with(' ') && !value.Spelling.starts_with('\n')) ||
                    !WriteSpelt(value, ALevel + 1)) {
                    NewLine(ALevel + 1);
                    WriteValue(value, ALevel + 1);
                }
            FText += ')';
            return;
        case Binary:
            WriteBinary(AValue.Text, ALevel + 1);
            return;
        case Collection:
            WriteCollection(AValue.Items, AValue.Opening, AValue.Closing, ALevel + 1);
            return;
        default:
            return;
        }
    }

    static std::string NumberText(const TFormValue& AValue)
    {
        if (AValue.Type == Currency)
            return CurrencyText(AValue.Integer) + 'c';
        // The reader refuses such numbers too, so the text could not be read back.
        if (!std::isfinite(AValue.Float))
            throw EConvertError("Form text cannot hold a number that is not finite");
        switch (AValue.Type) {
        case Single:
            return FloatToStr(static_cast<float>(AValue.Float)) + 's';
        case Date:
            return FloatToStr(static_cast<double>(AValue.Float)) + 'd';
        default:
            return FloatText(AValue.Float);
        }
    }

    /// With 18 decimals, as the IDE writes a float; in exponent form with the fewest digits that keep the value where
    /// those decimals would lose what a double holds of it, as they would make 1E-20 a 0, and where it has more than
    /// 18 digits before them. The C library prints them: fmt gives a long double of that size more decimals than it
    /// is asked for.
    static std::string FloatText(long double AValue)
    {
        const auto printed = [AValue](const char* APattern, int ADigits) {
            // The fixed form is printed before the size of the value is tested, so the buffer must
            // hold the largest long double: up to 4933 digits, the point, 18 decimals, a sign and
            // the closing zero.
            std::array<char, 5000> text{};
            std::snprintf(text.data(), text.size(), APattern, ADigits, AValue);
            return std::string(text.data());
        };
        const auto keeps = [AValue](const std::string& AText) {
            // Compared as doubles, so digits beyond the precision of a double do not force the
            // longer form.
            return static_cast<double>(std::strtold(AText.c_str(), nullptr)) == static_cast<double>(AValue);
        };
        // 0.1 becomes 0.100000000000000000. 1E-20 would print as zeros, fails the comparison and
        // goes on to the loop.
        if (auto fixed = printed("%.*Lf", 18); std::fabs(AValue) < 1e18L && keeps(fixed))
            return fixed;
        constexpr int MostDigits = 20;
        // 2.5E20 is too large for the fixed form; without decimals it loses its half, with one it
        // gives 2.5E+20. The last try is returned whatever it keeps, so the loop ends. Both forms
        // carry a point or an "E", without which ReadNumber would take the text for an integer.
        for (int digits = 0;; ++digits)
            if (auto text = printed("%.*LE", digits); digits == MostDigits || keeps(text))
                return text;
    }

    /// The value as its text spelt it, with what stood before it, while that still stands for the value, which
    /// may have been changed since it was read, and at the depth it was read at, which changes when its object moves.
    bool WriteSpelt(const TFormValue& AValue, int ALevel)
    {
        // A spelling may run over several lines and carries the indentation of its old depth,
        // which would be wrong at another one.
        if (AValue.Spelling.empty() || AValue.SpeltAt != ALevel)
            return false;
        try {
            const auto spelt =
                TFormTextReader("object T X =" + AValue.Spelling + " end").ReadRoot().Properties[0].Value;
            if (!SameValue(spelt, AValue))
                return false;
        } catch (const EConvertError&) {
            return false;
        }
        FText += ReplaceAll(AValue.Spelling, "\n", FLayout.LineBreak);
        return true;
    }

    /// A string or an integer may be stored in a type of another size than reading gives it.
    static bool SameValue(const TFormValue& ASpelt, const TFormValue& AValue)
    {
        if (ASpelt.IsString() || AValue.IsString())
            return ASpelt.IsString() && AValue.IsString() && ASpelt.Text == AValue.Text;
        if (ASpelt.IsInteger() || AValue.IsInteger())
            return ASpelt.IsInteger() && AValue.IsInteger() && ASpelt.Integer == AValue.Integer;
        // Lists and collections get no spelling from the reader, so their values and items need no
        // comparison.
        return ASpelt.Type == AValue.Type && ASpelt.Integer == AValue.Integer && ASpelt.Float == AValue.Float &&
               ASpelt.Text == AValue.Text && ASpelt.Names == AValue.Names;
    }

    /// A Pascal literal: printable ASCII in quotes, everything else as #code. A text of more than 64 characters
    /// begins on a line of its own, one level deeper, and goes on in lines of 64 joined by "+", as form files
    /// written elsewhere hold it.
    void WriteString(std::string_view AText, int ALevel)
    {
        constexpr size_t LineLength = 64;
        const auto units = ToUtf16(AText);
        // Without the pair of quotes nothing would stand for the value, and the text would not
        // read.
        if (units.empty()) {
            FText += "''";
            return;
        }
        // The quote itself is not plain and goes out as a code: It's becomes 'It'#39's'.
        const auto plain = [](char16_t AUnit) { return AUnit >= ' ' && AUnit < 0x7F && AUnit != '\''; };
        if (units.size() > LineLength)
            NewLine(ALevel + 1);
        for (size_t i = 0, lineStart = 0; i < units.size();) {
            if (plain(units[i])) {
                FText += '\'';
                do
                    FText += static_cast<char>(units[i++]);
                while (i < units.size() && plain(units[i]) && i - lineStart < LineLength);
                FText += '\'';
            } else {
                FText += fmt::format("#{}", static_cast<int>(units[i++]));
            }
            // Only where more follows: 128 plain characters give two lines, and no "+" is left
            // dangling behind the second.
            if (i - lineStart >= LineLength && i < units.size()) {
                FText += " +";
                NewLine(ALevel + 1);
                lineStart = i;
            }
        }
    }

    void WriteBinary(std::string_view ABytes, int ALevel)
    {
        constexpr size_t BytesPerLine = 32;
        FText += '{';
        for (size_t i = 0; i < ABytes.size(); i += BytesPerLine) {
            // Fewer than 32 bytes stay on the line of the braces; from 32 on, each row of 32
            // bytes, or 64 digits, has a line of its own.
            if (ABytes.size() >= BytesPerLine)
                NewLine(ALevel);
            FText += UpperCase(HexEncode(ABytes.substr(i, BytesPerLine)));
        }
        FText += '}';
    }

    void WriteCollection(const std::vector<TFormItem>& AItems, std::string_view AOpening, std::string_view AClosing,
                         int ALevel)
    {
        FText += '<';
        // Left out when there are no items, since the reader stores what lies between "<" and ">"
        // as the closing blanks then.
        if (!AItems.empty())
            WriteBlanks(AOpening);
        for (const auto& item : AItems) {
            NewLine(ALevel);
            WriteKeyword("item", item.Keyword);
            if (item.Index)
                FText += fmt::format(" [{}]", item.Index->Integer);
            WriteBlanks(item.HeaderTrailing);
            WriteProperties(item.Properties, ALevel + 1);
            NewLine(ALevel);
            WriteKeyword("end", item.EndKeyword);
            WriteBlanks(item.Trailing);
        }
        // Holds the line break and indentation too where ">" had its own line; when it is empty,
        // ">" follows the last "end" directly.
        WriteBlanks(AClosing);
        FText += '>';
    }

    /// A binary form may hold names that form text cannot.
    static void Require(bool AWritable, std::string_view AName)
    {
        if (!AWritable)
            throw EConvertError(fmt::format("Form text cannot hold the name \"{}\"", Utf16Left(AName, 64)));
    }

    void NewLine(int ALevel)
    {
        // The break comes before a line and not after it, so blanks, a "+" or a closing bracket
        // can still be added to the line above. The break after the last line is left to Write.
        FText += FLayout.LineBreak;
        for (int i = 0; i < ALevel; ++i)
            FText += FLayout.Indent;
    }

    const TFormTextLayout& FLayout;
    std::string FText;
};

} // namespace

// The line goes into both messages and is also kept by itself, so a caller can point to the place
// without parsing the message.
EFormTextError::EFormTextError(int ALine, std::string_view AReason, std::string_view AGermanReason)
    : EConvertError(fmt::format("The form text does not read at line {}: {}", ALine, AReason),
                    fmt::format("Der Formulartext lässt sich in Zeile {} nicht lesen: {}", ALine, AGermanReason)),
      Line(ALine)
{}

TFormObject ReadFormText(std::string_view ABytes)
{
    const auto text = WithoutUtf8Bom(ABytes);
    // Text that is not valid UTF-8 is taken as ANSI. Plain ASCII passes this test and reads the
    // same either way.
    if (IsValidUtf8(text))
        return TFormTextReader(text).ReadRoot();
    // The decoded text is a temporary that lives until the whole expression has ended, which the
    // scanner's view of it depends on. Splitting this into a reader and a later ReadRoot would
    // need a variable for the text.
    return TFormTextReader(Decode(text, encAnsi)).ReadRoot();
}

std::string WriteFormText(const TFormObject& AObject, const TFormTextLayout& ALayout)
{
    return TFormTextWriter(ALayout).Write(AObject);
}

// Writes the value itself afresh at level 0, whatever spelling it carries, and throws as
// WriteFormText does for what form text cannot hold.
std::string FormValueText(const TFormValue& AValue)
{
    // A named variable, because the writer keeps a reference to the layout beyond its constructor.
    const TFormTextLayout layout{.LineBreak = "\n"};
    return TFormTextWriter(layout).WriteValueAlone(AValue);
}

} // namespace Kelm
