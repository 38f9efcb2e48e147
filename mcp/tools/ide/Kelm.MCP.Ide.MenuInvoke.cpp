/*
 * Judges whether a menu entry's command may run and posts the jobs that click it later on the main
 * thread. MenuCommandRefusal classifies the entry and sends it to the check that fits its reach,
 * from one project up to the whole group. An empty string means no objection, and the first reason
 * found ends a check. Both jobs find their entry anew from its selector and repeat the refusal
 * check, because menus, selection and active project can change between posting and running. The
 * start is marked right before the click, so an earlier throw counts as a refusal.
 */
#include "mcp/tools/ide/Kelm.MCP.Ide.MenuInvoke.h"

#include "common/ide/Kelm.OTAHelper.h"
#include "mcp/core/ide/Kelm.MCP.Ide.BuildGuard.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.ControlWordings.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowWordings.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.Windows.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/ProjectManager.h"
#include "platform/os/Path.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TreeView.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

bool IsHostPackage(const IOTAProject& AProject)
{
    return IsHostPackageFile(AProject.GetFileName());
}

/// The guard calls off a clean that would delete a settings file that only a person changes once it starts; refused
/// here, the call answers with the reason, rather than with a command that was run and did nothing.
bool IsClean(const TMenuCommand& ACommand, const TMenuItem& AEntry)
{
    // A command known by its verb is judged by the verb alone; otherwise the action's name
    // decides, and an entry without an action does not count as a clean.
    return ACommand.ByVerb ? ContainsText(ACommand.Verb, "Clean")
                           : AEntry.Action() && ContainsText(AEntry.Action()->Name(), "Clean");
}

std::string CleanRefusal(IOTAProject& AProject, bool ACleans)
{
    return ACleans ? BuildGuardRefusal(AProject, cmOTAClean) : std::string();
}

std::string GroupCheck(bool ACleans)
{
    // A missing module service refuses, since the group cannot be looked at; a service that
    // reports no group passes, since there is no project to protect.
    const auto modules = IdeService<IOTAModuleServices>();
    if (!modules)
        return std::string(IdeControlErrors::GroupUnreadable.English);
    const auto group = modules->GetMainProjectGroup();
    if (!group)
        return {};
    for (const auto& project : GroupProjects(*group)) {
        if (IsHostPackage(*project))
            return std::string(IdeControlErrors::HostInGroup.English);
        if (auto refusal = CleanRefusal(*project, ACleans); !refusal.empty())
            return refusal;
    }
    return {};
}

// Checks the selected project and those after it in group order. With A, B, C in the group and B
// selected, reached is false at A and true at B and C, so a host package at A does not matter.
std::string FromHereCheck(const IOTAProject& ASelected, bool ACleans)
{
    const auto modules = IdeService<IOTAModuleServices>();
    const auto group = modules ? modules->GetMainProjectGroup() : nullptr;
    if (!group)
        return std::string(IdeControlErrors::GroupUnreadable.English);
    const auto selected = ExtractFileName(ASelected.GetFileName());
    bool reached = false;
    for (const auto& project : GroupProjects(*group)) {
        // Projects are matched by file name without the directory; once reached is true it stays
        // true for the rest of the loop.
        reached = reached || SameText(ExtractFileName(project->GetFileName()), selected);
        if (reached && IsHostPackage(*project))
            return std::string(IdeControlErrors::HostFromHere.English);
        if (auto refusal = reached ? CleanRefusal(*project, ACleans) : ""; !refusal.empty())
            return refusal;
    }
    // A selection that the loop did not meet leaves the range unknown, so it is refused rather
    // than passed.
    return reached ? std::string() : std::string(IdeControlErrors::NotInGroup.English);
}

/// How many entries the holder has selected; -1 when it cannot tell.
int SelectedCountOf(const TControl* AHolder)
{
    // The cast also gives null for a null holder, so the main menu ends up at -1.
    const auto* tree = dynamic_cast<const TCustomTree*>(AHolder);
    return tree ? tree->SelectedCount() : -1;
}

std::string ProjectManagerCheck(const std::string& AVerb, const TControl* AHolder, bool ACleans)
{
    // Group-wide verbs come first because they act whatever is selected, so the selection need not
    // be readable for them.
    if (IsGroupWideVerb(AVerb))
        return GroupCheck(ACleans);
    // GetCurrentSelection yields a single project, so with two or more entries selected the others
    // would go unchecked. An unknown count of -1 passes on to the check of that one project.
    if (SelectedCountOf(AHolder) >= 2)
        return std::string(IdeControlErrors::SeveralSelected.English);
    const auto manager = IdeService<IOTAProjectManager>();
    if (!manager)
        return std::string(IdeControlErrors::SelectionUnread.English);
    std::string ident;
    const auto selected = manager->GetCurrentSelection(ident);
    if (!selected)
        return std::string(IdeControlErrors::NoProjectSelected.English);
    if (IsHostPackage(*selected))
        return std::string(IdeControlErrors::HostPackage.English);
    return IsFromHereVerb(AVerb) ? FromHereCheck(*selected, ACleans) : CleanRefusal(*selected, ACleans);
}

} // namespace

