/*
 * Splits Pascal source into tokens once, in the constructor, and answers questions about its
 * header, parts, clauses and routines from them. FTokens keeps comments and directives, FCode
 * leaves them out; the marks of the parts, such as FImplementation, are indices into FCode, while
 * results are spans of offsets into FText. ClauseAt reads a clause from FCode and goes back to
 * FTokens for form comments and conditionals. WalkDeclarations finds the end of the declarations
 * for the constructor and collects the routines for Routines, on which FindMethod builds.
 */
#include "platform/pascal/UnitScanner.h"

#include "platform/pascal/CodeTokens.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm::Pascal {

using namespace Detail;

namespace {

// The literal 'It''s' gives It's. One without its closing quote loses only the opening one, and a
// token that does not start with a quote gives an empty string.
std::string StringValue(std::string_view AToken)
{
    if (AToken.size() < 2 || AToken.front() != '\'')
        return {};
    const auto inside = AToken.substr(1, AToken.back() == '\'' ? AToken.size() - 2 : AToken.size() - 1);
    return ReplaceAll(inside, "''", "'");
}

TSourceKind SourceKindOf(TCode ACode)
{
    if (Is(ACode, 0, "unit"))
        return TSourceKind::skUnit;
    if (Is(ACode, 0, "program"))
        return TSourceKind::skProgram;
    if (Is(ACode, 0, "library"))
        return TSourceKind::skLibrary;
    if (Is(ACode, 0, "package"))
        return TSourceKind::skPackage;
    return TSourceKind::skUnknown;
}

/// Words at which a clause that lacks its `;` ends.
bool EndsClause(TCode ACode, std::size_t AIndex)
{
    // The word "in" is a keyword too, but stands inside an entry, as in "B in 'B.pas'".
    return ACode[AIndex].Kind == TTokenKind::tkKeyword && !Is(ACode, AIndex, "in");
}

} // namespace

const TClauseEntry* TClause::Find(std::string_view AName) const
{
    const auto found = std::ranges::find_if(Entries, [&](const auto& AEntry) { return SameText(AEntry.Name, AName); });
    return found == Entries.end() ? nullptr : &*found;
}

TConditional ConditionalOf(std::string_view ADirective)
{
    const auto start = ADirective.starts_with("(*") ? 3 : 2;
    if (ADirective.size() <= static_cast<std::size_t>(start))
        return TConditional::cdNone;
    auto name = ADirective.substr(start);
    name = name.substr(0, std::ranges::find_if(name, [](char AChar) { return !IsAsciiLetter(AChar); }) - name.begin());
    if (MatchText(name, {"ENDIF", "IFEND"}))
        return TConditional::cdClose;
    if (MatchText(name, {"ELSE", "ELSEIF"}))
        return TConditional::cdBranch;
    if (MatchText(name, {"IF", "IFDEF", "IFNDEF", "IFOPT"}))
        return TConditional::cdOpen;
    return TConditional::cdNone;
}

std::optional<TSpan> TClause::ConditionalIn(std::size_t ABegin, std::size_t AEnd) const
{
    for (const auto& directive : Conditionals)
        if (directive.Begin >= ABegin && directive.End <= AEnd)
            return directive;
    return std::nullopt;
}

