#include "mcp/tools/project/files/Kelm.MCP.Project.UsesClause.h"

#include "platform/pascal/Lexer.h"
#include "platform/pascal/SourceLines.h"
#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TextEdits.h"

#include <algorithm>

namespace Kelm::Mcp {

namespace {

using Pascal::TTokenKind;

bool IsLineBreak(char AByte)
{
    return AByte == '\r' || AByte == '\n';
}

size_t BodyStart(std::string_view AText)
{
    return Utf8BomLength(AText);
}

/// The tokens of the text, with offsets into all of it.
std::vector<Pascal::TToken> TokensOf(std::string_view AText, size_t AFrom = 0, size_t ATo = std::string_view::npos)
{
    auto state = Pascal::TLexState::lsCode;
    auto tokens = Pascal::ScanPascal(AText.substr(AFrom, ATo == std::string_view::npos ? ATo : ATo - AFrom), state);
    for (auto& token : tokens)
        token.Offset += AFrom;
    return tokens;
}

struct TEntryPlace
{
    size_t Begin;
    size_t End;
    size_t Name;
    size_t NameEnd;
};

/// The clause: its keyword, its entries' spans from the separator before to the separator behind, and its ";".
struct TClauseLayout
{
    size_t Keyword = 0;
    size_t KeywordEnd = 0;
    size_t Semicolon = 0;
    std::vector<TEntryPlace> Entries;
    std::vector<std::string> Names;
    Pascal::TClause Scanned;
    size_t Base = 0;

    /// The text of the first conditional directive inside [ABegin, AEnd), with offsets into the whole text.
    std::optional<std::string> ConditionalIn(std::string_view AText, size_t ABegin, size_t AEnd) const
    {
        const auto found = Scanned.ConditionalIn(ABegin - Base, AEnd - Base);
        return found ? std::optional(std::string(AText.substr(found->Begin + Base, found->Length()))) : std::nullopt;
    }

    /// Another branch of a conditional names its unit between the same separators: neither can go alone.
    bool SharesSpan(size_t AIndex) const
    {
        const auto begin = Entries[AIndex].Begin;
        return (AIndex > 0 && Entries[AIndex - 1].Begin == begin) ||
               (AIndex + 1 < Entries.size() && Entries[AIndex + 1].Begin == begin);
    }

