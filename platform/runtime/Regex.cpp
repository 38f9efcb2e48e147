/*
 * Compiles patterns with PCRE2, searches and replaces with the result, and separately reads the
 * literal text a pattern begins with, without compiling it. A search goes from `TRegex` through
 * its shared `TCompiled` to the calling thread's `TThreadMatcher`, which holds the state that
 * changes, so threads can share one expression without a lock. The offsets it returns lie in a
 * buffer that the thread's next search overwrites; `TCompiled::Match` therefore copies them into a
 * `TMatch` at once. Replacing is built on `ForEachMatch`, and `Expand` fills in the groups.
 */
#include "platform/runtime/Regex.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Regex.Reasons.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"

// Must come before the include: it makes the unsuffixed PCRE2 names mean the 8-bit library, whose
// code units are the bytes of UTF-8.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace Kelm {

namespace {

// A search that exceeds this or the heap limit fails in the library, and `TThreadMatcher::Search`
// turns that into `ERegexLimitError`.
constexpr uint32_t MatchLimit = 10'000'000;
constexpr uint32_t HeapLimitKiB = 64 * 1024;
constexpr unsigned StepsBetweenQuestions = 1024;
constexpr size_t SmallestJitStack = 32 * 1024;
constexpr size_t LargestJitStack = 16 * 1024 * 1024;

template <typename T>
using TOwned = std::unique_ptr<T, void (*)(T*)>;

PCRE2_SPTR BytesOf(std::string_view AText)
{
    return reinterpret_cast<PCRE2_SPTR>(AText.data());
}

/// The library wants an address even for an empty text, and `TMatch` tells absent groups by a null one.
std::string_view NotNull(std::string_view AText)
{
    return AText.data() ? AText : "";
}

std::string ErrorText(int ACode)
{
    // Zeroed, so that the result is a terminated string even when the library knows no text for
    // the code.
    PCRE2_UCHAR text[256] = {};
    pcre2_get_error_message(ACode, text, std::size(text));
    return reinterpret_cast<const char*>(text);
}

uint32_t FlagsOf(const TRegexOptions& AOptions)
{
    // Text with malformed UTF-8 is searched rather than refused; a match just cannot include the
    // malformed bytes. The automatic callouts are what makes the library call
    // `TInterruption::OnStep`, and compiling them in costs speed, hence the option.
    return PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | (AOptions.IgnoreCase ? PCRE2_CASELESS : 0) |
           (AOptions.MultiLine ? PCRE2_MULTILINE : 0) | (AOptions.SingleLine ? PCRE2_DOTALL : 0) |
           (AOptions.UnicodeClasses ? PCRE2_UCP : 0) | (AOptions.Interruptible ? PCRE2_AUTO_CALLOUT : 0);
}

TOwned<pcre2_code> Compile(std::string_view APattern, const TRegexOptions& AOptions)
{
    const TOwned<pcre2_compile_context> context(pcre2_compile_context_create(nullptr), pcre2_compile_context_free);
    // Decides what "^", "$" and "." take for a line break. The compiled code remembers it, so the
    // context may go when the compile ends.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
    int error = 0;
    size_t offset = 0;
    TOwned<pcre2_code> code(
        pcre2_compile(BytesOf(NotNull(APattern)), APattern.size(), FlagsOf(AOptions), &error, &offset, context.get()),
        pcre2_code_free);
    // For the pattern "a(" the message gives offset 2 and "missing closing parenthesis".
    if (!code)
        throw ERegularExpressionError(Format(RegexReasons::AtOffset, offset, ErrorText(error)));
    // Where this fails the interpreter does the matching.
    pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
    return code;
}

/// Hears of every step of an interruptible expression.
struct TInterruption
{
    // A reference to the caller's function, so this object must not outlive the call that made it.
    const std::function<bool()>& GiveUp;
    unsigned Steps = 0;
    bool Happened = false;