TUnitScanner::TUnitScanner(std::string_view AText) : FText(AText)
{
    // Units are usually saved with a byte-order mark, which is no part of the code.
    const std::size_t start = AText.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    auto state = TLexState::lsCode;
    FTokens = ScanPascal(AText.substr(start), state);
    // The scan began behind the mark, but offsets count from the start of FText, so a "unit" right
    // behind the mark is at 3, not 0.
    for (auto& token : FTokens)
        token.Offset += start;
    std::ranges::copy_if(FTokens, std::back_inserter(FCode), [](const TToken& AToken) {
        return AToken.Kind != TTokenKind::tkComment && AToken.Kind != TTokenKind::tkDirective;
    });
    const TCode code(FCode);

    FHeader.Kind = SourceKindOf(code);
    if (FHeader.Kind != TSourceKind::skUnknown) {
        // 0 can stand for a missing name, because token 0 is the word that gives the kind.
        const auto nameLast = IsName(code, 1) ? DottedNameEnd(code, 1) : 0;
        FHeader.Name = nameLast > 0 ? JoinedText(code, 1, nameLast) : std::string();
        const auto semicolon = FindSemicolon(code, 1);
        FHeader.Span = {code[0].Offset, semicolon < code.size() ? code[semicolon].Offset + 1 : AText.size()};
        FDeclarationsStart = semicolon + 1;
    }

    auto declarations = FDeclarationsStart;
    if (FHeader.Kind == TSourceKind::skUnit) {
        // Only the first "interface" opens the part; later ones, as in "IFoo = interface", declare
        // types.
        for (auto index = FDeclarationsStart; index < code.size(); ++index)
            if (!FInterface && Is(code, index, "interface"))
                FInterface = index;
            else if (Is(code, index, "implementation")) {
                FImplementation = index;
                break;
            }
        if (!FImplementation)
            return;
        declarations = *FImplementation + 1;
    }

    std::vector<TRoutineImplementation> ignored;
    const auto stop = WalkDeclarations(declarations, ignored);
    if (stop >= code.size())
        return;
    if (!Is(code, stop, "end")) {
        FInitialization = stop;
        // The "end" of a main block may be the final one, so the index stays on it for the loop to
        // test; blocks met after that are skipped whole.
        auto index = Is(code, stop, "begin") ? SkipStatementBlock(code, stop) : stop + 1;
        while (index < code.size() && !(Is(code, index, "end") && Is(code, index + 1, ".")))
            index =
                IsAnyOf(code, index, {"begin", "try", "case", "asm"}) ? SkipStatementBlock(code, index) + 1 : index + 1;
        if (index < code.size())
            FFinalEnd = index;
    } else {
        FFinalEnd = stop;
    }
}

// Returns the index of the token that ends the declarations, or one not below the token count if
// none does. A "begin" met here opens the main block, because ScanRoutine has already taken those
// of routines.
std::size_t TUnitScanner::WalkDeclarations(std::size_t AFrom, std::vector<TRoutineImplementation>& ARoutines) const
{
    const TCode code(FCode);
    auto index = AFrom;
    while (index < code.size()) {
        if (IsAnyOf(code, index, {"initialization", "finalization", "begin"}) ||
            (Is(code, index, "end") && Is(code, index + 1, ".")))
            return index;
        if (StartsRoutine(code, index)) {
            const auto routine = ScanRoutine(code, index);
            // Routines without a block are stepped over but not listed, so RoutineOf can rely on
            // the block's bounds.
            if (routine.HasBlock)
                ARoutines.push_back(RoutineOf(routine));
            index = routine.Last + 1;
        } else if (OpensTypeBody(code, index)) {
            // Method headings in a class body would otherwise be taken for routines.
            index = SkipTypeBody(code, index) + 1;
        } else {
            ++index;
        }
    }
    return index;
}

TRoutineImplementation TUnitScanner::RoutineOf(const TRoutineTokens& ATokens) const
{
    const TCode code(FCode);
    // The loop below stops before the last dot: "TOuter.TInner.Put" has tokens 0 to 4, index 3
    // fails 3 + 2 <= 4, and ClassName is TOuter.TInner. A plain routine leaves it empty.
    TRoutineImplementation routine;
    routine.Name = std::string(code[ATokens.NameLast].Text);
    // `TBox<T>.Put` is a method of TBox.
    for (auto index = ATokens.NameFirst; index + 2 <= ATokens.NameLast;)
        if (Is(code, index, "<"))
            index = SkipBracketed(code, index);
        else
            routine.ClassName += code[index++].Text;
    routine.NameSpan = SpanOf(ATokens.NameLast, ATokens.NameLast);
    routine.Span = SpanOf(ATokens.First, ATokens.Last);
    routine.Heading = SpanOf(ATokens.First, ATokens.HeadingLast);
    routine.Block = SpanOf(ATokens.BlockBegin, ATokens.BlockEnd);
    return routine;
}

TSpan TUnitScanner::SpanOf(std::size_t AFirst, std::size_t ALast) const
{
    // A first token past the end gives an empty span at the end of the text; a last token past it
    // is cut back to the final one.
    if (AFirst >= FCode.size())
        return {FText.size(), FText.size()};
    const auto& last = FCode[std::min(ALast, FCode.size() - 1)];
    return {FCode[AFirst].Offset, last.Offset + last.Text.size()};
}

