/*
 * Describes the open modules as JSON and tells clients when that list changes. A read of the
 * resource starts on a worker thread, so its loader has OpenModulesJson run on the main thread and
 * turns the result into text afterwards. Separately, the relay registers a notifier with the IDE,
 * whose file events send log messages and mark the same URI as updated, upon which a client can
 * read again.
 */
#include "mcp/resources/Kelm.MCP.Resource.OpenModules.h"

#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "mcp/resources/Kelm.MCP.Resource.Json.h"
#include "platform/ide/IdeNotifier.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Services.h"
#include "platform/os/Path.h"

namespace Kelm::Mcp {

namespace {

constexpr char OpenModulesUri[] = "delphi-ide://open-modules";

/// Null where the IDE does not tell: a project's options have no editor that could be asked.
TJson ModifiedState(const TRef<IOTAModule>& AModule, std::optional<bool> AAnythingUnsaved)
{
    if (ModuleHasModifiedEditor(AModule))
        return true;
    // Null needs both a project or group and a verdict other than a plain false. An empty
    // AAnythingUnsaved also differs from false, so for a project without a modified editor true
    // and "no answer" give null, and false gives false.
    const bool hasHiddenState = Supports<IOTAProject>(AModule) || Supports<IOTAProjectGroup>(AModule);
    return hasHiddenState && AAnythingUnsaved != false ? TJson() : TJson(false);
}

class TFileNotifier : public TNotifierObject<IOTAIDENotifier>
{
public:
    explicit TFileNotifier(TMCPServer& AServer) : FServer(AServer) {}

    void FileNotification(TOTAFileNotification ACode, const std::string& AFileName, bool&) override
    {
        const auto name = ExtractFileName(AFileName);
        // The document does not name the active project, so this event is logged without marking
        // the resource as updated.
        if (ACode == ofnActiveProjectChanged) {
            FServer.SendLogMessage("info", "Active project changed: " + name);
        } else if (ACode == ofnFileOpened || ACode == ofnFileClosing) {
            FServer.SendLogMessage("info", (ACode == ofnFileOpened ? "File opened: " : "File closing: ") + name);
            FServer.NotifyResourceUpdated(OpenModulesUri);
        }
    }

private:
    // Held by reference, so the server must outlive the notifier.
    TMCPServer& FServer;
};

} // namespace

TJson OpenModulesJson()
{
    // Asked once, before the list is built, so that the rows and the unsavedChanges member rest on
    // the same verdict.
    const auto unsaved = HasUnsavedChanges();
    auto modules = TJson::ArrayOf(GetOpenModules(), [&](const TRef<IOTAModule>& AModule) {
        return TJson::Object({{"fileName", AModule->GetFileName()},
                              {"moduleFileCount", AModule->GetModuleFileCount()},
                              {"modified", ModifiedState(AModule, unsaved)}});
    });
    auto json = TJson::Object({{"unsavedChanges", unsaved ? TJson(*unsaved) : TJson()}, {"modules", modules}});
    if (std::ranges::any_of(modules.Items(), [](const TJson& AModule) { return AModule["modified"].IsNull(); }))
        json.Add("hint", "modified:null marks projects/groups whose state the Tools API does not expose while the IDE "
                         "has unsaved changes - options or settings stored in the .dproj/.groupproj. editor_save_all "
                         "saves them and names the files written.");
    return json;
}

void RegisterOpenModulesResource(TResourceRegistry& AResources)
{
    AResources.Add(JsonResource(
        "open-modules", OpenModulesUri,
        "Modules (files) currently open in the Delphi IDE: file path, number of module files and modified status per "
        "module, plus unsavedChanges - the IDE's own verdict whether anything at all is unsaved. Same content as the "
        "tool ide_list_open_modules. Push: resources/updated fires when the IDE has opened a file or is closing one; a "
        "change of the modified status alone is not pushed - read the resource again to see it.",
        [](const std::string&) { return SyncOnMainThread(OpenModulesJson).ToString(); }));
}

TFileEventRelay::TFileEventRelay(TMCPServer& AServer)
    : FNotifier(AddServiceNotifier<IOTAServices>(MakeRef<TFileNotifier>(AServer)))
{}

} // namespace Kelm::Mcp
