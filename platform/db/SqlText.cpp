/*
 * Blanks the comments and quoted parts of an SQL text, then reads words and semicolons from what
 * is left. TBlanker walks the text once: at each position it asks for a comment, then for a quoted
 * construct, and otherwise steps over code, while overwriting a copy of equal length. The word
 * functions below know nothing of quotes or comments, so they need text that has been through
 * BlankSql first; otherwise a ";" or a keyword inside a string would count.
 */
#include "platform/db/SqlText.h"

namespace Kelm {

namespace {

constexpr size_t None = std::string_view::npos;

bool IsNameChar(char AChar)
{
    // Bytes from 0x80 up belong to non-ASCII letters in UTF-8. The cast is needed because a signed
    // char would make them negative.
    return IsSqlWordChar(AChar) || static_cast<unsigned char>(AChar) >= 0x80;
}

/// Each routine named ...End gives the offset after the construct that starts at FAt, or 0 if none does.
/// An unterminated one runs to the end of the text.
class TBlanker
{
public:
    // The result starts as a full copy, so code needs no copying and offsets match from the start.
    // The reading is kept by reference and must outlive the blanker.
    TBlanker(std::string_view ASql, const TSqlReading& AReading) : FSql(ASql), FReading(AReading), FResult(ASql) {}

    std::string Run()
    {
        // Quotes must be tried before code, or SkipCode would swallow the "E" of E'...' as a name.
        // Each branch moves FAt forward, so the loop ends.
        while (FAt < FSql.size()) {
            if (const size_t end = CommentEnd())
                Fill(end, ' ');
            else if (const size_t end = QuotedEnd())
                Fill(end, FReading.QuoteFill);
            else
                SkipCode();
        }
        return std::move(FResult);
    }

private:
    bool Has(TSqlDialectFlag AFlag) const { return FReading.Dialect & AFlag; }
    // Reading past the end gives NUL, which lets the look-aheads do without bounds checks.
    char At(size_t AOffset) const { return AOffset < FSql.size() ? FSql[AOffset] : '\0'; }
    bool PairAt(size_t AOffset, const char* APair) const
    {
        return At(AOffset) == APair[0] && At(AOffset + 1) == APair[1];
    }

    size_t After(std::string_view ACloser, size_t AFrom) const
    {
        const size_t found = FSql.find(ACloser, AFrom);
        return found == None ? FSql.size() : found + ACloser.size();
    }

    void Fill(size_t AEnd, char AFill)
    {
        for (; FAt < AEnd; ++FAt)
            if (FSql[FAt] != '\r' && FSql[FAt] != '\n')
                FResult[FAt] = AFill;
    }

    /// A name goes as a whole, since the "$", "E" or "q" inside it opens nothing.
    void SkipCode()
    {
        const char first = FSql[FAt++];
        if (IsNameChar(first) && !IsAsciiDigit(first))
            while (IsNameChar(At(FAt)) || At(FAt) == '$')
                ++FAt;
    }

    size_t CommentEnd()
    {
        if (FInCodeComment && PairAt(FAt, "*/")) {
            FInCodeComment = false;
            return FAt + 2;
        }
        if (PairAt(FAt, "/*")) {
            const std::string_view marker = CommentMarker();
            if (marker.empty() || !FReading.IsCode || !FReading.IsCode(marker))
                return BlockCommentEnd();
            FInCodeComment = true;
            return FAt + 2 + marker.size();
        }
        // Without sdDashComment a blank must follow, so "5--3" stays an expression. The line break
        // is not part of the comment.
        if ((At(FAt) == '#' && Has(sdHashComment)) ||
            (PairAt(FAt, "--") && (Has(sdDashComment) || IsBlank(At(FAt + 2)))))
            return std::min(FSql.find_first_of(Has(sdCommentToLineFeed) ? "\n" : "\r\n", FAt), FSql.size());
        return 0;
    }

    std::string_view CommentMarker() const
    {
        const size_t start = FAt + 2;
        size_t end = start + (PairAt(start, "M!") ? 2 : At(start) == '!' || At(start) == '+');
        while (end > start && IsAsciiDigit(At(end)))
            ++end;
        return FSql.substr(start, end - start);
    }

    size_t BlockCommentEnd() const
    {
        size_t at = FAt + 2;
        for (size_t depth = 1; depth > 0 && at < FSql.size(); ++at) {
            if (PairAt(at, "*/"))
                --depth, ++at;
            else if (Has(sdNestedComment) && PairAt(at, "/*"))
                ++depth, ++at;
        }
        return at;
    }

