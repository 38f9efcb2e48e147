#include "mcp/tools/database/Kelm.MCP.Db.SqlVerbs.h"

namespace Kelm::Mcp {

namespace {

/// Upper-case words, separated by single blanks.
struct TWordList
{
    std::string_view Words;

    bool Has(std::string_view AWord) const
    {
        if (AWord.empty())
            return false;
        for (size_t at = Words.find(AWord); at != Words.npos; at = Words.find(AWord, at + 1)) {
            const size_t end = at + AWord.size();
            if ((at == 0 || Words[at - 1] == ' ') && (end == Words.size() || Words[end] == ' '))
                return true;
        }
        return false;
    }
};

constexpr TWordList QueryVerbs{"SELECT TABLE VALUES"};
constexpr TWordList ExplainVerbs{"EXPLAIN DESCRIBE DESC"};
constexpr TWordList VerbsAfterWith{"SELECT INSERT UPDATE DELETE REPLACE TABLE VALUES"};
constexpr TWordList ServerWideScopes{"GLOBAL PERSIST PERSIST_ONLY"};
constexpr TWordList ExplainOptions{
    "EXPLAIN DESCRIBE DESC ANALYZE ANALYSE VERBOSE COSTS SETTINGS BUFFERS WAL TIMING "
    "SUMMARY MEMORY SERIALIZE GENERIC_PLAN TRUE FALSE ON OFF NONE BINARY FORMAT TEXT XML "
    "JSON YAML TREE TRADITIONAL EXTENDED PARTITIONS"};

struct TVerbRule
{
    TWordList Verbs;
    /// Empty for any.
    TWordList SecondWords;
    TSqlCategory Category;
};

/// The first rule that fits decides.
constexpr TVerbRule VerbRules[] = {
    {{"GRANT REVOKE FLUSH KILL SHUTDOWN RESET INSTALL UNINSTALL LOAD CALL"}, {}, scDangerous},
    {{"SET"}, ServerWideScopes, scDangerous},
    // MariaDB's SET STATEMENT ... FOR runs any other statement.
    {{"SET"}, {"STATEMENT"}, scDangerous},
    {{"CREATE DROP ALTER RENAME"}, {"USER"}, scDangerous},
    // An account's password and default roles, and replication: as ALTER USER and RESET are, not a change of data.
    {{"SET"}, {"PASSWORD DEFAULT"}, scDangerous},
    {{"START"}, {"SLAVE REPLICA GROUP_REPLICATION ALL"}, scDangerous},
    // The lock for a backup holds every session's schema changes, as FLUSH TABLES WITH READ LOCK does.
    {{"LOCK UNLOCK"}, {"INSTANCE"}, scDangerous},
    {{"SELECT SHOW EXPLAIN DESCRIBE DESC USE TABLE VALUES"}, {}, scRead},
    {{"SET INSERT UPDATE DELETE REPLACE START BEGIN COMMIT ROLLBACK SAVEPOINT LOCK UNLOCK"}, {}, scWrite},
    {{"CREATE ALTER DROP TRUNCATE RENAME"}, {}, scDdl},
    {{"COMMENT"}, {"ON"}, scDdl}};

/// Words that SQL Server reserves, so that they cannot be plain names there.
constexpr std::pair<TWordList, TSqlCategory> BatchVerbs[] = {
    {{"EXEC EXECUTE GRANT REVOKE DENY KILL SHUTDOWN BACKUP RESTORE DBCC RECONFIGURE SETUSER BULK OPENROWSET OPENQUERY "
      "OPENDATASOURCE"},
     scDangerous},
    {{"CREATE ALTER DROP TRUNCATE TRIGGER ADD"}, scDdl},
    {{"INSERT UPDATE DELETE MERGE WRITETEXT UPDATETEXT SET BEGIN COMMIT ROLLBACK SAVE CHECKPOINT"}, scWrite}};

/// Walks over the words of a text, knowing their neighbours.
class TWords
{
public:
    explicit TWords(std::string_view ACode) : FCode(ACode) {}

    bool Next()
    {
        const size_t from = FEnd;
        Previous = std::exchange(Word, NextWord(FCode, FEnd));
        Gap = FCode.substr(from, FEnd - Word.size() - from);
        return !Word.empty();
    }

    /// The first character after the word that is no blank.
    char Follower() const
    {
        const auto found = std::find_if_not(FCode.begin() + FEnd, FCode.end(), IsBlank);
        return found == FCode.end() ? '\0' : *found;
    }

    /// Whether the word is a variable, a parameter or the last part of a name.
    bool IsName() const { return !Gap.empty() && Contains("@:.[", Gap.substr(Gap.size() - 1)); }
    std::string_view FromHere() const { return FCode.substr(FEnd - Word.size()); }