    std::optional<size_t> Find(std::string_view AUnitName) const
    {
        const auto found = std::ranges::find_if(Names, [&](const auto& AName) { return SameText(AName, AUnitName); });
        return found == Names.end() ? std::nullopt : std::optional(static_cast<size_t>(found - Names.begin()));
    }
};

std::optional<TClauseLayout> ScanClause(std::string_view AText, bool AIsDpk)
{
    const auto base = BodyStart(AText);
    const Pascal::TUnitScanner scanner(AText.substr(base));
    const auto clause = AIsDpk ? scanner.Contains() : scanner.InterfaceUses();
    if (!clause || clause->Semicolon.Length() == 0)
        return std::nullopt;
    TClauseLayout scanned{base + clause->Keyword.Begin, base + clause->Keyword.End, base + clause->Semicolon.Begin};
    for (const auto& entry : clause->Entries) {
        scanned.Entries.push_back(
            {base + entry.Span.Begin, base + entry.Span.End, base + entry.NameSpan.Begin, base + entry.NameSpan.End});
        scanned.Names.push_back(entry.Name);
    }
    scanned.Scanned = std::move(*clause);
    scanned.Base = base;
    return scanned;
}

/// Behind the ";": its inline blanks and a line comment, up to the line break or the end.
size_t SkipBlanksAndLineComment(std::string_view AText, size_t AFrom)
{
    while (AFrom < AText.size() && IsInlineBlank(AText[AFrom]))
        ++AFrom;
    if (AText.substr(AFrom).starts_with("//"))
        AFrom = std::min(AText.find_first_of("\r\n", AFrom), AText.size());
    return AFrom;
}

bool EndsLine(std::string_view AText, size_t APosition)
{
    return APosition >= AText.size() || IsLineBreak(AText[APosition]);
}

/// Where the line ends when nothing but blanks and comments that close on it follow AFrom: what stands behind an
/// entry there is its own remark and goes with it. Nothing when code or a directive follows.
std::optional<size_t> RemarkEnd(std::string_view AText, size_t AFrom)
{
    const auto lineEnd = std::min(AText.find_first_of("\r\n", AFrom), AText.size());
    for (const auto& token : TokensOf(AText, AFrom)) {
        if (token.Offset >= lineEnd)
            break;
        if (token.Kind != TTokenKind::tkComment || token.Offset + token.Text.size() > lineEnd)
            return std::nullopt;
    }
    return lineEnd;
}

std::string NormalizeDirective(std::string_view AText)
{
    std::string normalized;
    for (const char byte : AText)
        if (!IsBlank(byte))
            normalized += UpperCase(byte);
    return normalized;
}

/// Where the entry's text ends: behind its name, its `in '...'` and a form comment on the same line.
size_t EntryTextEnd(std::string_view AText, const TEntryPlace& AEntry, bool& AHasFormComment)
{
    const auto tokens = TokensOf(AText, AEntry.NameEnd, AEntry.End);
    auto end = AEntry.NameEnd;
    size_t next = 0;
    if (tokens.size() >= 2 && SameText(tokens[0].Text, "in") && tokens[1].Kind == TTokenKind::tkString &&
        tokens[1].Text.size() >= 2 && tokens[1].Text.ends_with('\'')) {
        end = tokens[1].Offset + tokens[1].Text.size();
        next = 2;
    }
    AHasFormComment = false;
    if (next < tokens.size() && tokens[next].Kind == TTokenKind::tkComment && tokens[next].Text.starts_with('{') &&
        tokens[next].Text.ends_with('}') &&
        std::ranges::all_of(AText.substr(end, tokens[next].Offset - end), IsInlineBlank)) {
        end = tokens[next].Offset + tokens[next].Text.size();
        AHasFormComment = true;
    }
    return end;
}

size_t LineStartBefore(std::string_view AText, size_t APosition)
{
    const auto found = APosition == 0 ? std::string_view::npos : AText.rfind('\n', APosition - 1);
    return found == std::string_view::npos ? 0 : found + 1;
}

std::string RemoveLastEntryKeepingComments(std::string_view AText, size_t AComma, size_t AName, size_t ASemicolon)
{
    const auto rest = RemarkEnd(AText, ASemicolon + 1).value_or(ASemicolon + 1);
    auto cut = AName;
    if (EndsLine(AText, rest)) {
        while (cut > AComma + 1 && IsInlineBlank(AText[cut - 1]))
            --cut;
        if (cut > 0 && AText[cut - 1] == '\n')
            --cut;
        if (cut > 0 && AText[cut - 1] == '\r')
            --cut;
    }
    return std::string(AText.substr(0, AComma)) + ";" + std::string(AText.substr(AComma + 1, cut - AComma - 1)) +
           std::string(AText.substr(rest));
}

bool StartsLine(std::string_view AText, size_t APosition)
{
    const auto lineStart = LineStartBefore(AText, APosition);
    return lineStart > 0 && std::ranges::all_of(AText.substr(lineStart, APosition - lineStart), IsInlineBlank);
}

/// The last entry goes with the comma in front of it, and with the remark behind the ";" where it had its line to
/// itself.
std::string WithoutLastEntry(std::string_view AText, size_t AComma, size_t AName, size_t ASemicolon)
{
    const auto remark = StartsLine(AText, AName) ? RemarkEnd(AText, ASemicolon + 1) : std::nullopt;
    const auto rest = remark ? *remark : ASemicolon;
    return std::string(AText.substr(0, AComma)) + std::string(AText.substr(ASemicolon, rest > ASemicolon ? 1 : 0)) +
           std::string(AText.substr(rest));
}

std::string WithoutEntry(std::string_view AText, const TClauseLayout& AClause, size_t AIndex)
{
    const auto& entry = AClause.Entries[AIndex];
    if (AIndex + 1 == AClause.Entries.size()) {
        const auto comma = AClause.Entries[AIndex - 1].End;
        auto blank = comma + 1;
        while (blank < entry.Name && IsBlank(AText[blank]))
            ++blank;
        if (blank < entry.Name)
            return RemoveLastEntryKeepingComments(AText, comma, entry.Name, AClause.Semicolon);
        return WithoutLastEntry(AText, comma, entry.Name, AClause.Semicolon);
    }
    size_t from = entry.Name;
    size_t to = entry.End + 1;
    // An entry that has its line to itself takes the remark behind its comma along.
    if (const auto remark = StartsLine(AText, from) ? RemarkEnd(AText, to) : std::nullopt)
        to = *remark;
    while (to < AClause.Semicolon && IsInlineBlank(AText[to]))
        ++to;
    auto lineStart = from;
    while (lineStart > 0 && IsInlineBlank(AText[lineStart - 1]))
        --lineStart;
    if (lineStart > 1 && AText[lineStart - 1] == '\n' && to < AText.size() && IsLineBreak(AText[to])) {
        from = lineStart;
        if (AText[to] == '\r')
            ++to;
        if (to < AText.size() && AText[to] == '\n')
            ++to;
    }
    return std::string(AText.substr(0, from)) + std::string(AText.substr(to));
}

/// Only the name with its file and form comment, and the separator in front of it; every other byte stays. The
/// entry's line goes too where it held nothing else.
std::string WithoutEntryText(std::string_view AText, const TEntryPlace& AEntry, size_t AComma)
{
    bool hasForm = false;
    auto from = AEntry.Name;
    auto to = EntryTextEnd(AText, AEntry, hasForm);
    while (to < AText.size() && IsInlineBlank(AText[to]))
        ++to;
    const auto lineStart = LineStartBefore(AText, from);
    if (std::ranges::all_of(AText.substr(lineStart, from - lineStart), IsInlineBlank) && lineStart > AComma &&
        EndsLine(AText, to)) {
        from = lineStart;
        const auto lineEnd = AText.find('\n', to);
        to = lineEnd == std::string_view::npos ? AText.size() : lineEnd + 1;
    }
    return std::string(AText.substr(0, AComma)) + std::string(AText.substr(AComma + 1, from - AComma - 1)) +
           std::string(AText.substr(to));
}

/// The first directive inside [ABegin, AEnd) that no removal may take: a conditional, or any other, such as an
/// `{$I file}` whose text the clause compiles at its place.
std::optional<std::string> DirectiveIn(std::string_view AText, const TClauseLayout& AClause, size_t ABegin, size_t AEnd)
{
    if (auto conditional = AClause.ConditionalIn(AText, ABegin, AEnd))
        return conditional;
    for (const auto& token : TokensOf(AText, ABegin, AEnd))
        if (token.Kind == TTokenKind::tkDirective)
            return std::string(token.Text);
    return std::nullopt;
}

/// A conditional directive between the entry and a separator means that the two are compiled under different
/// conditions, and an included file may bring its own separators: the separator that goes with the entry is the one
/// that no directive divides from it, and no directive goes with the entry. The directive that stands in the way
/// when there is no such separator.
TClauseRemoval WithoutEntryKeepingDirectives(std::string_view AText, const TClauseLayout& AClause, size_t AIndex)
{
    const auto& entry = AClause.Entries[AIndex];
    if (AClause.SharesSpan(AIndex))
        return {.Outcome = roSharesConditional, .Directive = *AClause.ConditionalIn(AText, entry.Begin, entry.End)};
    const bool isLast = AIndex + 1 == AClause.Entries.size();
    // As far as the plain removal reaches: through the comma behind, or from the comma before through the ";".
    const auto reach = isLast ? DirectiveIn(AText, AClause, AClause.Entries[AIndex - 1].End, AClause.Semicolon + 1)
                              : DirectiveIn(AText, AClause, entry.Name, entry.End + 1);
    if (!reach)
        return {roRemoved, WithoutEntry(AText, AClause, AIndex)};
    if (AIndex > 0) {
        const auto comma = AClause.Entries[AIndex - 1].End;
        if (!DirectiveIn(AText, AClause, comma, entry.Name))
            return {roRemoved, WithoutEntryText(AText, entry, comma)};
    }
    return TClauseRemoval{.Outcome = roSharesConditional, .Directive = *reach};
}

} // namespace

std::optional<TClauseSpan> FindClauseSpan(std::string_view AText, bool AIsDpk)
{
    const auto clause = ScanClause(AText, AIsDpk);
    if (!clause)
        return std::nullopt;
    const auto behind = SkipBlanksAndLineComment(AText, clause->Semicolon + 1);
    return TClauseSpan{clause->Keyword, EndsLine(AText, behind) ? behind : clause->Semicolon + 1};
}

std::optional<TClauseSpans> FindClauseSpans(std::string_view A, std::string_view B, bool AIsDpk)
{
    const auto inA = FindClauseSpan(A, AIsDpk);
    const auto inB = FindClauseSpan(B, AIsDpk);
    if (!inA || !inB)
        return std::nullopt;
    return TClauseSpans{*inA, *inB};
}

std::optional<std::string> ReplaceClause(std::string_view A, std::string_view B, bool AIsDpk)
{
    const auto clauses = FindClauseSpans(A, B, AIsDpk);
    if (!clauses)
        return std::nullopt;
    const auto& [inA, inB] = *clauses;
    return std::string(A.substr(0, inA.Begin)) + std::string(inB.In(B)) + std::string(A.substr(inA.End));
}

TCodeAndComments SplitCodeAndComments(std::string_view AText)
{
    TCodeAndComments split;
    for (const auto& token : TokensOf(AText, BodyStart(AText))) {
        if (token.Kind == TTokenKind::tkDirective)
            split.Code += NormalizeDirective(token.Text);
        else if (token.Kind == TTokenKind::tkComment)
            split.Comments.emplace_back(token.Text);
        else if (token.Kind == TTokenKind::tkString)
            split.Code += token.Text;
        else
            split.Code += UpperCase(token.Text);
    }
    return split;
}

namespace {

std::string ComparedText(const Pascal::TToken& AToken)
{
    if (AToken.Kind == TTokenKind::tkDirective)
        return NormalizeDirective(AToken.Text);
    return AToken.Kind == TTokenKind::tkString ? std::string(AToken.Text) : UpperCase(AToken.Text);
}

std::vector<Pascal::TToken> CodeTokensOf(std::string_view AText)
{
    auto tokens = TokensOf(AText, BodyStart(AText));
    std::erase_if(tokens, [](const Pascal::TToken& AToken) { return AToken.Kind == TTokenKind::tkComment; });
    return tokens;
}

/// For each token of A, the index of its partner in B, in a longest common run of both.
std::vector<std::optional<size_t>> CommonTokens(const std::vector<Pascal::TToken>& A,
                                                const std::vector<Pascal::TToken>& B)
{
    std::vector<std::string> a, b;
    std::ranges::transform(A, std::back_inserter(a), ComparedText);
    std::ranges::transform(B, std::back_inserter(b), ComparedText);
    // Lengths of the common runs of the rests from (i, j) on.
    std::vector<std::vector<uint32_t>> rest(a.size() + 1, std::vector<uint32_t>(b.size() + 1));
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            rest[i][j] = a[i] == b[j] ? rest[i + 1][j + 1] + 1 : std::max(rest[i + 1][j], rest[i][j + 1]);
    std::vector<std::optional<size_t>> partners(a.size());
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] == b[j])
            partners[i++] = j++;
        else if (rest[i + 1][j] >= rest[i][j + 1])
            ++i;
        else
            ++j;
    }
    return partners;
}

} // namespace

