/*
 * Reads one to-do file and turns both an empty result and an exception into nothing plus a log
 * entry.
 */
#include "todo/plugin/Kelm.Drav.ListedTodos.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"

namespace Kelm::Drav {

std::optional<TJson> ReadListedTodo(const TTodoFile& AFile)
{
    try {
        if (auto todo = ReadTodoJson(AFile.Path))
            return todo;
        PluginLogWarning(Loc::FormatBoth("Dock.NotAnObject", "Todo file skipped, not a JSON object: %s", AFile.Path));
    } catch (const std::exception& error) {
        // A read that throws is logged as an error; a file that was read but holds no object is
        // only a warning.
        PluginLogError(
            Loc::FormatBoth("Dock.FileSkipped", "Todo file skipped: %s: %s", AFile.Path, Loc::ErrorText(error)));
    }
    return std::nullopt;
}

} // namespace Kelm::Drav