    std::string Word;
    std::string Previous;
    /// What lies between the two.
    std::string_view Gap;

private:
    std::string_view FCode;
    size_t FEnd = 0;
};

bool AnyWord(std::string_view ACode, auto AMatches)
{
    for (TWords words(ACode); words.Next();)
        if (AMatches(words))
            return true;
    return false;
}

/// The INTO of a query, as against that of an INSERT or MERGE within it.
bool IsQueryInto(const TWords& AWords)
{
    const bool followsVerb = TWordList{"INSERT MERGE"}.Has(AWords.Previous) && TrimView(AWords.Gap).empty();
    return AWords.Word == "INTO" && !followsVerb;
}

bool IsChangingVerb(const TWords& AWords)
{
    if (AWords.IsName())
        return false;
    if (AWords.Word == "UPDATE")
        return !TWordList{"FOR KEY"}.Has(AWords.Previous) || !TrimView(AWords.Gap).empty();
    return AWords.Word == "DELETE" || (AWords.Word == "INTO" && !IsQueryInto(AWords));
}

/// A sequence moves on outside every transaction, so on some engines even a read-only one does not stop it.
bool AdvancesSequence(const TWords& AWords)
{
    return (AWords.Word == "GEN_ID" && AWords.Follower() == '(') ||
           (AWords.Previous == "VALUE" && AWords.Word == "FOR");
}

TSqlCategory CategoryOfQuery(std::string_view ACode)
{
    if (AnyWord(ACode, [](const TWords& AWords) { return IsQueryInto(AWords) && AWords.Follower() != '@'; }))
        return scDdl;
    const bool hasWith = FirstWord(ACode) == "WITH";
    const auto changes = [&](const TWords& AWords) {
        return (hasWith && IsChangingVerb(AWords)) || AdvancesSequence(AWords);
    };
    return AnyWord(ACode, changes) ? scWrite : scRead;
}

/// With ANALYZE the statement is run. PostgreSQL also takes that option as a quoted name.
TSqlCategory CategoryOfExplain(std::string_view ACode)
{
    bool runs = false;
    TWords words(ACode);
    words.Next();
    const bool hasOptionList = words.Follower() == '(';
    while (words.Next()) {
        runs = runs || TWordList{"ANALYZE ANALYSE"}.Has(words.Word) ||
               (hasOptionList && (words.Gap.find(SqlQuoteMark) != words.Gap.npos || words.Word == "U"));
        if (!ExplainOptions.Has(words.Word))
            return runs ? CategoryOfCode(words.FromHere()) : scRead;
    }
    return scRead;
}

bool HasServerWideAssignment(std::string_view ACode)
{
    ptrdiff_t depth = 0;
    return AnyWord(ACode, [&](const TWords& AWords) {
        bool startsAssignment = false;
        for (const char character : AWords.Gap) {
            depth += (character == '(') - (character == ')');
            startsAssignment = character == ',' ? depth <= 0 : startsAssignment && character != '=';
        }
        return startsAssignment && ServerWideScopes.Has(AWords.Word);
    });
}

/// SQL Server ends a number at the first letter that cannot belong to it: "1e1DELETE" holds a verb.
bool HasWordInNumber(std::string_view ACode)
{
    bool inNumber = false;
    char previous = ' ';
    for (const char character : ACode) {
        if (!IsSqlWordChar(character))
            inNumber = inNumber && character == '.';
        else if (IsAsciiDigit(character))
            inNumber = inNumber || !IsSqlWordChar(previous);
        else if (inNumber && !IsHexDigit(character) && LowerCase(character) != 'x')
            return true;
        previous = character;
    }
    return false;
}

} // namespace

std::string MainVerb(std::string_view ACode)
{
    if (auto first = FirstWord(ACode); first != "WITH")
        return first;
    ptrdiff_t depth = 0;
    for (TWords words(ACode); words.Next();) {
        for (const char character : words.Gap) {
            depth += (character == '(') - (character == ')');
            if (depth < 0 || character == ';')
                return "";
        }
        if (depth == 0 && VerbsAfterWith.Has(words.Word))
            return words.Word;
    }
    return "";
}

bool HasIntoOutfile(std::string_view ACode)
{
    // MySQL needs no blank between a number such as 1e1 and the next word.
    return AnyWord(ACode, [](const TWords& AWords) {
        return AWords.Previous.ends_with("INTO") && TWordList{"OUTFILE DUMPFILE"}.Has(AWords.Word);
    });
}

TSqlCategory CategoryOfCode(std::string_view ACode)
{
    const TStringArray words = LeadingWords(ACode, 2);
    if (words.empty())
        return scUnknown;
    const std::string verb = MainVerb(ACode);
    if (HasIntoOutfile(ACode) || (verb == "SET" && HasServerWideAssignment(ACode)))
        return scDangerous;
    if (QueryVerbs.Has(verb))
        return CategoryOfQuery(ACode);
    if (ExplainVerbs.Has(verb))
        return CategoryOfExplain(ACode);

    const std::string second = words.size() > 1 ? words[1] : "";
    for (const auto& rule : VerbRules)
        if (rule.Verbs.Has(verb) && (rule.SecondWords.Words.empty() || rule.SecondWords.Has(second)))
            return rule.Category;
    return scUnknown;
}

TSqlCategory CategoryOfBatchCode(std::string_view ACode)
{
    // A batch that starts with a name calls that procedure.
    const auto first = std::ranges::find_if(ACode, [](char AChar) { return !IsBlank(AChar) && AChar != '('; });
    if (first == ACode.end() || !IsSqlWordStart(*first) || HasWordInNumber(ACode))
        return scUnknown;
    for (const auto& rule : BatchVerbs)
        if (AnyWord(ACode,
                    [&](const TWords& AWords) { return rule.first.Has(AWords.Word) && !AWords.Gap.ends_with('@'); }))
            return rule.second;
    return scRead;
}

bool CodeReturnsRows(std::string_view ACode)
{
    const std::string verb = MainVerb(ACode);
    return QueryVerbs.Has(verb) ? !AnyWord(ACode, IsQueryInto) : verb == "SHOW" || ExplainVerbs.Has(verb);
}

} // namespace Kelm::Mcp