std::string MenuCommandRefusal(TMenuItem& AEntry, TControl* AHolder)
{
    // The try spans the lookups as well as the checks: a failure to read the IDE's state turns
    // into a refusal, which keeps the promise not to throw.
    try {
        const auto command = ClassifyMenuCommand(AEntry);
        if (command.CommandClass != iccSessionCommands && command.CommandClass != iccBuildCommands)
            return {};
        const bool cleans = IsClean(command, AEntry);
        if (command.ByVerb)
            return ProjectManagerCheck(command.Verb, AHolder, cleans);
        // Session commands are checked further only when they come by verb; one that is known by
        // its action alone passes here.
        if (command.CommandClass != iccBuildCommands)
            return {};
        const auto active = GetActiveProject();
        if (active && IsHostPackage(*active))
            return std::string(IdeControlErrors::HostPackage.English);
        // Asked before the active project's own clean check, as a group-wide action can reach the
        // host package or a guarded file through a project that is not active.
        if (AEntry.Action() && IsGroupWideAction(AEntry.Action()->Name()))
            return GroupCheck(cleans);
        return active ? CleanRefusal(*active, cleans) : std::string();
    } catch (const std::exception&) {
        // What cannot be read may be the host package.
        return std::string(IdeControlErrors::GroupUnreadable.English);
    }
}

TRef<IPostedJob> PostMenuInvocation(TMenuSelector ASelector)
{
    return PostIdeJob([selector = std::move(ASelector)](const TProc& AMarkStarted) {
        // Looked at when the job runs and not when it is posted, since a dialog may have opened
        // while the job waited in the queue.
        if (ModalOrCaptureActive())
            throw Exception(std::string(IdeWindowErrors::ModalWhenDue.English));
        TMenuItem* entry = nullptr;
        std::string error;
        if (!FindMainMenuEntry(selector, entry, error))
            throw Exception(Format(IdeWindowErrors::CommandSearchedAgain.English, error));
        // Gives the entry's action the chance to update its state before Visible and Enabled are
        // read.
        entry->InitiateAction();
        if (!entry->Visible() || !entry->Enabled())
            throw Exception(std::string(IdeWindowErrors::HiddenWhenDue.English));
        // The active project may have changed since the call checked the entry, and its options with it.
        if (const auto refusal = MenuCommandRefusal(*entry, nullptr); !refusal.empty())
            throw Exception(refusal);
        AMarkStarted();
        entry->Click();
    });
}

TRef<IPostedJob> PostContextMenuInvocation(TWindowHandle AWindow, std::string AControl, TMenuSelector ASelector,
                                           TIdeControlClass AChecked)
{
    return PostIdeJob(
        [AWindow, control = std::move(AControl), selector = std::move(ASelector), AChecked](const TProc& AMarkStarted) {
            // Only the mouse capture is tested here, not a running modal dialog: the menu may
            // belong to that dialog itself. The next check turns away windows that lie below one.
            if (Screen::MouseCaptured())
                throw Exception(std::string(IdeWindowErrors::CaptureWhenDue.English));
            if (!WindowRegistry::IsWindow(AWindow) || IsBelowModalDialog(AWindow))
                throw Exception(std::string(IdeWindowErrors::GoneWhenDue.English));
            TContextMenu menu;
            TControl* found = nullptr;
            TMenuItem* entry = nullptr;
            std::string error;
            if (!FindContextMenuEntry(AWindow, control, selector, menu, found, entry, error))
                throw Exception(Format(IdeWindowErrors::CommandSearchedAgain.English, error));
            // Kept as component references because closing the menu may destroy the entry or its
            // popup; both are tested again before the click.
            const TComponentRef<TMenuItem> picked = entry;
            const TComponentRef<TPopupMenu> popup = menu.Menu;
            {
                // Closes the menu at the end of this block, on each throw as well as on success,
                // and so before the click.
                const TScopeGuard close([&] { CloseContextMenu(menu); });
                entry->InitiateAction();
                // An entry with children only opens a submenu, so there is no command to run.
                if (!entry->Visible() || !entry->Enabled() || entry->Count() > 0)
                    throw Exception(std::string(IdeWindowErrors::SubmenuWhenDue.English));
                const auto command = ClassifyMenuCommand(*entry);
                if (!command.Locked.empty())
                    throw Exception(command.Locked);
                // The call gave its permission for one class. If the entry now falls into a
                // different one, that permission does not cover it, whichever class it is.
                if (command.CommandClass != AChecked)
                    throw Exception(Format(IdeWindowErrors::ClassChanged.English,
                                           IdeControlClassName(command.CommandClass), IdeControlClassName(AChecked)));
                // The holder goes along so that a multiple selection in its tree can be noticed.
                if (const auto refusal = MenuCommandRefusal(*entry, menu.Holder); !refusal.empty())
                    throw Exception(refusal);
            }
            // A person picks from a menu that has closed: its OnClose may have taken the entry away.
            if (!picked || !popup || picked->ParentMenu() != popup.Get())
                throw Exception(std::string(IdeWindowErrors::EntryGone.English));
            AMarkStarted();
            picked->Click();
        });
}

} // namespace Kelm::Mcp
