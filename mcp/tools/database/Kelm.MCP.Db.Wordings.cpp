#include "mcp/tools/database/Kelm.MCP.Db.Wordings.h"

#include "mcp/core/ide/Kelm.MCP.Ide.Wordings.h"
#include "platform/db/ErrorTexts.h"

#include <iterator>

namespace Kelm::Mcp {

std::span<const Loc::TWording> DbWordings::All()
{
    static const std::vector<Loc::TWording> all = [] {
        // The more particular of two wordings that a text could follow comes first.
        std::vector<Loc::TWording> wordings = {NotInThisBuild,
                                               LibraryWithoutFile,
                                               LibraryNotAllowed,
                                               LibraryRefused,
                                               NobodyToAsk,
                                               ScopeUnavailable,
                                               FileUnreadable,
                                               DatabaseFileRefused,
                                               DatabaseWritesFile,
                                               ConnectionWritesFile,
                                               UnknownMode,
                                               NoSuchConnection,
                                               NoConnectionNames,
                                               ConnectionDisabled,
                                               DatabaseNotStored,
                                               NoStoredDatabases,
                                               CouldNotConnect,
                                               NoSession,
                                               ActionRequired,
                                               UnknownAction,
                                               NoSchema,
                                               UnusableSchema,
                                               TableRequired,
                                               UnusableTable,
                                               NoSuchObject,
                                               NoDdl,
                                               SqlRequired,
                                               DialectAmbiguity,
                                               BackslashHint,
                                               HashHint,
                                               DashHint,
                                               ParamsNotObject,
                                               SeveralStatements,
                                               ScriptNeedsFull,
                                               EmptyScript,
                                               ScriptStatement,
                                               NotRecognised,
                                               NotAllowed,
                                               StatementWritesFile,
                                               StatementLoadsLibrary};
        wordings.insert(wordings.end(), std::begin(Scopes), std::end(Scopes));
        for (const auto& error : DbErrors::All)
            wordings.push_back({error.Key, error.English});
        // Why a database file that is a settings file is refused.
        wordings.insert(wordings.end(), std::begin(IdeErrors::All), std::end(IdeErrors::All));
        return wordings;
    }();
    return all;
}

std::string ShownDbText(std::string_view AText)
{
    return Loc::TextOf(DbWordings::All(), AText);
}

Loc::TBilingual DbErrorText(std::string_view AEnglish)
{
    return Loc::ReadBack(DbWordings::All(), AEnglish);
}

std::string ScopeCaption(TDbScope AScope)
{
    const auto& scope = DbWordings::Scopes[AScope];
    return Loc::Text(scope.Key, scope.English);
}

} // namespace Kelm::Mcp