    static int OnStep(pcre2_callout_block*, void* ASelf)
    {
        auto& self = *static_cast<TInterruption*>(ASelf);
        // Asks at steps 1024, 2048 and so on, as asking at each step would be slow. Once the
        // answer was yes it sticks and the function is not asked again.
        self.Happened = self.Happened || (++self.Steps % StepsBetweenQuestions == 0 && self.GiveUp());
        // A negative result ends the whole match with that code, while 0 lets it go on.
        return self.Happened ? PCRE2_ERROR_CALLOUT : 0;
    }
};

/// The limits, stack and result buffer of one thread. Safe as a thread-local because this library never unloads.
class TThreadMatcher
{
public:
    static TThreadMatcher& Current()
    {
        thread_local TThreadMatcher matcher;
        return matcher;
    }

    /// The start and end offsets of the groups, or null; valid until the next search on this thread.
    const size_t* Search(const pcre2_code* ACode, uint32_t AGroups, std::string_view AText, size_t AFrom,
                         uint32_t AFlags)
    {
        // The buffer needs a pair of offsets for each group and the whole match. It grows when an
        // expression has more groups than those before it on this thread, and is never shrunk.
        if (pcre2_get_ovector_count(FData.get()) < AGroups)
            FData.reset(pcre2_match_data_create(AGroups, nullptr));
        const int result = pcre2_match(ACode, BytesOf(AText), AText.size(), AFrom, AFlags, FData.get(), FContext.get());
        // These two codes are negative as well, so they must be sorted out before the general test
        // for failure. An interrupted search looks like no match here; `TInterruption::Happened`
        // tells them apart.
        if (result == PCRE2_ERROR_NOMATCH || result == PCRE2_ERROR_CALLOUT)
            return nullptr;
        if (result < 0)
            throw ERegexLimitError("The regular expression gave up: " + ErrorText(result));
        return pcre2_get_ovector_pointer(FData.get());
    }

    void SetInterruption(TInterruption* AInterruption)
    {
        // The context keeps the bare pointer for later searches on this thread, so it must be set
        // back to null before the interruption dies.
        pcre2_set_callout(FContext.get(), AInterruption ? TInterruption::OnStep : nullptr, AInterruption);
    }

private:
    TThreadMatcher()
    {
        pcre2_set_match_limit(FContext.get(), MatchLimit);
        pcre2_set_heap_limit(FContext.get(), HeapLimitKiB);
        // With a null callback the last argument is the stack itself. Just-in-time code would
        // otherwise make do with a small piece of the machine stack and fail sooner on patterns
        // that backtrack deeply.
        pcre2_jit_stack_assign(FContext.get(), nullptr, FStack.get());
    }

    // Declared before the context that points to it, so it is destroyed after it.
    TOwned<pcre2_jit_stack> FStack{pcre2_jit_stack_create(SmallestJitStack, LargestJitStack, nullptr),
                                   pcre2_jit_stack_free};
    TOwned<pcre2_match_context> FContext{pcre2_match_context_create(nullptr), pcre2_match_context_free};
    TOwned<pcre2_match_data> FData{pcre2_match_data_create(1, nullptr), pcre2_match_data_free};
};

struct TGroupReference
{
    // A number beyond the last group is allowed; `TMatch::Group` yields an empty text for it.
    size_t Group;
    // The characters used after the "$" or backslash: 3 for "{1}".
    size_t Length;
};

/// Reads what follows a "$" or a backslash in a replacement.
std::optional<TGroupReference> ReadReference(const TRegex& ARegex, size_t AGroups, std::string_view AText)
{
    if (AText.starts_with('&'))
        return TGroupReference{0, 1};
    // An opening brace without a closing one falls through to the digit test, fails it and so is
    // no reference.
    if (const size_t close = AText.starts_with('{') ? AText.find('}') : AText.npos; close != AText.npos) {
        const auto name = AText.substr(1, close - 1);
        const auto number = TryStrToInt(name);
        const auto group = number ? std::optional<size_t>(*number) : ARegex.GroupNumber(name);
        // An unknown name gives nothing, and `Expand` then copies the characters as they stand.
        return group ? std::optional(TGroupReference{*group, close + 1}) : std::nullopt;
    }
    if (AText.empty() || !IsAsciiDigit(AText[0]))
        return std::nullopt;
    // At most two digits are read. AGroups counts the whole match too, so "$10" means group 10
    // from a count of 11 on.
    const size_t first = AText[0] - '0';
    // "$10" is the first group and a zero, unless there are ten groups.
    if (AText.size() > 1 && IsAsciiDigit(AText[1]) && first * 10 + (AText[1] - '0') < AGroups)
        return TGroupReference{first * 10 + (AText[1] - '0'), 2};
    return TGroupReference{first, 1};
}

} // namespace