// Gives nothing unless the keyword stands exactly at AToken. In "uses A, B in 'B.pas' {Form1};"
// the second entry has the name B, the file B.pas and the form comment Form1, and its span runs
// from behind the comma to the semicolon.
std::optional<TClause> TUnitScanner::ClauseAt(std::size_t AToken, std::string_view AKeyword) const
{
    const TCode code(FCode);
    if (!Is(code, AToken, AKeyword))
        return std::nullopt;
    TClause clause;
    clause.Keyword = SpanOf(AToken, AToken);
    auto entryBegin = clause.Keyword.End;
    for (auto index = AToken + 1;;) {
        // Each branch of a conditional may name its own unit between the same two separators, as in
        // `{$IFDEF X} A {$ELSE} B {$ENDIF};`: entries that share their span.
        std::vector<std::pair<TClauseEntry, std::size_t>> named;
        auto behind = index;
        // A further name counts only with a conditional in front of it; in "A B", where the comma
        // is missing, B is passed over by the loop below.
        while (IsName(code, behind) && (named.empty() || HasConditionalIn(named.back().second, code[behind].Offset))) {
            TClauseEntry entry;
            const auto last = DottedNameEnd(code, behind);
            entry.Name = JoinedText(code, behind, last);
            entry.NameSpan = SpanOf(behind, last);
            behind = last + 1;
            auto filePart = entry.NameSpan.End;
            if (Is(code, behind, "in") && behind + 1 < code.size() && code[behind + 1].Kind == TTokenKind::tkString) {
                entry.FileName = StringValue(code[behind + 1].Text);
                filePart = SpanOf(behind + 1, behind + 1).End;
                behind += 2;
            }
            named.emplace_back(std::move(entry), filePart);
        }
        while (behind < code.size() && !IsAnyOf(code, behind, {",", ";"}) && !EndsClause(code, behind))
            ++behind;
        const auto separator = behind < code.size() ? code[behind].Offset : FText.size();
        for (std::size_t at = 0; at < named.size(); ++at) {
            auto& [entry, filePart] = named[at];
            entry.Span = {entryBegin, separator};
            // A comment belongs to the name it follows, so the search ends where the next branch's
            // name begins.
            const auto ownEnd = at + 1 < named.size() ? named[at + 1].first.NameSpan.Begin : separator;
            entry.FormComment = FormCommentIn({filePart, ownEnd}, filePart);
            clause.Entries.push_back(std::move(entry));
        }
        if (Is(code, behind, ",")) {
            entryBegin = separator + 1;
            index = behind + 1;
            continue;
        }
        // An empty span marks a missing semicolon, which Contains tests by its length.
        // ReadConditionals needs both this and Keyword set.
        clause.Semicolon = Is(code, behind, ";") ? SpanOf(behind, behind) : TSpan{separator, separator};
        ReadConditionals(clause);
        return clause;
    }
}

bool TUnitScanner::HasConditionalIn(std::size_t ABegin, std::size_t AEnd) const
{
    const auto first = std::ranges::lower_bound(FTokens, ABegin, {}, &TToken::Offset);
    for (const auto& token : std::ranges::subrange(first, FTokens.end())) {
        if (token.Offset >= AEnd)
            break;
        if (token.Kind == TTokenKind::tkDirective && ConditionalOf(token.Text) != TConditional::cdNone)
            return true;
    }
    return false;
}

void TUnitScanner::ReadConditionals(TClause& AClause) const
{
    // The walk starts at the top of the text, as a conditional opened before the clause may still
    // be open at its end; only directives from the keyword on are listed. In "uses A {$IFDEF X},
    // B;" the directive is listed and becomes OpenAtEnd.
    std::vector<TSpan> open;
    for (const auto& token : FTokens) {
        if (token.Offset >= AClause.Semicolon.Begin)
            break;
        const auto kind = token.Kind == TTokenKind::tkDirective ? ConditionalOf(token.Text) : TConditional::cdNone;
        if (kind == TConditional::cdNone)
            continue;
        const TSpan span{token.Offset, token.Offset + token.Text.size()};
        if (token.Offset >= AClause.Keyword.Begin)
            AClause.Conditionals.push_back(span);
        if (kind == TConditional::cdOpen)
            open.push_back(span);
        else if (kind == TConditional::cdClose && !open.empty())
            open.pop_back();
    }
    if (!open.empty())
        AClause.OpenAtEnd = open.back();
}

