// The SBOM plug-in: writes a project's SBOM after each build that asks for one, and offers the SBOM commands.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.UILanguage.h"
#include "common/plugin/Kelm.Plugin.Base.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "platform/ide/Compile.h"
#include "platform/ide/FileFilters.h"
#include "platform/ide/Project.h"
#include "platform/ide/Services.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/Menus.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/plugin/SBOM.CompileNotifier.h"
#include "sbom/plugin/SBOM.DLLClient.h"
#include "sbom/plugin/SBOM.EngineLog.h"
#include "sbom/plugin/SBOM.ProjectConfig.h"
#include "sbom/plugin/SBOM.Windows.h"
#include "sbom/plugin/editor/Editor.SBomFile.h"
#include "sbom/plugin/options/SBOM.Options.h"
#include "sbom/plugin/ui/Tools.DM.h"

namespace Kelm::Sbom {
namespace {

// Ties the parts of the plug-in to the IDE: Init registers them and Done takes them back. The
// members hold what has to outlive Init: the menu, the notifier with its two registrations and the
// project interface.
class TSBOMPlugin : public TPluginBase
{
public:
    void Init() override
    {
        SetLogSource("SBOM");
        // Comes before the filters and the menu, since the filter name is a localised text.
        ApplyUILanguage();
        LOG.SetSink(&ForwardEngineLog);
        LOG.SetBilingualSink(&ForwardPluginLog);
        SetEditorHooks([](const std::string& ASbom, const std::string& AData,
                          const std::string& AProfile) { return EditorReportHook(ASbom, AData, AProfile); },
                       [](const std::string& ASbom) { return EditorSpdxHook(ASbom); });
        AddFileFilters();
        DM = new TDM;
        RegisterSbomWindows(GetNTAServices());
        TSBOMEditorSubView::RegisterClass();
        RegisterSbomOptionsPages();
        FCompileNotifier = MakeRef<TSBOMCompileNotifier>();
        // One notifier object is registered with two services: the compile services report start
        // and finish of a project, the IDE services report AfterCompile.
        FCompileWatch = AddHostNotifier<IOTACompileServices>(FCompileNotifier);
        FIdeWatch = AddHostNotifier<IOTAServices>(FCompileNotifier);
        // Only with this registration can AfterCompile arrive. If the flag were set without it,
        // the notifier would hold each finished build back for a call that never comes, and no
        // SBOM would be written.
        if (FIdeWatch)
            FCompileNotifier->SetHearsAfterCompile(true);
        const auto host = GetMainFunctions();
        if (!host)
            throw Exception("The SBOM plug-in needs the host's main functions");
        // FRootMenu owns the item from here on; Done destroys it by resetting the pointer.
        FRootMenu.reset(host->AddMenuItem("SBOM"));
        AddSbomMenuItems(*FRootMenu);
        // Kept in a member because Done must unregister the same object.
        FProjectConfig = NewSBOMProjectConfig();
        host->RegisterInterface(FProjectConfig);
        PluginLogInfo(Loc::FormatBoth("Log.PluginLoaded", "SBOM plugin loaded"));
    }

    void Done() override
    {
        // Empty when Init did not get as far as creating it; then there is nothing to unregister.
        if (FProjectConfig) {
            if (const auto host = GetMainFunctions())
                host->UnregisterInterface(FProjectConfig);
            FProjectConfig = nullptr;
        }
        // Both registrations are dropped before the notifier reference, so the IDE is detached
        // from the notifier first.
        FCompileWatch = {};
        FIdeWatch = {};
        FCompileNotifier = nullptr;
        LOG.SetSink(nullptr);
        SetEditorHooks(nullptr, nullptr);
        FRootMenu.reset();
        UnregisterSbomOptionsPages();
        TSBOMEditorSubView::UnregisterClass();
        UnregisterSbomWindows();
        // DM is already null while the old module is being destroyed, so code that looks at DM
        // during the deletion does not find a half-destroyed object.
        delete std::exchange(DM, nullptr);
        ResetConfig();
        RemoveFileFilters();
        PluginLogInfo(Loc::FormatBoth("Log.PluginUnloaded", "SBOM plugin unloaded"));
    }

private:
    static std::string FilterName() { return Loc::Text("Filter.SbomFiles", "SBOM Files"); }
    static constexpr std::string_view FilterMask = "*.cdx.json";

    /// Delphi always, C++Builder when the IDE has it.
    static TStringArray FilterPersonalities(const IOTAFileFilterServices& AFilters)
    {
        TStringArray personalities{std::string(DelphiPersonality)};
        // Asked again on removal, so that adding and removing go through the same selection.
        if (AFilters.PersonalityExists(std::string(CppBuilderPersonality)))
            personalities.emplace_back(CppBuilderPersonality);
        return personalities;
    }

    static void AddFileFilters()
    {
        // Without this service the plug-in works on, only without its entry in the file filters.
        const auto filters = GetHostService<IOTAFileFilterServices>();
        if (!filters)
            return;
        for (const auto& personality : FilterPersonalities(*filters)) {
            // The mask is attached to the filter by the filter's name, so the filter comes first;
            // RemoveFileFilters goes the opposite way.
            filters->AddFilter(personality, FilterName());
            filters->AddMask(personality, FilterName(), std::string(FilterMask));
        }
    }

    static void RemoveFileFilters()
    {
        const auto filters = GetHostService<IOTAFileFilterServices>();
        if (!filters)
            return;
        for (const auto& personality : FilterPersonalities(*filters)) {
            filters->RemoveMask(personality, FilterName(), std::string(FilterMask));
            filters->RemoveFilter(personality, FilterName());
        }
    }

    std::unique_ptr<TMenuItem> FRootMenu;
    TRef<TSBOMCompileNotifier> FCompileNotifier;
    // Declared after FCompileNotifier, so that on destruction, which runs in reverse order, both
    // registrations end before the notifier reference does.
    TScopedRegistration FCompileWatch;
    TScopedRegistration FIdeWatch;
    TRef<IInterface> FProjectConfig;
};

// Constructed when the module is loaded; nothing else here refers to TSBOMPlugin.
const TPluginRegistration<TSBOMPlugin> Registration;

} // namespace
} // namespace Kelm::Sbom