// Not changed after construction, which lets copies of a `TRegex` on different threads share it.
struct TRegex::TCompiled
{
    explicit TCompiled(TOwned<pcre2_code> ACode) : Code(std::move(ACode))
    {
        pcre2_pattern_info(Code.get(), PCRE2_INFO_CAPTURECOUNT, &Groups);
        // The library counts the capturing groups alone; the whole match takes one more pair of
        // offsets.
        ++Groups;
    }

    const size_t* Search(std::string_view AText, size_t AFrom, uint32_t AFlags) const
    {
        // A start beyond the end is simply no match, where the library would report an error. A
        // start exactly at the end is passed on, since an empty match is possible there.
        return AFrom > AText.size() ? nullptr
                                    : TThreadMatcher::Current().Search(Code.get(), Groups, AText, AFrom, AFlags);
    }

    std::optional<TMatch> Match(std::string_view AText, size_t AFrom, uint32_t AFlags) const
    {
        const size_t* offsets = Search(AText, AFrom, AFlags);
        if (!offsets)
            return std::nullopt;
        TMatch match{offsets[0], offsets[1] - offsets[0], std::vector<std::string_view>(Groups)};
        // A group that took no part keeps its default view with a null address. One that matched
        // an empty text gets an address within the text, which is why callers pass the text
        // through `NotNull`.
        for (size_t i = 0; i < Groups; ++i)
            if (const size_t start = offsets[2 * i]; start != PCRE2_UNSET)
                match.Groups[i] = AText.substr(start, offsets[2 * i + 1] - start);
        return match;
    }

    TOwned<pcre2_code> Code;
    /// The whole match included.
    uint32_t Groups = 0;
};

TRegex::TRegex(std::string_view APattern, TRegexOptions AOptions)
    : FCompiled(std::make_shared<TCompiled>(Compile(APattern, AOptions)))
{}

std::string TRegex::Escape(std::string_view AText)
{
    std::string pattern;
    for (const char& letter : AText) {
        // A backslash before punctuation always means the character itself, so "a.b" becomes
        // "a\.b". "-" matters inside a character class and "#" with free spacing.
        if (Contains("\\^$.|?*+()[]{}-#", {&letter, 1}))
            pattern += '\\';
        pattern += letter;
    }
    return pattern;
}

bool TRegex::IsMatch(std::string_view AText) const
{
    return FCompiled->Search(NotNull(AText), 0, 0) != nullptr;
}

std::optional<bool> TRegex::IsMatch(std::string_view AText, const std::function<bool()>& AGiveUp) const
{
    TInterruption interruption{AGiveUp};
    TThreadMatcher::Current().SetInterruption(&interruption);
    // Also runs when the search throws. Without it the thread's next search could call into an
    // interruption that no longer exists.
    const TScopeGuard reset([] { TThreadMatcher::Current().SetInterruption(nullptr); });
    const bool matches = IsMatch(AText);
    // An interrupted search says nothing about the text, so its "no match" must not be returned as
    // an answer.
    return interruption.Happened ? std::nullopt : std::optional(matches);
}

std::optional<TMatch> TRegex::Match(std::string_view AText, size_t AFrom) const
{
    return FCompiled->Match(NotNull(AText), AFrom, 0);
}

