/*
 * Edits the source of a program, library, package or unit as text. An editing function scans the
 * source it is given, finds the offsets of a clause, a run of tokens or a directive, and joins the
 * untouched parts around the new text. If the place is not found, it returns the source unchanged,
 * so calls can be chained without checks. No state is kept between calls: offsets hold for the
 * source they were scanned from, and the result of one edit has to be scanned again for the next.
 */
#include "workbench/projects/ProgramRewrite.h"

#include "platform/pascal/Lexer.h"
#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TextEdits.h"

#include <algorithm>
#include <span>

namespace Kelm::Workbench {

namespace {

using Pascal::TToken;
using enum Pascal::TTokenKind;

constexpr std::string_view Crlf = "\r\n";

// Lets searches step over comments and directives, so that a comment inside a statement does not
// hide it.
bool IsCode(const TToken& AToken)
{
    return AToken.Kind != tkComment && AToken.Kind != tkDirective;
}

struct TProgramClause
{
    // Its spans count from the start of the whole source, as TScannedSource::Clause has shifted
    // them.
    Pascal::TClause Clause;
    /// Behind the `;` of the program, library or package line.
    std::size_t HeaderEnd;
};

/// The tokens of a source, with offsets into the whole source, byte-order mark included.
class TScannedSource
{
public:
    // The source is held as a view, so the caller's text must outlive this object.
    explicit TScannedSource(std::string_view ASource) : FSource(ASource), FStart(Utf8BomLength(ASource))
    {
        auto state = Pascal::TLexState::lsCode;
        FTokens = Pascal::ScanPascal(ASource.substr(FStart), state);
        // The scan began behind the byte-order mark. With the three bytes of a UTF-8 mark, a token
        // found at 0 stands at 3 in the source.
        for (auto& token : FTokens)
            token.Offset += FStart;
    }

    /// The clause, with offsets into the whole source.
    std::optional<TProgramClause> Clause(bool AIsPackage) const
    {
        const Pascal::TUnitScanner scanner(FSource.substr(FStart));
        auto clause = AIsPackage ? scanner.Contains() : scanner.InterfaceUses();
        // A rewrite needs both ends: the header's, from which the head is written anew, and the
        // semicolon, behind which the rest is copied. A source that lacks either, such as one
        // being typed, counts as having no clause.
        if (!clause || clause->Semicolon.Length() == 0 || scanner.Header().Span.Length() == 0)
            return std::nullopt;
        const auto shift = [this](Pascal::TSpan& ASpan) {
            ASpan.Begin += FStart;
            ASpan.End += FStart;
        };
        shift(clause->Keyword);
        shift(clause->Semicolon);
        // The entries move as well, because ReadEntries compares their spans with token offsets.
        for (auto& entry : clause->Entries) {
            shift(entry.Span);
            shift(entry.NameSpan);
        }
        return TProgramClause{std::move(*clause), scanner.Header().Span.End + FStart};
    }

    std::string_view Source() const { return FSource; }
    const std::vector<TToken>& Tokens() const { return FTokens; }

    std::size_t LineStartOf(std::size_t AOffset) const
    {
        // The search starts one byte before the offset, so a line feed at the offset counts as the
        // end of its own line. In "ab\ncd" the offsets 3 and 4 both give 3, and 0 to 2 give 0.
        const auto found = FSource.rfind('\n', AOffset == 0 ? 0 : AOffset - 1);
        return AOffset == 0 || found == std::string_view::npos ? 0 : found + 1;
    }

