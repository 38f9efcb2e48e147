/*
 * Judges SQL by its words: how much access it needs, whether it holds several statements, which
 * files it names and where a script splits. BlankSql first blanks comments and quoted texts, and
 * the code here relies on offsets staying those of the input. Since dialects disagree on what is a
 * comment or a text, ClassifySql and HasSeveralStatements try several readings and let the
 * strictest count. FilesNamedToWrite and SplitSqlScript keep to the dialect they are given.
 */
#include "mcp/tools/database/Kelm.MCP.Db.SqlClassifier.h"

#include "mcp/tools/database/Kelm.MCP.Db.SqlVerbs.h"

namespace Kelm::Mcp {

namespace {

// The flags that DialectAmbiguity toggles to see whether they change the reading.
constexpr TSqlDialectFlags ComparedFlags = sdBackslashEscape | sdHashComment | sdDashComment;
constexpr TSqlDialectFlags OtherDialects[] = {PostgresDialect, SqliteDialect, SqlServerDialect, FirebirdDialect};

/// Each kind of executable comment doubles the readings. Dump files mix two or three in a statement.
constexpr size_t MostCommentKinds = 5;

// Chooses every marker, so a reading built with it takes each executable comment as code.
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
    // Bit n of the choice says whether comments of kind n run. The first pass starts with no kinds
    // known; if it meets two, the bound grows from 1 to 4 and the choices 1, 2 and 3 follow. A
    // sixth kind ends the loop, and the result is false.
    for (size_t choice = 0; kinds.size() <= MostCommentKinds && choice < size_t{1} << kinds.size(); ++choice) {
        const auto isChosen = [&](std::string_view AMarker) {
            const size_t kind = std::ranges::find(kinds, AMarker) - kinds.begin();
            // A kind met for the first time counts as not run in this pass, since its bit lies
            // above those in use. Later choices set it.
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
    // An unknown result so far stays unknown, so the order of the arguments matters. Read with
    // unknown gives unknown, DDL with unknown stays DDL, and read with write gives write.
    if (ASoFar == scUnknown || (AOther == scUnknown && ASoFar < scDdl))
        return scUnknown;
    return std::max(ASoFar, AOther);
}

/// The new delimiter, if the line is a DELIMITER command.
std::optional<std::string_view> DelimiterSetBy(std::string_view ALine)
{
    constexpr std::string_view command = "DELIMITER";
    const std::string_view line = TrimView(ALine);
    // A blank or tab must follow the word. As the line is trimmed, the delimiter is then never
    // empty, which the search loop in SplitSqlScript needs to move on. "DELIMITER $$" gives "$$".
    if (line.size() <= command.size() || !StartsWithText(line, command) ||
        !Contains(" \t", line.substr(command.size(), 1)))
        return std::nullopt;
    return TrimView(line.substr(command.size()));
}

/// What a backslash and the character after it stand for in a MySQL text.
char MySqlEscaped(char AChar)
{
    constexpr std::pair<char, char> escapes[] = {{'0', '\0'}, {'n', '\n'}, {'r', '\r'},
                                                 {'t', '\t'}, {'b', '\b'}, {'Z', '\x1a'}};
    // A character not listed stands for itself, such as a quote or a second backslash.
    const auto* escape = std::ranges::find(escapes, AChar, &std::pair<char, char>::first);
    return escape == std::end(escapes) ? AChar : escape->second;
}

/// The content of the quoted text that starts at the offset: '...' with '' inside, or Firebird's q'{...}'.
std::string QuotedTextAt(std::string_view ASql, size_t AOffset, TSqlDialectFlags ADialect)
{
    // The character after the quote decides the end: an opening bracket asks for its partner, any
    // other for itself. The text q'{a'b}' gives a'b, and without an end the rest of the SQL is
    // taken.
    if ((ADialect & sdDelimitedQuote) && (ASql[AOffset] == 'q' || ASql[AOffset] == 'Q') && AOffset + 2 < ASql.size()) {
        constexpr std::string_view opening = "([{<", closing = ")]}>";
        const char start = ASql[AOffset + 2];
        const auto bracket = opening.find(start);
        const char end = bracket == std::string_view::npos ? start : closing[bracket];
        const auto content = ASql.substr(AOffset + 3);
        return std::string(content.substr(0, content.find(std::string{end, '\''})));
    }
    const char quote = ASql[AOffset];
    std::string text;
    for (size_t i = AOffset + 1; i < ASql.size(); ++i) {
        if ((ADialect & sdBackslashEscape) && ASql[i] == '\\' && i + 1 < ASql.size()) {
            const char next = ASql[++i];
            // MySQL keeps the backslash before these two, which are wildcards of LIKE.
            if (next == '%' || next == '_')
                text += '\\';
            text += MySqlEscaped(next);
        } else if (ASql[i] != quote) {
            // Two quotes in a row stand for one, so 'it''s' gives it's; a single one ends the
            // text.
            text += ASql[i];
        } else if (i + 1 < ASql.size() && ASql[i + 1] == quote) {
            text += ASql[++i];
        } else {
            break;
        }
    }
    return text;
}

} // namespace

// Looks for the words and quote marks in the blanked code, then reads each name from ASql at the
// same offset. INTO OUTFILE '/tmp/a' gives /tmp/a.
TStringArray FilesNamedToWrite(std::string_view ASql, TSqlDialectFlags ADialect)
{
    const std::string code = BlankSql(ASql, {ADialect, Always, SqlQuoteMark});
    TStringArray files;
    // A shadow's first file follows its number and options, every other file the word before it.
    bool fileIsNext = false;
    bool inShadow = false;
    for (size_t position = 0; position < code.size();) {
        const char next = code[position];
        if (next == SqlQuoteMark) {
            if (fileIsNext || inShadow)
                files.push_back(QuotedTextAt(ASql, position, ADialect));
            fileIsNext = inShadow = false;
            // Skips the whole run of marks, which stands for one quoted text. At the end of the
            // code the search finds nothing, and min turns that into the code's size.
            position = std::min(code.find_first_not_of(SqlQuoteMark, position), code.size());
        } else if (IsSqlWordStart(next)) {
            // NextWord also moves the position past the word, without which the loop would not
            // advance.
            const std::string word = NextWord(code, position);
            fileIsNext = MatchText(word, {"OUTFILE", "DUMPFILE", "FILE", "EXTERNAL", "DATABASE"});
            inShadow = inShadow || word == "SHADOW";
        } else {
            if (next == ';')
                inShadow = false;
            // Blanks may stand between the word and its file, but any other character breaks the
            // link. A shadow goes on waiting until a quoted text or a semicolon.
            if (static_cast<unsigned char>(next) > ' ')
                fileIsNext = false;
            ++position;
        }
    }
    return files;
}

std::string_view SqlCategoryName(TSqlCategory ACategory)
{
    // Indexed by the category, so the order must match TSqlCategory.
    constexpr std::string_view names[] = {"unknown", "read", "write", "ddl", "dangerous"};
    return names[ACategory];
}

bool CategoryAllowed(TSqlCategory ACategory, TSqlCategory ACeiling)
{
    // Unknown has the lowest value and would pass the comparison, so it is ruled out by name.
    return ACategory != scUnknown && ACategory <= ACeiling;
}

std::string BlankCommentsAndLiterals(std::string_view ASql, TSqlDialectFlags AFlags)
{
    return BlankSql(ASql, {AFlags, Always});
}

// Gives the flags whose toggling changes the blanked text, or 0 if none of the tried toggles does.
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
    // Reached when no single flag matters. Removing one flag from ComparedFlags leaves the other
    // two, so this tries the three pairs and then all three together.
    return differing({ComparedFlags ^ sdBackslashEscape, ComparedFlags ^ sdHashComment, ComparedFlags ^ sdDashComment,
                      ComparedFlags});
}

TSqlCategory ClassifySql(std::string_view ASql)
{
    const std::string code = DefaultCode(ASql);
    TSqlCategory category = CategoryOfCode(code);
    const bool complete = ForEachOtherReading(ASql, code, [&](const std::string& AOther) {
        // A reading that leaves no word, such as one that is all comment, has no say.
        if (!FirstWord(AOther).empty())
            category = Worse(category, CategoryOfCode(AOther));
    });
    // With too many comment kinds some readings were not tried, so the result becomes unknown
    // unless it is already DDL or above.
    return complete ? category : Worse(category, scUnknown);
}

TSqlCategory ClassifySqlBatch(std::string_view ASql)
{
    // Judges the text a second time as a SQL Server batch; an unknown result from ClassifySql
    // stands whatever the batch gives.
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

// For these two the keyword does not tell whether rows come back, as that depends on the routine
// called.
bool MayReturnRows(std::string_view ASql)
{
    return MatchText(LeadingKeyword(ASql), {"CALL", "EXECUTE"});
}

// One reading with text after a semicolon is enough, since a server may run what the default
// reading takes for a comment.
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
    // Unlike code, this keeps marks where quoted texts stood. A piece with nothing but comments is
    // therefore dropped, while one with only a quoted text is kept.
    const std::string content = BlankSql(AScript, {ADialect, Always, SqlQuoteMark});

    TStringArray statements;
    size_t start = 0;
    // Ends a statement at AEnd and skips AGap characters. For "a; b", cut(1, 1) stores "a" and
    // goes on at offset 2, and the final cut stores "b".
    const auto cut = [&](size_t AEnd, size_t AGap) {
        if (!TrimView(std::string_view(content).substr(start, AEnd - start)).empty())
            statements.push_back(Trim(AScript.substr(start, AEnd - start)));
        start = AEnd + AGap;
    };
    std::string_view delimiter = ";";
    for (const std::string_view line : SplitLineViews(code)) {
        // The lines are views into code, so the pointer difference is the offset, which holds for
        // the script as well.
        const size_t offset = line.data() - code.data();
        if (const auto changed = DelimiterSetBy(line)) {
            // The command ends any statement still open, and its own line is left out of the
            // statements.
            cut(offset, line.size());
            delimiter = *changed;
            continue;
        }
        // The search runs within one line, so a delimiter cannot span two, while a statement can.
        for (size_t hit = line.find(delimiter); hit != line.npos; hit = line.find(delimiter, hit + delimiter.size()))
            cut(offset + hit, delimiter.size());
    }
    // Takes the last statement, which needs no delimiter after it.
    cut(code.size(), 0);
    return statements;
}

} // namespace Kelm::Mcp
