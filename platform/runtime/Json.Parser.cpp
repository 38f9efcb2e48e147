/*
 * Reads JSON text into TJson values by recursive descent, one byte of lookahead at a time. A
 * single offset moves forward through the text; ReadValue picks a reader by the next byte, and
 * objects and arrays call it again for their children. Finished children wait on two stacks shared
 * by all open values until their parent closes and takes them. The first error throws with its
 * place, which TryParse turns into an empty result. The same parser can also record the paths of
 * strings with unpaired surrogates, and keeps a path only then.
 */
#include "platform/runtime/Json.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Json.Children.h"
#include "platform/runtime/Json.Reasons.h"
#include "platform/runtime/Json.Scan.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TextPlace.h"
#include "platform/runtime/Unicode.h"

namespace Kelm {

EJSONParseException::EJSONParseException(std::string_view AReason, size_t AOffset, size_t ALine, size_t AColumn)
    : EJSONException(Format(JsonReasons::AtPlace, AReason, ALine, AColumn)), Offset(AOffset), Line(ALine),
      Column(AColumn)
{}

class TJsonParser
{
public:
    explicit TJsonParser(std::string_view AText, size_t AMostValues = SIZE_MAX) : FText(AText), FValuesLeft(AMostValues)
    {}

    /// Has the parser note, while it reads, where a string holds an escaped unpaired surrogate.
    void NoteLoneSurrogates(std::vector<std::string>& APaths) { FLoneSurrogatePaths = &APaths; }

    // Whitespace may surround the value, but anything else after it is an error: "1 2" fails at
    // offset 2.
    TJson ReadDocument()
    {
        TJson value = ReadValue(0);
        SkipWhitespace();
        if (!AtEnd())
            Fail(JsonReasons::TextAfterValue);
        return value;
    }

private:
    TJson ReadValue(int ADepth)
    {
        // Containers count as well as what they hold, so "[1,2]" needs a limit of at least 3.
        if (FValuesLeft-- == 0)
            Fail(JsonReasons::TooManyValues);
        SkipWhitespace();
        switch (Peek()) {
        case '{':
            return ReadObject(Deeper(ADepth));
        case '[':
            return ReadArray(Deeper(ADepth));
        case '"':
            return ReadString();
        case 't':
            return ReadWord("true", true);
        case 'f':
            return ReadWord("false", false);
        case 'n':
            return ReadWord("null", nullptr);
        // Everything else lands here, including the end of the text, where Peek gives '\0';
        // ReadNumber then reports that a value was expected.
        default:
            return ReadNumber();
        }
    }

    // Steps over the opening bracket and returns the depth for the children. Checking before the
    // recursion bounds the call stack, however deeply the text is nested.
    int Deeper(int ADepth)
    {
        if (ADepth >= TJson::MaxDepth)
            Fail(JsonReasons::TooDeep);
        ++FOffset;
        return ADepth + 1;
    }

    TJson ReadObject(int ADepth)
    {
        TJson object = TJson::Object();
        if (SkipToken('}'))
            return object;
        const size_t first = FMembers.size();
        do {
            SkipWhitespace();
            // A name must follow each comma, so a trailing one, as in {"a":1,}, fails here.
            if (Peek() != '"')
                Fail(JsonReasons::MemberName);
            std::string name = ReadString();
            ExpectToken(':', JsonReasons::Colon);
            // Built before the name is moved away, and alive until the value has been read. The
            // name itself was read before this step, so an unpaired surrogate in a name is noted
            // under the path of the enclosing object.
            const TPathStep step(*this, FLoneSurrogatePaths ? MemberStep(name) : std::string());
            // The value is complete before push_back runs, so nested objects have already taken
            // their own members off the stack.
            FMembers.push_back({std::move(name), ReadValue(ADepth)});
        } while (SkipToken(','));
        ExpectToken('}', JsonReasons::ObjectEnd);
        auto& children = object.Children(jkObject);
        children.Members = TakeFrom(FMembers, first);
        // The members were assigned directly, without Add, so the index must be brought up to date
        // here.
        children.Reindex();
        return object;
    }

    TJson ReadArray(int ADepth)
    {
        TJson array = TJson::Array();
        if (SkipToken(']'))
            return array;
        // Marks where this array's items begin. In [1,[2,3]] the inner array starts at 1, takes 2
        // and 3 from there and leaves the outer 1 in place; the outer array then takes two items
        // from 0.
        const size_t first = FItems.size();
        do {
            // Nested items are off the stack again by now, so the difference is the index of the
            // item about to be read.
            const TPathStep step(*this, FLoneSurrogatePaths ? "[" + std::to_string(FItems.size() - first) + "]"
                                                            : std::string());
            FItems.push_back(ReadValue(ADepth));
        } while (SkipToken(','));
        ExpectToken(']', JsonReasons::ArrayEnd);
        array.EditItems() = TakeFrom(FItems, first);
        return array;
    }