    /// Behind the line's break.
    std::size_t NextLineStart(std::size_t AOffset) const
    {
        // A last line without a break ends with the source.
        const auto found = FSource.find('\n', AOffset);
        return found == std::string_view::npos ? FSource.size() : found + 1;
    }

private:
    std::string_view FSource;
    std::size_t FStart;
    std::vector<TToken> FTokens;
};

struct TReadClause
{
    std::vector<TClauseEntry> Entries;
    /// The line comment of the last entry.
    std::string LastComment;
};

TReadClause ReadEntries(const TScannedSource& AScan, const Pascal::TClause& AClause)
{
    TReadClause read;
    for (const auto& entry : AClause.Entries)
        read.Entries.push_back({entry.Name, entry.FileName, entry.FormComment});
    if (!AClause.Entries.empty()) {
        const auto& last = AClause.Entries.back().Span;
        // Of several // comments within the last entry the last one stays. Comments in braces are
        // not taken here; a form's name is already in the entry.
        for (const auto& token : AScan.Tokens())
            if (token.Offset >= last.Begin && token.Offset < last.End && token.Kind == tkComment &&
                token.Text.starts_with("//"))
                read.LastComment = token.Text;
    }
    return read;
}

/// The text between the header and the clause without its comments and blank lines.
std::string RewriteHead(const TScannedSource& AScan, std::size_t AFrom, std::size_t ATo)
{
    std::string kept;
    // Marks the end of the last comment skipped; the text from there to the next comment is
    // copied. Directives are tokens of another kind, so a {$R *.res} in the head survives.
    auto at = AFrom;
    for (const auto& token : AScan.Tokens())
        if (token.Kind == tkComment && token.Offset >= AFrom && token.Offset < ATo) {
            kept += AScan.Source().substr(at, token.Offset - at);
            at = token.Offset + token.Text.size();
        }
    kept += AScan.Source().substr(at, ATo - at);

    TStringArray lines;
    // Splitting at the line feed leaves the carriage return on each line, and TrimRight takes it
    // off. The indentation stays.
    for (const auto& line : Split(kept, '\n'))
        if (auto text = TrimRight(line); !Trim(text).empty())
            lines.push_back(std::move(text));
    // The first break ends the header line and the second makes a blank line. A head with just {$R
    // *.res} becomes blank line, directive, blank line; an empty head leaves the one blank line.
    return std::string(Crlf) + std::string(Crlf) + (lines.empty() ? "" : Join(lines, Crlf) + "\r\n\r\n");
}

// Entries A and B give the keyword on its own line, then "  A," and "  B;". Without entries the
// semicolon stands alone on the second line.
std::string WriteEntries(std::string_view AKeyword, const TReadClause& AClause)
{
    TStringArray lines;
    for (const auto& entry : AClause.Entries)
        lines.push_back("  " + entry.Text());
    auto text = std::string(AKeyword) + std::string(Crlf) + Join(lines, ",\r\n") + ";";
    // The comment must follow the semicolon, as a // in front would swallow it.
    if (!AClause.LastComment.empty())
        text += " " + AClause.LastComment;
    return text;
}

/// The index of the first token of a run like `Application . Run`, compared without regard to case; an empty word
/// stands for any one token.
std::size_t FindRun(const TScannedSource& AScan, std::initializer_list<std::string_view> ARun)
{
    const auto& tokens = AScan.Tokens();
    std::vector<const TToken*> code;
    // Runs parallel to the code tokens and leads from a match back to its place in the full token
    // list, which is what the callers index.
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (IsCode(tokens[i])) {
            code.push_back(&tokens[i]);
            indexes.push_back(i);
        }
    // Adding the length on the left keeps the test right for a source shorter than the run, where
    // a subtraction of unsigned sizes would wrap around.
    for (std::size_t i = 0; i + ARun.size() <= code.size(); ++i)
        if (std::ranges::equal(ARun, std::span(code).subspan(i, ARun.size()),
                               [](std::string_view AWord, const TToken* AToken) {
                                   return AWord.empty() || SameText(AWord, AToken->Text);
                               }))
            return indexes[i];
    // The token count stands for "not found"; callers compare against it before they index.
    return tokens.size();
}

// Cuts out the bytes from AFrom up to, but not including, ATo.
std::string WithoutLines(std::string_view ASource, std::size_t AFrom, std::size_t ATo)
{
    return std::string(ASource.substr(0, AFrom)) + std::string(ASource.substr(ATo));
}

} // namespace

std::string TClauseEntry::Text() const
{
    auto text = Name;
    // A quote in a Pascal string is written twice, so the path it's.pas becomes 'it''s.pas'.
    if (!Path.empty())
        text += " in '" + ReplaceAll(Path, "'", "''") + "'";
    if (!Form.empty())
        text += " {" + Form + "}";
    return text;
}

std::optional<std::vector<TClauseEntry>> ReadClause(std::string_view ASource, bool AIsPackage)
{
    const TScannedSource scan(ASource);
    const auto found = scan.Clause(AIsPackage);
    if (!found)
        return std::nullopt;
    return ReadEntries(scan, found->Clause).Entries;
}

std::string RewriteClause(std::string_view ASource, bool AIsPackage,
                          const std::function<void(std::vector<TClauseEntry>&)>& AChange)
{
    const TScannedSource scan(ASource);
    const auto found = scan.Clause(AIsPackage);
    if (!found)
        return std::string(ASource);
    auto read = ReadEntries(scan, found->Clause);
    // AChange may add, remove, reorder or edit entries. Even if it does nothing, the clause gets
    // the workbench's layout and loses its comments, which some callers want.
    AChange(read.Entries);

    const auto& [clause, headerEnd] = *found;
    // The keyword is copied from the source, so its spelling stays: USES is not turned into uses.
    const auto keyword = ASource.substr(clause.Keyword.Begin, clause.Keyword.Length());
    return std::string(ASource.substr(0, headerEnd)) + RewriteHead(scan, headerEnd, clause.Keyword.Begin) +
           WriteEntries(keyword, read) + std::string(ASource.substr(clause.Semicolon.End));
}

std::optional<TNamePlace> FindUnitName(std::string_view ASource)
{
    const auto start = Utf8BomLength(ASource);
    const Pascal::TUnitScanner scanner(ASource.substr(start));
    const auto& header = scanner.Header();
    if (header.Kind != Pascal::TSourceKind::skUnit || header.Name.empty())
        return std::nullopt;
    // The header runs from `unit` to the `;`; the name is what code lies between.
    const TScannedSource scan(ASource);
    // Grows from the first code token of the name to the last. In "unit A.B;" the header spans 0
    // to 9, and the tokens at 5, 6 and 7 give offset 5 and length 3.
    std::optional<TNamePlace> place;
    for (const auto& token : scan.Tokens()) {
        // The scanner counts from behind the byte-order mark and the tokens from the start of the
        // source, so the mark is taken off before the two are compared.
        const auto offset = token.Offset - start;
        // Leaves out the unit keyword, which stands at the header's start, and the semicolon,
        // which is its last byte.
        if (!IsCode(token) || offset <= header.Span.Begin || offset + 1 >= header.Span.End)
            continue;
        if (!place)
            place = TNamePlace{token.Offset, 0};
        place->Length = token.Offset + token.Text.size() - place->Offset;
    }
    return place;
}

std::string AddFormCreation(std::string_view ASource, const Pascal::TFormNames& AForm, bool AAsMainForm)
{
    const TScannedSource scan(ASource);
    // The first form that Application.CreateForm makes becomes the main form, hence the place in
    // front of it. For other forms the token count says "none", and the search goes on to
    // Application.Run.
    const auto firstForm = AAsMainForm ? FindRun(scan, {"Application", ".", "CreateForm"}) : scan.Tokens().size();
    const auto run = firstForm < scan.Tokens().size() ? firstForm : FindRun(scan, {"Application", ".", "Run"});
    if (run >= scan.Tokens().size())
        return std::string(ASource);
    const auto offset = scan.Tokens()[run].Offset;
    const auto lineStart = scan.LineStartOf(offset);
    // Whatever stands before the statement on its line is repeated, so the new line is indented
    // like the one it precedes.
    const auto indent = ASource.substr(lineStart, offset - lineStart);
    const auto line = std::string(indent) + "Application.CreateForm(" + AForm.Class + ", " + AForm.Variable + ");\r\n";
    return std::string(ASource.substr(0, lineStart)) + line + std::string(ASource.substr(lineStart));
}

std::string RemoveFormCreation(std::string_view ASource, std::string_view AFormName)
{
    const TScannedSource scan(ASource);
    // The form's class need not be its name with a T in front; the variable names the form.
    const auto creation = FindRun(scan, {"Application", ".", "CreateForm", "(", "", ",", AFormName, ")"});
    if (creation >= scan.Tokens().size())
        return std::string(ASource);
    const auto offset = scan.Tokens()[creation].Offset;
    // The whole line goes, its break included.
    return WithoutLines(ASource, scan.LineStartOf(offset), scan.NextLineStart(offset));
}

std::string RenameFormCreation(std::string_view ASource, const Pascal::TFormNames& AOld, const Pascal::TFormNames& ANew)
{
    const TScannedSource scan(ASource);
    const auto creation = FindRun(scan, {"Application", ".", "CreateForm", "(", AOld.Class, ",", AOld.Variable, ")"});
    std::vector<const TToken*> code;
    // Collects the seven code tokens from Application to the variable, so that the class is number
    // 4 and the variable number 6, counted from 0, even with comments between them. When nothing
    // was found the loop does not run and the source is returned as it is.
    for (auto i = creation; i < scan.Tokens().size() && code.size() < 7; ++i)
        if (IsCode(scan.Tokens()[i]))
            code.push_back(&scan.Tokens()[i]);
    if (code.size() < 7)
        return std::string(ASource);
    const auto renamed = [](const TToken& AToken, const std::string& AName) {
        return TTextEdit{AToken.Offset, AToken.Text.size(), AName};
    };
    // Both edits use offsets into the unchanged source, so they have to be applied together.
    return ApplyEdits(ASource, {renamed(*code[4], ANew.Class), renamed(*code[6], ANew.Variable)});
}

// Has to run before RewriteClause when a package gains its first unit, since that leaves a source
// without a clause alone. Without a final end there is no place for the clause, and nothing
// changes.
std::string WithContainsClause(std::string_view ASource)
{
    const auto start = Utf8BomLength(ASource);
    const Pascal::TUnitScanner scanner(ASource.substr(start));
    const auto end = scanner.FinalEnd();
    if (scanner.Contains() || !end)
        return std::string(ASource);
    const TScannedSource scan(ASource);
    // FinalEnd counts from behind the byte-order mark, hence the added start.
    const auto at = scan.LineStartOf(end->Begin + start);
    return std::string(ASource.substr(0, at)) + "contains\r\n;\r\n\r\n" + std::string(ASource.substr(at));
}

namespace {

std::string ResourceDirective(std::string_view AResFile, std::string_view AScript)
{
    return "{$R '" + std::string(AResFile) + "' '" + std::string(AScript) + "'}";
}

// The result points into the tokens of AScan and must not outlive it.
const TToken* FindResourceDirective(const TScannedSource& AScan, std::string_view AScript)
{
    // The quotes belong to the search text, so a.rc is not found in 'data.rc' or in 'sub\a.rc'.
    const auto quoted = "'" + LowerCase(AScript) + "'";
    const auto found = std::ranges::find_if(AScan.Tokens(), [&](const TToken& AToken) {
        return AToken.Kind == tkDirective && StartsWithText(AToken.Text, "{$R ") &&
               LowerCase(AToken.Text).find(quoted) != std::string::npos;
    });
    return found == AScan.Tokens().end() ? nullptr : &*found;
}

} // namespace

std::string AddResourceDirective(std::string_view ASource, bool AIsPackage, std::string_view AResFile,
                                 std::string_view AScript)
{
    const TScannedSource scan(ASource);
    const auto found = scan.Clause(AIsPackage);
    if (!found)
        return std::string(ASource);
    // The directive lands between the header and the clause, where RewriteHead keeps it when the
    // clause is written anew.
    const auto at = scan.LineStartOf(found->Clause.Keyword.Begin);
    return std::string(ASource.substr(0, at)) + ResourceDirective(AResFile, AScript) + std::string(Crlf) +
           std::string(ASource.substr(at));
}

std::string RemoveResourceDirective(std::string_view ASource, std::string_view AScript)
{
    const TScannedSource scan(ASource);
    const auto* token = FindResourceDirective(scan, AScript);
    if (!token)
        return std::string(ASource);
    const auto lineStart = scan.LineStartOf(token->Offset);
    const auto lineEnd = scan.NextLineStart(token->Offset);
    const auto rest = Trim(ASource.substr(lineStart, lineEnd - lineStart));
    // A directive alone on its line takes the line with it. With other text beside it, just the
    // directive is cut out and the rest of the line stays.
    if (rest == token->Text)
        return WithoutLines(ASource, lineStart, lineEnd);
    return WithoutLines(ASource, token->Offset, token->Offset + token->Text.size());
}

std::string RenameResourceDirective(std::string_view ASource, std::string_view AOldScript, std::string_view AResFile,
                                    std::string_view ANewScript)
{
    const TScannedSource scan(ASource);
    const auto* token = FindResourceDirective(scan, AOldScript);
    if (!token)
        return std::string(ASource);
    // The old directive is replaced as a whole, its .res included, but keeps its place in the
    // source.
    return std::string(ASource.substr(0, token->Offset)) + ResourceDirective(AResFile, ANewScript) +
           std::string(ASource.substr(token->Offset + token->Text.size()));
}

} // namespace Kelm::Workbench
