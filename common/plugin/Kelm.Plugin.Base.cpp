#include "common/plugin/Kelm.Plugin.Base.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.MdHint.h"
#include "common/ide/Kelm.OTAHelper.UILanguage.h"
#include "platform/ide/IdeServices.h"
#include "platform/runtime/Export.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <iostream>

namespace Kelm {
namespace {

// Plain pointers: the registration, a static of another file, uses them at both ends of the module's life.
constinit TPluginClass PluginClass = nullptr;
constinit TPluginBase* Plugin = nullptr;

void CreatePlugin()
{
    if (!PluginClass || Plugin)
        return;
    SetLogSource(DefaultLogSource);
    Plugin = PluginClass().release();
    Plugin->Init();
}

void FreePlugin()
{
    const TScopeGuard freeHint(FreeMdHint);
    if (const std::unique_ptr<TPluginBase> plugin{std::exchange(Plugin, nullptr)})
        plugin->Done();
}

void StartPlugin(const TGetInterface& AGetInterface)
{
    SetHostLookup(AGetInterface);
    const auto hostsIde = GetHostService<IBorlandIDEServices>();
    if (hostsIde && !BorlandIDEServices())
        SetBorlandIDEServices(hostsIde);

    CreatePlugin();

    if (!BorlandIDEServices())
        PluginLogWarning(Loc::FormatBoth("PluginBase.NoIdeServices",
                                         "No IBorlandIDEServices available - the plugin runs without OTA services"));
    else if (!hostsIde)
        PluginLogWarning(
            Loc::FormatBoth("PluginBase.OwnIdeServices",
                            "The host does not provide IBorlandIDEServices - the plugin uses the IDE's own"));
}

/// The log has one line for each entry.
std::string OnOneLine(std::string_view AText)
{
    std::string line;
    for (const char c : AText) {
        if (c != '\r' && c != '\n')
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    return line;
}

/// ADefault names the log source, the class and the message. A box that nobody can answer would hold the IDE's start
/// or end for ever, and the failed plug-in may be the MCP server that an agent would answer it through: so a headless
/// run logs the failure and prints it instead.
void ShowFailure(std::string_view AKey, TFormatPattern<std::string, std::string, std::string> ADefault,
                 const TFailure& AFailure)
{
    CatchFailure([&] {
        ApplyUILanguage(); // The plug-in may have failed before it got to that.
        const auto text = Loc::FormatBoth(AKey, ADefault, GetLogSource(), AFailure.ClassName, AFailure.Message);
        if (HasApplication() && Application().SomeoneCanAnswer())
            return static_cast<void>(MessageDlg(text.Shown, mtError));
        const Loc::TBilingual line{OnOneLine(text.Shown), OnOneLine(text.English)};
        PluginLogError(line);
        std::cerr << line.Shown << std::endl;
    });
}

void StopPlugin()
{
    if (const auto failure = CatchFailure(FreePlugin))
        ShowFailure("Plugin.ShutdownFailed", "Plugin shutdown failed [%s]\\n\\n%s:\\n%s", *failure);
}

} // namespace

TPluginRegistrationBase::TPluginRegistrationBase(TPluginClass APluginClass)
{
    UseIdeMdHint();
    PluginClass = APluginClass;
}

TPluginRegistrationBase::~TPluginRegistrationBase()
{
    StopPlugin();
}

KELM_EXPORT void InitPlugin(const TGetInterface& AGetInterface)
{
    if (const auto failure = CatchFailure([&] { StartPlugin(AGetInterface); })) {
        CatchFailure(FreePlugin);
        ShowFailure("Plugin.InitFailed", "Plugin initialization failed [%s]\\n\\n%s:\\n%s", *failure);
    }
}

KELM_EXPORT void Shutdown()
{
    StopPlugin();
}

} // namespace Kelm