    // Moves everything from AFirst on into a vector of exactly that length, then drops the
    // moved-from remains. The stack keeps its capacity for the values that follow.
    template <typename T>
    static std::vector<T> TakeFrom(std::vector<T>& AStack, size_t AFirst)
    {
        std::vector<T> taken(std::move_iterator(AStack.begin() + AFirst), std::move_iterator(AStack.end()));
        AStack.resize(AFirst);
        return taken;
    }

    // Checks only the word itself. In "truex" the "x" is left for the caller, which finds neither
    // a separator nor the end.
    TJson ReadWord(std::string_view AWord, TJson AValue)
    {
        if (!FText.substr(FOffset).starts_with(AWord))
            Fail(JsonReasons::Value);
        FOffset += AWord.size();
        return AValue;
    }

    // Checks the grammar but keeps the digits as text, so no precision is lost here. After a
    // leading 0 no further digit is taken: "01" stops before the 1, and the caller rejects the
    // rest.
    TJson ReadNumber()
    {
        const size_t start = FOffset;
        Skip('-');
        // With nothing consumed there was no value at all; after a minus only the digit is
        // missing.
        if (!Skip('0'))
            ExpectDigits(FOffset == start ? JsonReasons::Value : JsonReasons::Digit);
        if (Skip('.'))
            ExpectDigits(JsonReasons::Digit);
        if (Skip('e') || Skip('E')) {
            if (!Skip('+'))
                Skip('-');
            ExpectDigits(JsonReasons::Digit);
        }
        return {jkNumber, std::string(FText.substr(start, FOffset - start))};
    }

    void ExpectDigits(std::string_view AReason)
    {
        if (!IsAsciiDigit(Peek()))
            Fail(AReason);
        while (IsAsciiDigit(Peek()))
            ++FOffset;
    }

    // Expects to stand on the opening quote. Plain runs and escapes alternate until the closing
    // quote, which the loop condition consumes.
    std::string ReadString()
    {
        ++FOffset;
        std::string value(ReadPlainRun());
        while (!Skip('"')) {
            ReadEscape(value);
            value += ReadPlainRun();
        }
        return value;
    }

    /// Reads up to the next quote or backslash.
    std::string_view ReadPlainRun()
    {
        const size_t start = FOffset;
        for (;;) {
            FOffset = SkipPlainAscii(FText, FOffset);
            if (AtEnd())
                Fail(JsonReasons::UnterminatedString);
            if (FText[FOffset] == '"' || FText[FOffset] == '\\')
                return FText.substr(start, FOffset - start);
            // A character beyond ASCII does not end the run; a length of 0 means the bytes are not
            // valid UTF-8.
            const size_t length = Utf8SequenceLength(FText, FOffset);
            if (length == 0)
                Fail(JsonReasons::InvalidUtf8);
            FOffset += length;
        }
    }

    void ReadEscape(std::string& AValue)
    {
        if (AtUnitEscape()) {
            // Adjacent escapes are converted together, because two may form a surrogate pair.
            std::u16string units;
            while (AtUnitEscape())
                units += ReadUnitEscape();
            // Tested before the conversion, while the single units can still be told apart.
            if (FLoneSurrogatePaths && HasLoneSurrogate(units))
                NoteLoneSurrogate();
            AValue += ToUtf8(units);
            return;
        }
        ++FOffset;
        // The position here selects the character at the same position in the string below, so
        // both must keep the same order: "n" is at 5, as is the line feed. At the end of the text
        // Peek gives '\0', which is not found, and the escape is refused.
        const size_t index = std::string_view("\"\\/bfnrt").find(Peek());
        if (index == std::string_view::npos)
            Fail(JsonReasons::InvalidEscape);
        AValue += "\"\\/\b\f\n\r\t"[index];
        ++FOffset;
    }

    bool AtUnitEscape() const { return FText.substr(FOffset).starts_with("\\u"); }

    // Reads exactly four hex digits after the backslash and "u": 00e9 gives 0xE9. Four digits
    // cannot exceed 16 bits, so the cast loses nothing.
    char16_t ReadUnitEscape()
    {
        FOffset += 2;
        int unit = 0;
        for (int i = 0; i < 4; ++i, ++FOffset) {
            if (!IsHexDigit(Peek()))
                Fail(JsonReasons::HexDigit);
            unit = unit * 16 + HexDigitValue(Peek());
        }
        return static_cast<char16_t>(unit);
    }

    bool AtEnd() const { return FOffset >= FText.size(); }
    // Gives '\0' past the end, so callers can test the next byte without a bounds check; no token
    // or digit matches it.
    char Peek() const { return AtEnd() ? '\0' : FText[FOffset]; }

    bool Skip(char AChar)
    {
        const bool found = Peek() == AChar;
        FOffset += found;
        return found;
    }

    void SkipWhitespace()
    {
        for (char next = Peek(); next == ' ' || next == '\n' || next == '\r' || next == '\t'; next = Peek())
            ++FOffset;
    }

    bool SkipToken(char AChar)
    {
        SkipWhitespace();
        return Skip(AChar);
    }

    void ExpectToken(char AChar, std::string_view AReason)
    {
        if (!SkipToken(AChar))
            Fail(AReason);
    }

