/*
 * Holds the plug-in's one manager together with its watcher, made on demand and ended for good at
 * shutdown. GetDravikManager hands the manager its surroundings as functions: the active project's
 * file, the event bus and the log. TryGetDravService takes the same path, so it too can be the
 * call that creates the manager. The remaining functions keep no state.
 */
#include "todo/plugin/Kelm.Drav.Lookup.h"

#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "platform/ide/Project.h"
#include "platform/os/Files.h"
#include "todo/model/Kelm.Drav.ReasonText.h"
#include "todo/plugin/Kelm.Drav.Watcher.h"

namespace Kelm::Drav {
namespace {

// Watcher is initialised from Manager, so Manager must stay declared first.
struct TInstance
{
    TRef<TDravikManager> Manager;
    TDravWatcher Watcher{Manager};
};

// A plain pointer, because the plug-in may be stopped while the module's other statics are being destroyed.
TInstance* Instance = nullptr;
bool IsShutDown = false;

std::string ActiveProjectFile()
{
    const auto modules = GetModuleServices();
    const auto project = modules ? modules->GetActiveProject() : nullptr;
    return project ? project->GetFileName() : "";
}

void Publish(const TRef<IDravChangedEvent>& AEvent)
{
    if (const auto bus = GetEventBus())
        bus->Publish(AEvent);
}

} // namespace

TRef<TDravikManager> GetDravikManager()
{
    if (!Instance && !IsShutDown)
        Instance = new TInstance{MakeRef<TDravikManager>(
            TDravEnvironment{ActiveProjectFile, Publish, [](const Loc::TBilingual& AText) { PluginLogWarning(AText); },
                             [](const Loc::TBilingual& AText) { PluginLogError(AText); }})};
    return Instance ? Instance->Manager : nullptr;
}

void ShutdownDravikManager()
{
    // Set before the deletion, and the pointer is emptied first, so a call to GetDravikManager
    // while the watcher is being destroyed gets nothing instead of a new or half-destroyed
    // instance.
    IsShutDown = true;
    delete std::exchange(Instance, nullptr);
}

TRef<IDravService> TryGetDravService()
{
    return GetDravikManager();
}

bool ServesTodoDir(IDravService& AService, const std::string& ATodoDir)
{
    return SameFile(AService.TodoDir(), ATodoDir);
}

std::string ServiceErrorText(std::string_view AReply)
{
    const auto reply = TJson::TryParse(AReply);
    const auto* error = reply ? reply->Find("error") : nullptr;
    if (!error)
        return {};
    // An error that is not a string is given as its JSON text.
    return error->IsString() ? error->Text() : error->ToString();
}

Loc::TBilingual ServiceError(std::string_view AReply)
{
    return TodoErrorText(ServiceErrorText(AReply));
}

} // namespace Kelm::Drav
