/*
 * Keeps two lists in the tool bar and the active project in step, in both directions. A change of
 * the workspace moves the selection hook to the project that is now active and fills the lists
 * again; a change of that project or of its selection only fills them. A person's choice goes the
 * other way, into the project, and the handlers for it do not touch the lists themselves.
 */
#include "workbench/builder/SelectionBar.h"

#include "platform/ui/Bars.h"
#include "platform/ui/ComboBox.h"
#include "workbench/app/Workbench.h"
#include "workbench/configurations/ProjectOptions.h"
#include "workbench/core/Texts.h"
#include "workbench/shell/WorkbenchForm.h"

namespace Kelm::Workbench {

namespace {

TComboBox& AddList(TWorkbench& AWorkbench, const char* AName, const std::string& AHint, int AWidth)
{
    auto& list = AWorkbench.Window().Make<TComboBox>(AName);
    list.SetStyle(csDropDownList);
    list.SetHint(AHint);
    list.SetFixedSize(AWidth, 0);
    list.SetParent(&AWorkbench.Commands().ToolBar());
    return list;
}

// The items are replaced only where they differ, and before the index is set, since the index
// counts in the new items. "Release" in Debug, Release selects 1; a name that is not among them
// selects nothing. A list without items is disabled.
void Fill(TComboBox& AList, const TStringArray& AItems, const std::string& ASelected)
{
    if (SplitLines(AList.Items().Text()) != AItems)
        AList.Items().SetText(Join(AItems, "\n"));
    const auto index = IndexOfText(AItems, ASelected);
    AList.SetItemIndex(index ? static_cast<int>(*index) : -1);
    AList.SetEnabled(!AItems.empty());
}

/// The base is offered only while it is active: it is what the others share, not something to build.
TStringArray ConfigurationNames(const TProject& AProject)
{
    TStringArray names;
    // An empty ParentKey marks the base. With Base, Debug and Release, an active Debug gives Debug
    // and Release, and an active Base gives all three.
    for (const auto& configuration : TConfigurationTree(AProject.Xml()).Configurations())
        if (!configuration.ParentKey.empty() || configuration.Name == AProject.GetCurrentConfiguration())
            names.push_back(configuration.Name);
    return names;
}

} // namespace

TSelectionBar::TSelectionBar(TWorkbench& AWorkbench)
    : FWorkspace(AWorkbench.Workspace()),
      FConfigurations(AddList(AWorkbench, "ConfigurationList", Tr("Build configuration", "Build-Konfiguration"), 130)),
      FPlatforms(AddList(AWorkbench, "PlatformList", Tr("Target platform", "Zielplattform"), 100))
{
    FConfigurations.OnSelect = [this] { ChooseConfiguration(); };
    FPlatforms.OnSelect = [this] { ChoosePlatform(); };
    FWorkspaceChanged = FWorkspace.OnChange.Connect([this] { FollowActiveProject(); });
    // Heard for other modules too, but the lists show nothing of those. Without an active project
    // the comparison fails for every module.
    FModuleChanged = AWorkbench.Modules().OnModuleChanged.Connect([this](TIdeModule& AModule) {
        if (&AModule == FWorkspace.ActiveProject())
            Refresh();
    });
    // The hooks tell only of later changes, so the first filling is done here.
    FollowActiveProject();
}

TSelectionBar::~TSelectionBar()
{
    // The window made the lists, and their handlers hold a pointer to this object, so they must
    // not keep them beyond its life.
    FConfigurations.OnSelect = FPlatforms.OnSelect = nullptr;
}

void TSelectionBar::FollowActiveProject()
{
    auto* project = FWorkspace.ActiveProject();
    // Takes the place of the hook on the project before; without a project an empty one does.
    FSelectionChanged = project ? project->OnSelectionChanged.Connect([this] { Refresh(); }) : THook();
    Refresh();
}

void TSelectionBar::Refresh()
{
    if (const auto* project = FWorkspace.ActiveProject()) {
        Fill(FConfigurations, ConfigurationNames(*project), project->GetCurrentConfiguration());
        Fill(FPlatforms, project->GetSupportedPlatforms(), project->GetCurrentPlatform());
    } else {
        Fill(FConfigurations, {}, {});
        Fill(FPlatforms, {}, {});
    }
}

void TSelectionBar::ChooseConfiguration()
{
    // Relies on there being an active project: without one, Refresh leaves the lists empty and
    // disabled.
    auto& project = *FWorkspace.ActiveProject();
    const auto chosen = TConfigurationTree(project.Xml()).FindByName(FConfigurations.Text());
    // A name that the project no longer has, or the one already active, must not mark the project
    // as modified.
    if (!chosen || chosen->Name == project.GetCurrentConfiguration())
        return;
    project.Options().SetActiveConfiguration(project.Options().Node({chosen->Key}));
    project.MarkModified();
}

// Choosing a platform is also how a person adds it to the project.
void TSelectionBar::ChoosePlatform()
{
    auto& project = *FWorkspace.ActiveProject();
    const auto chosen = FPlatforms.Text();
    // Choosing the current platform again changes nothing, not even whether it is enabled.
    if (chosen == project.GetCurrentPlatform())
        return;
    project.SetCurrentPlatform(chosen);
    project.SetEnabled(chosen, true);
}

} // namespace Kelm::Workbench