    // Line and column are worked out from the offset only on failure, so a successful parse does
    // not pay for counting them.
    [[noreturn]] void Fail(std::string_view AReason) const
    {
        throw EJSONParseException(AReason, FOffset, LineAtOffset(FText, FOffset), Utf16ColumnAtOffset(FText, FOffset));
    }

    /// The step to a member or an item, for as long as its value is read.
    class TPathStep
    {
    public:
        TPathStep(TJsonParser& AParser, std::string AStep) : FParser(AParser)
        {
            if (AParser.FLoneSurrogatePaths)
                AParser.FPath.push_back(std::move(AStep));
        }
        // Runs on every way out of the loop body, exceptions included, so pushes and pops stay
        // paired. A copy would pop twice, hence the deleted copying.
        ~TPathStep()
        {
            if (FParser.FLoneSurrogatePaths)
                FParser.FPath.pop_back();
        }
        TPathStep(const TPathStep&) = delete;
        TPathStep& operator=(const TPathStep&) = delete;

    private:
        TJsonParser& FParser;
    };

    // Plain names become ".name"; the others, the empty name among them, go in brackets so that a
    // dot or bracket inside them is not taken for a step.
    static std::string MemberStep(std::string_view AName)
    {
        const bool plain = !AName.empty() && std::ranges::all_of(AName, [](char AChar) {
            return IsAsciiDigit(AChar) || (AChar >= 'A' && AChar <= 'Z') || (AChar >= 'a' && AChar <= 'z') ||
                   AChar == '_' || AChar == '-' || AChar == '$';
        });
        return plain ? "." + std::string(AName) : "[" + TJson(AName).ToString() + "]";
    }

    static bool HasLoneSurrogate(std::u16string_view AUnits)
    {
        for (size_t i = 0; i < AUnits.size(); ++i) {
            const bool high = AUnits[i] >= 0xD800 && AUnits[i] <= 0xDBFF;
            const bool low = AUnits[i] >= 0xDC00 && AUnits[i] <= 0xDFFF;
            // A high unit directly followed by a low one is a pair, and both are passed over. D83D
            // DE00 is fine, while DE00 D83D is reported at its first unit.
            if (high && i + 1 < AUnits.size() && AUnits[i + 1] >= 0xDC00 && AUnits[i + 1] <= 0xDFFF)
                ++i;
            else if (high || low)
                return true;
        }
        return false;
    }

    /// Once for each string, also when it holds several.
    void NoteLoneSurrogate()
    {
        // The steps ".a", "[0]" and ".b" join to "a[0].b"; a string that is the whole document has
        // an empty path.
        auto path = Join(FPath, "");
        if (path.starts_with('.'))
            path.erase(0, 1);
        // Comparing with the last path is enough, because the notes for one string follow one
        // another directly.
        if (FLoneSurrogatePaths->empty() || FLoneSurrogatePaths->back() != path)
            FLoneSurrogatePaths->push_back(std::move(path));
    }

    std::string_view FText;
    size_t FOffset = 0;
    size_t FValuesLeft;
    std::vector<std::string>* FLoneSurrogatePaths = nullptr;
    std::vector<std::string> FPath;
    // The children of all open values wait here, so that each value gets one allocation of the right size.
    std::vector<TJson> FItems;
    std::vector<TJsonMember> FMembers;
};

TJson TJson::Parse(std::string_view AText)
{
    return TJsonParser(AText).ReadDocument();
}

TJson TJson::Parse(std::string_view AText, size_t AMostValues)
{
    return TJsonParser(AText, AMostValues).ReadDocument();
}

namespace {

// A cheap test that may say yes too often but misses no surrogate escape: D800 to DFFF all begin
// with "d" and then 8 to f. Proper pairs also pass, and the parser sorts those out.
bool MayEscapeSurrogate(std::string_view AText)
{
    for (size_t at = AText.find("\\u"); at != std::string_view::npos; at = AText.find("\\u", at + 1))
        if (at + 3 < AText.size() && (AText[at + 2] == 'd' || AText[at + 2] == 'D') &&
            std::string_view("89abcdefABCDEF").find(AText[at + 3]) != std::string_view::npos)
            return true;
    return false;
}

} // namespace

// Text without such an escape returns an empty list without being checked as JSON; otherwise
// invalid text throws, as in Parse.
std::vector<std::string> TJson::LoneSurrogatePaths(std::string_view AText)
{
    std::vector<std::string> paths;
    // Most texts have no escape of a surrogate at all, and are not read a second time.
    if (!MayEscapeSurrogate(AText))
        return paths;
    TJsonParser parser(AText);
    // Must come before ReadDocument, since the parser keeps only a pointer to the list and fills
    // it while reading.
    parser.NoteLoneSurrogates(paths);
    parser.ReadDocument();
    return paths;
}

// Only parse errors become an empty result; other exceptions, such as a failed allocation, pass
// through.
std::optional<TJson> TJson::TryParse(std::string_view AText)
{
    try {
        return Parse(AText);
    } catch (const EJSONParseException&) {
        return std::nullopt;
    }
}

} // namespace Kelm