std::optional<std::string> MergeDirectiveChanges(std::string_view AOld, std::string_view ANew)
{
    const auto oldTokens = CodeTokensOf(AOld);
    const auto newTokens = CodeTokensOf(ANew);
    const auto partners = CommonTokens(oldTokens, newTokens);
    std::vector<bool> kept(newTokens.size());
    TTextEdits edits;
    for (size_t i = 0; i < oldTokens.size(); ++i) {
        const auto& token = oldTokens[i];
        if (partners[i]) {
            kept[*partners[i]] = true;
            continue;
        }
        if (token.Kind != TTokenKind::tkDirective)
            return std::nullopt;
        const Pascal::TSpan span{token.Offset, token.Offset + token.Text.size()};
        const auto lines = Pascal::WholeLinesOf(AOld, span).value_or(span);
        edits.push_back({lines.Begin, lines.Length(), {}});
    }
    // Each directive that the IDE added goes in front of the code that follows it there.
    for (size_t j = 0; j < newTokens.size(); ++j) {
        if (kept[j])
            continue;
        const auto& token = newTokens[j];
        if (token.Kind != TTokenKind::tkDirective)
            return std::nullopt;
        size_t next = j;
        while (next < newTokens.size() && !kept[next])
            ++next;
        size_t at = AOld.size();
        if (next < newTokens.size())
            for (size_t i = 0; i < oldTokens.size(); ++i)
                if (partners[i] == next)
                    at = oldTokens[i].Offset;
        const auto lineStart = Pascal::LineStart(AOld, at);
        const bool startsLine = std::ranges::all_of(AOld.substr(lineStart, at - lineStart), IsInlineBlank);
        const auto text = std::string(token.Text);
        if (startsLine)
            edits.push_back({lineStart, 0, text + "\r\n"});
        else
            edits.push_back({at, 0, text + " "});
    }
    std::ranges::stable_sort(edits, {}, &TTextEdit::Offset);
    for (size_t e = 1; e < edits.size(); ++e)
        if (edits[e].Offset < edits[e - 1].End())
            return std::nullopt;
    return ApplyEdits(AOld, edits);
}