    size_t QuotedEnd() const
    {
        switch (const char first = At(FAt)) {
        case '\'':
        case '"':
            return DoublingQuoteEnd(FAt + 1, first, Has(sdBackslashEscape));
        case '`':
            return DoublingQuoteEnd(FAt + 1, first, false);
        case '[':
            // Asked first, because a dialect with the escape also has sdBracketName, whose search
            // would stop at the first "]" of "[a]]b]".
            if (Has(sdBracketEscape))
                return DoublingQuoteEnd(FAt + 1, ']', false);
            return Has(sdBracketName) ? After("]", FAt) : 0;
        case '$':
            return Has(sdDollarQuote) ? DollarQuoteEnd() : 0;
        case 'E':
        case 'e':
            return Has(sdDollarQuote) && At(FAt + 1) == '\'' ? DoublingQuoteEnd(FAt + 2, '\'', true) : 0;
        case 'Q':
        case 'q':
            return Has(sdDelimitedQuote) && At(FAt + 1) == '\'' ? DelimitedQuoteEnd() : 0;
        default:
            return 0;
        }
    }

    size_t DoublingQuoteEnd(size_t AFrom, char AQuote, bool ABackslashEscapes) const
    {
        for (size_t at = AFrom; at < FSql.size(); ++at) {
            if (FSql[at] == AQuote && At(at + 1) != AQuote)
                return at + 1;
            // Skips the second of a pair: in 'a''b' the quote at offset 2 is followed by another,
            // so the text ends only after offset 5.
            if (FSql[at] == AQuote || (ABackslashEscapes && FSql[at] == '\\'))
                ++at;
        }
        return FSql.size();
    }

    size_t DollarQuoteEnd() const
    {
        size_t end = FAt + 1;
        // "$1" is a parameter, not a tag.
        if (IsAsciiDigit(At(end)))
            return 0;
        while (IsNameChar(At(end)))
            ++end;
        // The closer is the opening tag itself, both dollars included; "$$" is the empty tag.
        return At(end) == '$' ? After(FSql.substr(FAt, end + 1 - FAt), end + 1) : 0;
    }

    size_t DelimitedQuoteEnd() const
    {
        constexpr std::string_view openers = "([{<";
        const char opener = At(FAt + 2);
        const size_t bracket = openers.find(opener);
        // A bracket closes with its partner at the same index, other characters with themselves:
        // q'{it's}' ends at "}'", q'!a!' at "!'".
        return After(std::string{bracket == None ? opener : ")]}>"[bracket], '\''}, FAt + 3);
    }

    const std::string_view FSql;
    const TSqlReading& FReading;
    std::string FResult;
    size_t FAt = 0;
    bool FInCodeComment = false;
};

} // namespace

std::string BlankSql(std::string_view ASql, const TSqlReading& AReading)
{
    return TBlanker(ASql, AReading).Run();
}

std::string NextWord(std::string_view ABlanked, size_t& APosition)
{
    // Digits and punctuation before a word are passed over, so "12 SELECT" gives "SELECT". An
    // empty result therefore means that no word is left.
    while (APosition < ABlanked.size() && !IsSqlWordStart(ABlanked[APosition]))
        ++APosition;
    std::string word;
    while (APosition < ABlanked.size() && IsSqlWordChar(ABlanked[APosition]))
        word += UpperCase(ABlanked[APosition++]);
    return word;
}

TStringArray LeadingWords(std::string_view ABlanked, size_t ACount)
{
    const std::string_view statement = ABlanked.substr(0, ABlanked.find(';'));
    TStringArray words;
    for (size_t at = 0; words.size() < ACount;) {
        auto word = NextWord(statement, at);
        if (word.empty())
            break;
        words.push_back(std::move(word));
    }
    return words;
}

std::string FirstWord(std::string_view ABlanked)
{
    return Join(LeadingWords(ABlanked, 1), "");
}

bool HasTextAfterSemicolon(std::string_view ABlanked)
{
    const size_t semicolon = ABlanked.find(';');
    // A second ";" counts as text, a blanked comment does not. A quoted text counts only if its
    // fill is not blank.
    return semicolon != None && !TrimView(ABlanked.substr(semicolon + 1)).empty();
}

} // namespace Kelm