void TRegex::ForEachMatch(std::string_view AText, const std::function<bool(const TMatch&)>& AVisit) const
{
    // Going on from the end of an empty match would find the same one forever, so the flag forbids
    // an empty match at that place. With "a*" on "baa" the visits are an empty match at 0, "aa" at
    // 1 and an empty match at 3. The visitor may search as well, because the match holds its own
    // copy of the offsets.
    for (auto match = Match(AText); match && AVisit(*match);)
        match = FCompiled->Match(NotNull(AText), match->End(), match->Length == 0 ? PCRE2_NOTEMPTY_ATSTART : 0);
}

std::vector<TMatch> TRegex::Matches(std::string_view AText) const
{
    std::vector<TMatch> matches;
    ForEachMatch(AText, [&](const TMatch& AMatch) {
        matches.push_back(AMatch);
        return true;
    });
    return matches;
}

std::string TRegex::ReplaceEach(std::string_view AText, const std::function<std::string(const TMatch&)>& AReplace) const
{
    std::string result;
    size_t done = 0;
    ForEachMatch(AText, [&](const TMatch& AMatch) {
        // Copies the text between the previous match and this one, then the replacement. With "\d"
        // replaced by "#", "a1b2" gives "a#" and then "b#".
        result.append(AText.substr(done, AMatch.Offset - done)).append(AReplace(AMatch));
        done = AMatch.End();
        return true;
    });
    // What follows the last match, or the whole text when there was none.
    return result.append(AText.substr(done));
}

std::string TRegex::Replace(std::string_view AText, std::string_view AReplacement) const
{
    return ReplaceEach(AText, [&](const TMatch& AMatch) { return Expand(AMatch, AReplacement); });
}

std::string TRegex::Expand(const TMatch& AMatch, std::string_view AReplacement) const
{
    std::string result;
    for (size_t i = 0; i < AReplacement.size(); ++i) {
        const char letter = AReplacement[i];
        const auto rest = AReplacement.substr(i + 1);
        const bool special = letter == '$' || letter == '\\';
        if (const auto reference = special ? ReadReference(*this, AMatch.Groups.size(), rest) : std::nullopt) {
            result += AMatch.Group(reference->Group);
            // Skips the reference; the loop's own step skips the "$" or backslash before it.
            i += reference->Length;
        } else {
            result += letter;
            // A doubled character is written once and its twin skipped, so "$$1" yields "$1" as
            // plain text. A single one before anything else stays, as in "$x".
            i += special && rest.starts_with(letter);
        }
    }
    return result;
}

std::optional<size_t> TRegex::GroupNumber(std::string_view AName) const
{
    // The library reads the name up to a zero byte, which a view into the replacement does not
    // have, so it is copied into a string. The result is negative for an unknown name and for one
    // that several groups share.
    const int number = pcre2_substring_number_from_name(FCompiled->Code.get(), BytesOf(std::string(AName)));
    return number < 0 ? std::nullopt : std::optional<size_t>(number);
}