std::optional<TStringArray> ClauseUnits(std::string_view AText, bool AIsDpk)
{
    const auto clause = ScanClause(AText, AIsDpk);
    if (!clause)
        return std::nullopt;
    TStringArray units;
    for (const auto& entry : clause->Scanned.Entries)
        units.push_back(UpperCase(entry.FileName.empty() ? entry.Name : entry.Name + " IN '" + entry.FileName + "'"));
    return units;
}

std::string FindIdeEntryText(std::string_view AText, bool AIsDpk, std::string_view AUnitName)
{
    const auto clause = ScanClause(AText, AIsDpk);
    const auto index = clause ? clause->Find(AUnitName) : std::nullopt;
    if (!index)
        return {};
    const auto& entry = clause->Entries[*index];
    bool hasForm = false;
    return std::string(AText.substr(entry.Name, EntryTextEnd(AText, entry, hasForm) - entry.Name));
}

std::optional<std::string> InsertNewClause(std::string_view ABefore, std::string_view AAfter, bool AIsDpk)
{
    const auto clause = FindClauseSpan(AAfter, AIsDpk);
    if (!clause || FindClauseSpan(ABefore, AIsDpk))
        return std::nullopt;
    const auto tail = AAfter.substr(clause->End);
    const auto tailCode = SplitCodeAndComments(tail).Code;
    const auto headCode = SplitCodeAndComments(AAfter.substr(0, clause->Begin)).Code;
    // The last line start behind which the code is the tail's: the line where that code begins.
    for (size_t at = ABefore.size();; at = ABefore.rfind('\n', at - 2) + 1) {
        if (SplitCodeAndComments(ABefore.substr(at)).Code == tailCode &&
            SplitCodeAndComments(ABefore.substr(0, at)).Code == headCode) {
            const auto gap = tail.substr(0, tail.size() - TrimLeft(tail).size());
            return std::string(ABefore.substr(0, at)) + std::string(clause->In(AAfter)) + std::string(gap) +
                   std::string(ABefore.substr(at));
        }
        if (at < 2)
            return std::nullopt;
    }
}

