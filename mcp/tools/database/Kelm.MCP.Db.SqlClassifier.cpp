#include "mcp/tools/database/Kelm.MCP.Db.SqlClassifier.h"

#include "mcp/tools/database/Kelm.MCP.Db.SqlVerbs.h"

namespace Kelm::Mcp {

namespace {

constexpr TSqlDialectFlags ComparedFlags = sdBackslashEscape | sdHashComment | sdDashComment;
constexpr TSqlDialectFlags OtherDialects[] = {PostgresDialect, SqliteDialect, SqlServerDialect, FirebirdDialect};

/// Each kind of executable comment doubles the readings. Dump files mix two or three in a statement.
constexpr size_t MostCommentKinds = 5;

bool Always(std::string_view)
{
    return true;
}

std::string DefaultCode(std::string_view ASql)
{
    return BlankSql(ASql, {DefaultSqlDialect, Always, SqlQuoteMark});
}

/// Hands AUse every reading that differs from the default one. False if there are too many.
bool ForEachOtherReading(std::string_view ASql, const std::string& ADefault, auto AUse)
{
    const auto read = [&](const TSqlReading& AReading) {
        if (const std::string code = BlankSql(ASql, AReading); code != ADefault)
            AUse(code);
    };
    for (const TSqlDialectFlags dialect : OtherDialects)
        read({dialect, nullptr, SqlQuoteMark});

    // Which executable comments a MySQL server runs depends on its make and version, so any choice of them may be
    // what it sees. One choice can uncover comments that another hides; the list grows as they are met.
    std::vector<std::string_view> kinds;
    for (size_t choice = 0; kinds.size() <= MostCommentKinds && choice < size_t{1} << kinds.size(); ++choice) {
        const auto isChosen = [&](std::string_view AMarker) {
            const size_t kind = std::ranges::find(kinds, AMarker) - kinds.begin();
            if (kind == kinds.size() && kind <= MostCommentKinds)
                kinds.push_back(AMarker);
            return (choice >> kind & 1) != 0;
        };
        read({MySqlDialect, isChosen, SqlQuoteMark});
    }
    return kinds.size() <= MostCommentKinds;
}

/// What needs full access anyway is not refused for a reading that makes no sense, such as half of a CREATE.
TSqlCategory Worse(TSqlCategory ASoFar, TSqlCategory AOther)
{
    if (ASoFar == scUnknown || (AOther == scUnknown && ASoFar < scDdl))
        return scUnknown;
    return std::max(ASoFar, AOther);
}

/// The new delimiter, if the line is a DELIMITER command.
std::optional<std::string_view> DelimiterSetBy(std::string_view ALine)
{
    constexpr std::string_view command = "DELIMITER";
    const std::string_view line = TrimView(ALine);
    if (line.size() <= command.size() || !StartsWithText(line, command) ||
        !Contains(" \t", line.substr(command.size(), 1)))
        return std::nullopt;
    return TrimView(line.substr(command.size()));
}

} // namespace

std::string_view SqlCategoryName(TSqlCategory ACategory)
{
    constexpr std::string_view names[] = {"unknown", "read", "write", "ddl", "dangerous"};
    return names[ACategory];
}

bool CategoryAllowed(TSqlCategory ACategory, TSqlCategory ACeiling)
{
    return ACategory != scUnknown && ACategory <= ACeiling;
}

std::string BlankCommentsAndLiterals(std::string_view ASql, TSqlDialectFlags AFlags)
{
    return BlankSql(ASql, {AFlags, Always});
}

TSqlDialectFlags DialectAmbiguity(std::string_view ASql)
{
    const std::string base = BlankCommentsAndLiterals(ASql);
    const auto differing = [&](std::initializer_list<TSqlDialectFlags> AToggles) {
        TSqlDialectFlags flags = 0;
        for (const TSqlDialectFlags toggle : AToggles)
            if (BlankCommentsAndLiterals(ASql, DefaultSqlDialect ^ toggle) != base)
                flags |= toggle;
        return flags;
    };
    if (const auto flags = differing({sdBackslashEscape, sdHashComment, sdDashComment}))
        return flags;
    return differing({ComparedFlags ^ sdBackslashEscape, ComparedFlags ^ sdHashComment, ComparedFlags ^ sdDashComment,
                      ComparedFlags});
}

TSqlCategory ClassifySql(std::string_view ASql)
{
    const std::string code = DefaultCode(ASql);
    TSqlCategory category = CategoryOfCode(code);
    const bool complete = ForEachOtherReading(ASql, code, [&](const std::string& AOther) {
        if (!FirstWord(AOther).empty())
            category = Worse(category, CategoryOfCode(AOther));
    });
    return complete ? category : Worse(category, scUnknown);
}

TSqlCategory ClassifySqlBatch(std::string_view ASql)
{
    return Worse(ClassifySql(ASql), CategoryOfBatchCode(BlankSql(ASql, {SqlServerDialect, nullptr, SqlQuoteMark})));
}

std::string LeadingKeyword(std::string_view ASql)
{
    return FirstWord(DefaultCode(ASql));
}

bool ReturnsRows(std::string_view ASql)
{
    return CodeReturnsRows(DefaultCode(ASql));
}

bool MayReturnRows(std::string_view ASql)
{
    return MatchText(LeadingKeyword(ASql), {"CALL", "EXECUTE"});
}

bool HasSeveralStatements(std::string_view ASql)
{
    const std::string code = DefaultCode(ASql);
    bool several = HasTextAfterSemicolon(code);
    ForEachOtherReading(ASql, code,
                        [&](const std::string& AOther) { several = several || HasTextAfterSemicolon(AOther); });
    return several;
}

TStringArray SplitSqlScript(std::string_view AScript, TSqlDialectFlags ADialect)
{
    // "$$" is the usual delimiter, and then no quote.
    if (std::ranges::any_of(SplitLineViews(BlankCommentsAndLiterals(AScript)),
                            [](std::string_view ALine) { return DelimiterSetBy(ALine).has_value(); }))
        ADialect &= ~sdDollarQuote;
    const std::string code = BlankCommentsAndLiterals(AScript, ADialect);
    const std::string content = BlankSql(AScript, {ADialect, Always, SqlQuoteMark});

    TStringArray statements;
    size_t start = 0;
    const auto cut = [&](size_t AEnd, size_t AGap) {
        if (!TrimView(std::string_view(content).substr(start, AEnd - start)).empty())
            statements.push_back(Trim(AScript.substr(start, AEnd - start)));
        start = AEnd + AGap;
    };
    std::string_view delimiter = ";";
    for (const std::string_view line : SplitLineViews(code)) {
        const size_t offset = line.data() - code.data();
        if (const auto changed = DelimiterSetBy(line)) {
            cut(offset, line.size());
            delimiter = *changed;
            continue;
        }
        for (size_t hit = line.find(delimiter); hit != line.npos; hit = line.find(delimiter, hit + delimiter.size()))
            cut(offset + hit, delimiter.size());
    }
    cut(code.size(), 0);
    return statements;
}

} // namespace Kelm::Mcp