namespace {

/// Assertions that match no character, so the characters around them still follow each other in every match.
bool IsZeroWidthEscape(char ALetter)
{
    return ALetter == 'b' || ALetter == 'B' || ALetter == 'A' || ALetter == 'G';
}

size_t Utf8SequenceLength(char ALead)
{
    // `char` may be signed, and a lead byte would then be negative and count as length 1. As
    // unsigned, 0xC3 gives 2. A stray continuation byte counts as one character.
    const auto lead = static_cast<unsigned char>(ALead);
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

/// The end of a character class that starts at AStart, or npos. A "]" right after "[" or "[^" belongs to the class.
size_t ClassEnd(std::string_view APattern, size_t AStart)
{
    // In "[^]a]" the two steps below move past "^" and the first "]", and the loop then returns 4,
    // the index of the last one.
    size_t i = AStart + 1;
    i += i < APattern.size() && APattern[i] == '^';
    i += i < APattern.size() && APattern[i] == ']';
    for (; i < APattern.size(); ++i) {
        if (APattern[i] == ']')
            return i;
        if (APattern[i] == '\\') {
            ++i;
        } else if (APattern.substr(i).starts_with("[:")) {
            // A named class such as [:alpha:] ends with the two characters ":]".
            const size_t end = APattern.find(":]", i + 2);
            // The caller takes npos to mean that an alternative is possible, which costs the
            // prefix but cannot make it wrong.
            if (end == APattern.npos)
                return end;
            i = end + 1;
        }
    }
    return APattern.npos;
}

/// Whether the pattern may have an alternative outside every group, so that a match need not start with what its
/// first characters say. When the pattern reads in a way this does not follow, such as with free spacing, it may.
bool MayHaveOuterAlternative(std::string_view APattern)
{
    int depth = 0;
    for (size_t i = 0; i < APattern.size(); ++i) {
        const auto rest = APattern.substr(i);
        if (rest.starts_with("\\Q")) {
            i = APattern.find("\\E", i);
            // A quotation that is not closed runs to the end of the pattern, so a "|" in it is
            // plain text.
            if (i == APattern.npos)
                return false;
            ++i;
        } else if (rest.starts_with('\\')) {
            ++i;
        } else if (rest.starts_with('[')) {
            // Skipped as a whole, because "|" and parentheses are plain characters inside a class.
            if ((i = ClassEnd(APattern, i)) == APattern.npos)
                return true;
        } else if (rest.starts_with("(?#")) {
            if ((i = APattern.find(')', i)) == APattern.npos)
                return true;
        } else if (rest.starts_with("(?") && rest.substr(2, rest.find_first_of(":)") - 2).find('x') != rest.npos) {
            // Free spacing, as in "(?x)" or "(?ix:", changes how the rest reads. A group that
            // merely has an "x" before its first colon or closing parenthesis, such as "(?<x>a)",
            // ends up here too and just loses its prefix.
            return true;
        } else if (rest.starts_with('(')) {
            ++depth;
        } else if (rest.starts_with(')')) {
            --depth;
        } else if (rest.starts_with('|') && depth <= 0) {
            // "a|b" gets here, while in "(a|b)c" the depth is 1 and the reading goes on.
            return true;
        }
    }
    return false;
}

} // namespace

std::string LiteralPrefix(std::string_view APattern)
{
    if (MayHaveOuterAlternative(APattern))
        return {};
    std::string prefix;
    // Where the last character began, for a quantifier that makes it optional.
    size_t lastStart = 0;
    for (size_t i = 0; i < APattern.size();) {
        const char letter = APattern[i];
        if (letter == '*' || letter == '?' || letter == '{') {
            // The last character may occur zero times, so it goes: "ab*c" leaves "a". A "{" is
            // treated alike without reading its numbers, so "ab{2}" also gives "a"; a prefix that
            // is too short is still true.
            prefix.resize(lastStart);
            break;
        }
        // At least one occurrence is certain, so the character stays, but what follows it is not:
        // "ab+c" gives "ab".
        if (letter == '+')
            break;
        if (letter == '^') {
            ++i;
            continue;
        }
        if (letter == '\\') {
            if (i + 1 == APattern.size())
                break;
            const char escaped = APattern[i + 1];
            if (IsZeroWidthEscape(escaped)) {
                i += 2;
                continue;
            }
            // An escaped letter or digit can stand for a class, a group or a code, as "\d" and
            // "\1" do, while escaped punctuation is the character itself.
            if (IsAsciiDigit(escaped) || IsAsciiLetter(escaped))
                break;
            lastStart = prefix.size();
            prefix += escaped;
            i += 2;
            continue;
        }
        // "|" need not be listed: reading stops at the first parenthesis, so one met here would
        // lie outside every group, and that was ruled out at the start.
        if (Contains("$.[]()", {&letter, 1}))
            break;
        // Taken as a whole character, so that a quantifier after it removes all its bytes and not
        // just the last. The minimum covers a sequence cut off by the end of the pattern.
        const size_t length = std::min(Utf8SequenceLength(letter), APattern.size() - i);
        lastStart = prefix.size();
        prefix.append(APattern.substr(i, length));
        i += length;
    }
    return prefix;
}

} // namespace Kelm
