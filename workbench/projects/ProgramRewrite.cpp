#include "workbench/projects/ProgramRewrite.h"

#include "platform/runtime/Text.h"
#include "workbench/text/PascalLexer.h"

#include <algorithm>
#include <span>

namespace Kelm::Workbench {

namespace {

using enum TTokenKind;

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view Crlf = "\r\n";

bool IsCode(const TToken& AToken)
{
    return AToken.Kind != tkComment && AToken.Kind != tkDirective;
}

bool IsSymbol(const TToken& AToken, std::string_view ASymbol)
{
    return AToken.Kind == tkSymbol && AToken.Text == ASymbol;
}

/// The tokens of a source, with offsets into the whole source, byte-order mark included.
class TScannedSource
{
public:
    explicit TScannedSource(std::string_view ASource) : FSource(ASource)
    {
        const auto start = ASource.starts_with(Utf8Bom) ? Utf8Bom.size() : 0;
        auto state = TLexState::lsCode;
        FTokens = ScanPascal(ASource.substr(start), state);
        for (auto& token : FTokens)
            token.Offset += start;
    }

    std::string_view Source() const { return FSource; }
    const std::vector<TToken>& Tokens() const { return FTokens; }

    /// The index of the first code token from AFrom on that passes.
    std::size_t FindCode(std::size_t AFrom, const std::function<bool(const TToken&)>& AMatch) const
    {
        for (auto i = AFrom; i < FTokens.size(); ++i)
            if (IsCode(FTokens[i]) && AMatch(FTokens[i]))
                return i;
        return FTokens.size();
    }

    std::size_t LineStartOf(std::size_t AOffset) const
    {
        const auto found = FSource.rfind('\n', AOffset == 0 ? 0 : AOffset - 1);
        return AOffset == 0 || found == std::string_view::npos ? 0 : found + 1;
    }

