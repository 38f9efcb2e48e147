#include "mcp/tools/database/Kelm.MCP.Db.Wordings.h"

#include "platform/db/ErrorTexts.h"

#include <iterator>

namespace Kelm::Mcp {

std::span<const Loc::TWording> DbWordings::All()
{
    static const std::vector<Loc::TWording> all = [] {
        std::vector<Loc::TWording> wordings = {NotInThisBuild, LibraryWithoutFile, LibraryNotAllowed, LibraryRefused,
                                               NobodyToAsk,    ScopeUnavailable,   FileUnreadable};
        wordings.insert(wordings.end(), std::begin(Scopes), std::end(Scopes));
        for (const auto& error : DbErrors::All)
            wordings.push_back({error.Key, error.English});
        return wordings;
    }();
    return all;
}

std::string ShownDbText(std::string_view AText)
{
    return Loc::TextOf(DbWordings::All(), AText);
}

std::string ScopeCaption(TDbScope AScope)
{
    const auto& scope = DbWordings::Scopes[AScope];
    return Loc::Text(scope.Key, scope.English);
}

} // namespace Kelm::Mcp