std::optional<std::string> InsertClauseEntry(std::string_view ABefore, bool AIsDpk, std::string_view AEntry)
{
    const auto clause = ScanClause(ABefore, AIsDpk);
    if (!clause)
        return std::nullopt;
    const auto semicolon = clause->Semicolon;
    const auto lineStart = LineStartBefore(ABefore, semicolon);
    auto indentEnd = lineStart;
    while (indentEnd < semicolon && IsInlineBlank(ABefore[indentEnd]))
        ++indentEnd;
    const auto indent = ABefore.substr(lineStart, indentEnd - lineStart);
    const auto head = std::string(ABefore.substr(0, semicolon));
    const auto entry = std::string(AEntry);

    if (clause->Keyword >= lineStart)
        return head + ", " + entry + std::string(ABefore.substr(semicolon));
    const auto behind = SkipBlanksAndLineComment(ABefore, semicolon + 1);
    if (EndsLine(ABefore, behind))
        return head + "," + std::string(ABefore.substr(semicolon + 1, behind - semicolon - 1)) + "\r\n" +
               std::string(indent) + entry + ";" + std::string(ABefore.substr(behind));
    return head + ",\r\n" + std::string(indent) + entry + std::string(ABefore.substr(semicolon));
}

TClauseRemoval RemoveClauseEntry(std::string_view ABefore, bool AIsDpk, std::string_view AUnitName)
{
    const auto clause = ScanClause(ABefore, AIsDpk);
    if (!clause)
        return {roNotFound};
    if (clause->Entries.size() == 1)
        return {roOnlyEntry};
    const auto index = clause->Find(AUnitName);
    if (!index)
        return {roNotFound};
    return WithoutEntryKeepingDirectives(ABefore, *clause, *index);
}

std::optional<std::string> ConditionalAtClauseEnd(std::string_view AText, bool AIsDpk)
{
    const auto clause = ScanClause(AText, AIsDpk);
    if (!clause)
        return std::nullopt;
    const auto& open = clause->Scanned.OpenAtEnd;
    return open ? std::string(AText.substr(open->Begin + clause->Base, open->Length())) : std::string();
}

std::optional<std::string> RenameClauseEntry(std::string_view ABefore, bool AIsDpk, std::string_view AOldUnitName,
                                             std::string_view ANewEntry)
{
    const auto clause = ScanClause(ABefore, AIsDpk);
    const auto index = clause ? clause->Find(AOldUnitName) : std::nullopt;
    if (!index)
        return std::nullopt;
    const auto& entry = clause->Entries[*index];
    bool hasForm = false;
    const auto end = EntryTextEnd(ABefore, entry, hasForm);
    auto replacement = std::string(ANewEntry);
    if (hasForm && !Contains(replacement, "{")) {
        const auto form = ABefore.substr(0, end).substr(ABefore.rfind('{', end));
        replacement += " " + std::string(form);
    }
    return std::string(ABefore.substr(0, entry.Name)) + replacement + std::string(ABefore.substr(end));
}

} // namespace Kelm::Mcp