std::string TUnitScanner::FormCommentIn(TSpan AEntry, std::size_t AAfter) const
{
    // The tokens stand in the order of the text; a clause of many entries would otherwise cost their square.
    const auto first = std::ranges::lower_bound(FTokens, AAfter, {}, &TToken::Offset);
    for (const auto& token : std::ranges::subrange(first, FTokens.end())) {
        if (token.Offset >= AEntry.End)
            break;
        // Only comments in braces count: "{Form1: TForm}" gives "Form1: TForm", and the first one
        // wins.
        if (token.Kind == TTokenKind::tkComment && token.Text.starts_with('{'))
            return Trim(
                token.Text.substr(1, token.Text.ends_with('}') ? token.Text.size() - 2 : token.Text.size() - 1));
    }
    return {};
}

std::optional<TClause> TUnitScanner::InterfaceUses() const
{
    if (FHeader.Kind == TSourceKind::skUnit)
        return FInterface ? ClauseAt(*FInterface + 1, "uses") : std::nullopt;
    if (FHeader.Kind == TSourceKind::skPackage)
        return std::nullopt;
    return ClauseAt(FDeclarationsStart, "uses");
}

std::optional<TClause> TUnitScanner::ImplementationUses() const
{
    return FImplementation ? ClauseAt(*FImplementation + 1, "uses") : std::nullopt;
}

std::optional<TClause> TUnitScanner::Requires() const
{
    if (FHeader.Kind != TSourceKind::skPackage)
        return std::nullopt;
    return ClauseAt(FDeclarationsStart, "requires");
}

std::optional<TClause> TUnitScanner::Contains() const
{
    if (FHeader.Kind != TSourceKind::skPackage)
        return std::nullopt;
    // The clause holds offsets, not token indices, so its semicolon has to be looked up again. If
    // that is missing, only the token behind the header is tried.
    if (auto required = Requires())
        for (std::size_t index = FDeclarationsStart; index < FCode.size(); ++index)
            if (FCode[index].Offset == required->Semicolon.Begin && required->Semicolon.Length() > 0)
                return ClauseAt(index + 1, "contains");
    return ClauseAt(FDeclarationsStart, "contains");
}

std::optional<TSpan> TUnitScanner::InterfaceKeyword() const
{
    return FInterface ? std::optional(SpanOf(*FInterface, *FInterface)) : std::nullopt;
}

std::optional<TSpan> TUnitScanner::ImplementationKeyword() const
{
    return FImplementation ? std::optional(SpanOf(*FImplementation, *FImplementation)) : std::nullopt;
}

// The span covers one word only, which may be "initialization", "finalization" or the "begin" of
// the main block.
std::optional<TSpan> TUnitScanner::InitializationPart() const
{
    return FInitialization ? std::optional(SpanOf(*FInitialization, *FInitialization)) : std::nullopt;
}

std::optional<TSpan> TUnitScanner::FinalEnd() const
{
    return FFinalEnd ? std::optional(SpanOf(*FFinalEnd, *FFinalEnd)) : std::nullopt;
}

std::size_t TUnitScanner::RoutineInsertPoint() const
{
    if (auto part = InitializationPart())
        return part->Begin;
    if (auto end = FinalEnd())
        return end->Begin;
    return FText.size();
}

// Walks the source anew on every call, so a caller that needs the list repeatedly should keep it.
std::vector<TRoutineImplementation> TUnitScanner::Routines() const
{
    std::vector<TRoutineImplementation> routines;
    if (FHeader.Kind == TSourceKind::skUnit && !FImplementation)
        return routines;
    WalkDeclarations(FImplementation ? *FImplementation + 1 : FDeclarationsStart, routines);
    return routines;
}

// Gives the first match in the text, also among overloads; an empty AClass finds a routine outside
// a class. The result is a copy, as the list ends with the call.
std::optional<TRoutineImplementation> TUnitScanner::FindMethod(std::string_view AClass, std::string_view AMethod) const
{
    for (auto& routine : Routines())
        if (SameText(routine.ClassName, AClass) && SameText(routine.Name, AMethod))
            return routine;
    return std::nullopt;
}

} // namespace Kelm::Pascal