    /// Behind the line's break.
    std::size_t NextLineStart(std::size_t AOffset) const
    {
        const auto found = FSource.find('\n', AOffset);
        return found == std::string_view::npos ? FSource.size() : found + 1;
    }

private:
    std::string_view FSource;
    std::vector<TToken> FTokens;
};

struct TClausePlace
{
    /// Token indexes of the header's ";", the keyword and the clause's ";".
    std::size_t HeaderEnd;
    std::size_t Keyword;
    std::size_t End;
};

std::optional<TClausePlace> FindClause(const TScannedSource& AScan, bool AIsPackage)
{
    const auto& tokens = AScan.Tokens();
    const auto header = AScan.FindCode(0, [](const TToken& AToken) {
        return MatchText(AToken.Text, {"program", "library", "package"});
    });
    const auto headerEnd = AScan.FindCode(header, [](const TToken& AToken) { return IsSymbol(AToken, ";"); });
    const auto keyword = AScan.FindCode(headerEnd, [AIsPackage](const TToken& AToken) {
        return SameText(AToken.Text, AIsPackage ? "contains" : "uses");
    });
    const auto end = AScan.FindCode(keyword, [](const TToken& AToken) { return IsSymbol(AToken, ";"); });
    if (end >= tokens.size())
        return std::nullopt;
    return TClausePlace{headerEnd, keyword, end};
}

std::string_view Inside(std::string_view ADelimited)
{
    return ADelimited.size() < 2 ? std::string_view() : ADelimited.substr(1, ADelimited.size() - 2);
}

struct TReadClause
{
    std::vector<TClauseEntry> Entries;
    /// The line comment of the last entry.
    std::string LastComment;
};

TReadClause ReadEntries(const TScannedSource& AScan, const TClausePlace& APlace)
{
    TReadClause clause;
    TClauseEntry entry;
    bool afterPath = false;
    const auto finish = [&] {
        if (!entry.Name.empty())
            clause.Entries.push_back(std::move(entry));
        entry = {};
        afterPath = false;
    };
    for (auto i = APlace.Keyword + 1; i < APlace.End; ++i) {
        const auto& token = AScan.Tokens()[i];
        if (IsSymbol(token, ",")) {
            finish();
            clause.LastComment.clear();
        } else if (token.Kind == tkComment && token.Text.starts_with("//"))
            clause.LastComment = token.Text;
        else if (token.Kind == tkComment && token.Text.starts_with('{') && afterPath && entry.Form.empty())
            entry.Form = Trim(Inside(token.Text));
        else if (token.Kind == tkString) {
            entry.Path = ReplaceAll(Inside(token.Text), "''", "'");
            afterPath = true;
        } else if (IsCode(token) && !SameText(token.Text, "in"))
            entry.Name += token.Text;
    }
    finish();
    return clause;
}

/// The text between the header and the clause without its comments and blank lines.
std::string RewriteHead(const TScannedSource& AScan, const TClausePlace& APlace)
{
    const auto& tokens = AScan.Tokens();
    const auto from = tokens[APlace.HeaderEnd].Offset + 1;
    const auto to = tokens[APlace.Keyword].Offset;
    std::string kept;
    auto at = from;
    for (auto i = APlace.HeaderEnd + 1; i < APlace.Keyword; ++i)
        if (tokens[i].Kind == tkComment) {
            kept += AScan.Source().substr(at, tokens[i].Offset - at);
            at = tokens[i].Offset + tokens[i].Text.size();
        }
    kept += AScan.Source().substr(at, to - at);

    TStringArray lines;
    for (const auto& line : Split(kept, '\n'))
        if (auto text = TrimRight(line); !Trim(text).empty())
            lines.push_back(std::move(text));
    return std::string(Crlf) + std::string(Crlf) + (lines.empty() ? "" : Join(lines, Crlf) + "\r\n\r\n");
}

std::string WriteEntries(std::string_view AKeyword, const TReadClause& AClause)
{
    TStringArray lines;
    for (const auto& entry : AClause.Entries)
        lines.push_back("  " + entry.Text());
    auto text = std::string(AKeyword) + std::string(Crlf) + Join(lines, ",\r\n") + ";";
    if (!AClause.LastComment.empty())
        text += " " + AClause.LastComment;
    return text;
}

/// The index of the first token of a run like `Application . Run`, compared without regard to case.
std::size_t FindRun(const TScannedSource& AScan, std::initializer_list<std::string_view> ARun)
{
    const auto& tokens = AScan.Tokens();
    std::vector<const TToken*> code;
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (IsCode(tokens[i])) {
            code.push_back(&tokens[i]);
            indexes.push_back(i);
        }
    for (std::size_t i = 0; i + ARun.size() <= code.size(); ++i)
        if (std::ranges::equal(ARun, std::span(code).subspan(i, ARun.size()),
                               [](std::string_view AWord, const TToken* AToken) { return SameText(AWord, AToken->Text); }))
            return indexes[i];
    return tokens.size();
}

std::string WithoutLines(std::string_view ASource, std::size_t AFrom, std::size_t ATo)
{
    return std::string(ASource.substr(0, AFrom)) + std::string(ASource.substr(ATo));
}

} // namespace

std::string TClauseEntry::Text() const
{
    auto text = Name;
    if (!Path.empty())
        text += " in '" + ReplaceAll(Path, "'", "''") + "'";
    if (!Form.empty())
        text += " {" + Form + "}";
    return text;
}

std::optional<std::vector<TClauseEntry>> ReadClause(std::string_view ASource, bool AIsPackage)
{
    const TScannedSource scan(ASource);
    const auto place = FindClause(scan, AIsPackage);
    if (!place)
        return std::nullopt;
    return ReadEntries(scan, *place).Entries;
}

std::string RewriteClause(std::string_view ASource, bool AIsPackage,
                          const std::function<void(std::vector<TClauseEntry>&)>& AChange)
{
    const TScannedSource scan(ASource);
    const auto place = FindClause(scan, AIsPackage);
    if (!place)
        return std::string(ASource);
    auto clause = ReadEntries(scan, *place);
    AChange(clause.Entries);

    const auto& tokens = scan.Tokens();
    const auto headerEnd = tokens[place->HeaderEnd].Offset + 1;
    const auto& keyword = tokens[place->Keyword];
    const auto clauseEnd = tokens[place->End].Offset + 1;
    return std::string(ASource.substr(0, headerEnd)) + RewriteHead(scan, *place) + WriteEntries(keyword.Text, clause) +
           std::string(ASource.substr(clauseEnd));
}

std::optional<TNamePlace> FindUnitName(std::string_view ASource)
{
    const TScannedSource scan(ASource);
    const auto& tokens = scan.Tokens();
    const auto keyword = scan.FindCode(0, [](const TToken& AToken) { return SameText(AToken.Text, "unit"); });
    const auto end = scan.FindCode(keyword, [](const TToken& AToken) { return IsSymbol(AToken, ";"); });
    if (end >= tokens.size() || end == keyword + 1)
        return std::nullopt;
    const auto& first = tokens[keyword + 1];
    const auto& last = tokens[end - 1];
    return TNamePlace{first.Offset, last.Offset + last.Text.size() - first.Offset};
}

std::string AddFormCreation(std::string_view ASource, std::string_view AFormName)
{
    const TScannedSource scan(ASource);
    const auto run = FindRun(scan, {"Application", ".", "Run"});
    if (run >= scan.Tokens().size())
        return std::string(ASource);
    const auto offset = scan.Tokens()[run].Offset;
    const auto lineStart = scan.LineStartOf(offset);
    const auto indent = ASource.substr(lineStart, offset - lineStart);
    const auto line = std::string(indent) + "Application.CreateForm(T" + std::string(AFormName) + ", " +
                      std::string(AFormName) + ");\r\n";
    return std::string(ASource.substr(0, lineStart)) + line + std::string(ASource.substr(lineStart));
}

std::string RemoveFormCreation(std::string_view ASource, std::string_view AFormName)
{
    const TScannedSource scan(ASource);
    const auto className = "T" + std::string(AFormName);
    const auto creation = FindRun(scan, {"Application", ".", "CreateForm", "(", className, ",", AFormName, ")"});
    if (creation >= scan.Tokens().size())
        return std::string(ASource);
    const auto offset = scan.Tokens()[creation].Offset;
    return WithoutLines(ASource, scan.LineStartOf(offset), scan.NextLineStart(offset));
}

std::string AddResourceDirective(std::string_view ASource, bool AIsPackage, std::string_view AResFile,
                                 std::string_view AScript)
{
    const TScannedSource scan(ASource);
    const auto place = FindClause(scan, AIsPackage);
    if (!place)
        return std::string(ASource);
    const auto at = scan.LineStartOf(scan.Tokens()[place->Keyword].Offset);
    const auto directive = "{$R '" + std::string(AResFile) + "' '" + std::string(AScript) + "'}\r\n";
    return std::string(ASource.substr(0, at)) + directive + std::string(ASource.substr(at));
}

std::string RemoveResourceDirective(std::string_view ASource, std::string_view AScript)
{
    const TScannedSource scan(ASource);
    const auto quoted = "'" + LowerCase(AScript) + "'";
    for (const auto& token : scan.Tokens()) {
        if (token.Kind != tkDirective || !StartsWithText(token.Text, "{$R ") ||
            LowerCase(token.Text).find(quoted) == std::string::npos)
            continue;
        const auto lineStart = scan.LineStartOf(token.Offset);
        const auto lineEnd = scan.NextLineStart(token.Offset);
        const auto rest = Trim(ASource.substr(lineStart, lineEnd - lineStart));
        if (rest == token.Text)
            return WithoutLines(ASource, lineStart, lineEnd);
        return WithoutLines(ASource, token.Offset, token.Offset + token.Text.size());
    }
    return std::string(ASource);
}

} // namespace Kelm::Workbench
