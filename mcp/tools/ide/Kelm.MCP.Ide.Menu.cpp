#include "mcp/tools/ide/Kelm.MCP.Ide.Menu.h"

#include "mcp/tools/ide/Kelm.MCP.Ide.ControlWordings.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.Controls.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/LocalMenu.h"
#include "platform/ide/Services.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TreeView.h"

#include <fmt/format.h>

#include <array>

namespace Kelm::Mcp {

namespace {

using TNames = std::span<const std::string_view>;

constexpr std::array<std::string_view, 5> SessionActions{"FileExitCommand", "FileCloseCommand", "FileCloseAllCommand",
                                                         "ComponentInstallPackagesCommand",
                                                         "ComponentAddtoPackageCommand"};
constexpr std::array<std::string_view, 17> BuildActions{
    "ProjectCompileCommand", "ProjectBuildCommand",   "ProjectCompileAllCommand", "ProjectBuildAllCommand",
    "ProjectCleanCommand",   "ProjectSyntaxCommand",  "ProjectStopBuildCommand",  "RunRunCommand",
    "RunRunNoDebugCommand",  "RunStepOverCommand",    "RunTraceIntoCommand",      "RunTraceToSourceCommand",
    "RunGotoCursorCommand",  "RunUntilReturnCommand", "RunResetCommand",          "RunPauseCommand",
    "RunDetachCommand"};
constexpr std::array<std::string_view, 12> BuildVerbs{"Make",
                                                      "Build",
                                                      "Clean",
                                                      "FromHere",
                                                      "CompileFromHere",
                                                      "BuildFromHere",
                                                      "CleanFromHere",
                                                      "Run",
                                                      "Run Without Debugging",
                                                      "CompileAll",
                                                      "BuildAll",
                                                      "CleanAll"};
constexpr std::array<std::string_view, 2> GroupWideActions{"ProjectCompileAllCommand", "ProjectBuildAllCommand"};
constexpr std::array<std::string_view, 4> FromHereVerbs{"FromHere", "CompileFromHere", "BuildFromHere",
                                                        "CleanFromHere"};
constexpr std::array<std::string_view, 3> GroupWideVerbs{"CompileAll", "BuildAll", "CleanAll"};
constexpr std::array<std::string_view, 2> SessionVerbs{"Install", "Uninstall"};
constexpr std::array<std::string_view, 14> VcsVerbs{
    "CommitParent",     "UpdateParent",   "GitCleanParent",   "GitPushParent", "RootDirCommit",
    "ProjectDirCommit", "UpdateRootDir",  "UpdateProjectDir", "RootDirClean",  "ProjectDirClean",
    "RootDirPush",      "ProjectDirPush", "Commit",           "Revert"};
constexpr std::array<std::string_view, 5> ProjectVerbs{"RemoveFile", "RemoveProjectsFromGroup", "Rename", "RemoveItem",
                                                       "RenameGroup"};
constexpr std::array<std::string_view, 35> NeutralVerbs{"BuildSooner",
                                                        "BuildLater",
                                                        "Add",
                                                        "AddNew",
                                                        "AddReference",
                                                        "Save",
                                                        "SaveAs",
                                                        "Activate",
                                                        "Sort",
                                                        "SortName",
                                                        "SortModified",
                                                        "SortType",
                                                        "SortPath",
                                                        "SortAuto",
                                                        "GitParent",
                                                        "SvnLogParent",
                                                        "RootDirLog",
                                                        "ProjectDirLog",
                                                        "ShowInExplorer",
                                                        "CopyFilePath",
                                                        "ViewSource",
                                                        "Dependencies",
                                                        "Compare",
                                                        "Options",
                                                        "Open",
                                                        "OpenIn",
                                                        "AddNewProject",
                                                        "AddExistingProject",
                                                        "SaveGroup",
                                                        "SaveGroupAs",
                                                        "NewConfiguration",
                                                        "NewOptionSet",
                                                        "Apply",
                                                        "Edit",
                                                        "AddPlatform"};

constexpr auto NoVerbLock = IdeControlErrors::NoVerb.English;

/// Exact names, compared without regard to case and in full.
bool Lists(TNames ANames, std::string_view AName)
{
    return std::ranges::any_of(ANames, [&](std::string_view AMember) { return SameText(AMember, AName); });
}

/// An empty segment names nothing: every entry without a name or caption would match it.
bool Matches(TMenuItem& AEntry, const std::string& ASegment)
{
    if (ASegment.empty())
        return false;
    if (NormalizeMenuCaption(AEntry.Caption()) == NormalizeMenuCaption(ASegment) || SameText(AEntry.Name(), ASegment))
        return true;
    const auto verb = MenuVerbText(AEntry);
    return !verb.empty() && SameText(verb, ASegment);
}

std::string AvailableList(const TMenuItem& AParent)
{
    std::vector<std::string> captions;
    for (auto* item : AParent.Items())
        if (!item->IsLine())
            captions.push_back("\"" + StripMenuCaption(item->Caption()) + "\"");
    return Join(captions, ", ");
}

TMenuItem* FindByName(TMenuItem& AParent, const std::string& AValue, bool AByAction)
{
    for (auto* item : AParent.Items()) {
        const auto* action = item->Action();
        if (AByAction ? action && SameText(action->Name(), AValue) : SameText(item->Name(), AValue))
            return item;
        if (auto* found = FindByName(*item, AValue, AByAction))
            return found;
    }
    return nullptr;
}

/// What a person opens as a submenu rather than runs: an entry with sub-entries, and every entry of the menu bar,
/// which shows each as a menu however empty it is until it has filled itself.
bool OpensAsSubmenu(const TMenuItem& AEntry)
{
    const bool onMenuBar =
        AEntry.Parent() && !AEntry.Parent()->Parent() && dynamic_cast<TMainMenu*>(AEntry.ParentMenu());
    return AEntry.Count() > 0 || onMenuBar;
}

bool FindByPath(TMenuItem& ARoot, const std::string& APath, TMenuItem*& AEntry, std::string& AError)
{
    auto* current = &ARoot;
    std::vector<std::string> walked;
    for (const auto& raw : Split(APath, '|')) {
        const auto segment = Trim(raw);
        // Opening an entry clicks it; a command is no submenu, so a path never runs it on its way down.
        const bool opens = current == &ARoot || OpensAsSubmenu(*current);
        if (current != &ARoot && opens)
            current->Open();
        TMenuItem* next = nullptr;
        if (opens)
            for (auto* item : current->Items())
                if (!item->IsLine() && Matches(*item, segment)) {
                    next = item;
                    break;
                }
        if (!next) {
            AError = walked.empty() ? Format(IdeControlErrors::NoTopEntry.English, segment, AvailableList(*current))
                                    : Format(IdeControlErrors::NoEntryBelow.English, segment, Join(walked, "|"),
                                             AvailableList(*current));
            return false;
        }
        walked.push_back(StripMenuCaption(next->Caption()));
        current = next;
    }
    AEntry = current;
    return true;
}

std::string ModuleNameOf(const void* AAddress)
{
    return AAddress ? ExtractFileName(ModulePathOf(AAddress)) : std::string();
}

} // namespace

std::string StripMenuCaption(std::string_view ACaption)
{
    return Trim(StripHotkey(ACaption));
}

std::string NormalizeMenuCaption(std::string_view ACaption)
{
    auto caption = StripMenuCaption(ACaption);
    if (caption.ends_with("..."))
        caption.resize(caption.size() - 3);
    else if (caption.ends_with("\u2026"))
        caption.resize(caption.size() - std::string_view("\u2026").size());
    return LowerCase(Trim(caption));
}

IOTALocalMenu* MenuVerbObject(TMenuItem& AEntry)
{
    return dynamic_cast<IOTALocalMenu*>(&AEntry);
}

std::string MenuVerbText(TMenuItem& AEntry)
{
    const auto* verb = MenuVerbObject(AEntry);
    return verb ? verb->GetVerb() : std::string();
}

std::string MenuEntryModule(TMenuItem& AEntry)
{
    if (const auto* action = AEntry.Action())
        // An action without a handler of its own runs the code of its class.
        return ModuleNameOf(action->OnExecute ? HandlerAddress(action->OnExecute)
                                              : static_cast<const void*>(typeid(*action).name()));
    return ModuleNameOf(HandlerAddress(AEntry.OnClick));
}

bool FindMenuEntry(TMenuItem& ARoot, const TMenuSelector& ASelector, TMenuItem*& AEntry, std::string& AError)
{
    AEntry = nullptr;
    AError.clear();
    const auto value = Trim(ASelector.Value);
    if (ASelector.Kind == mskPath) {
        if (value.empty()) {
            AError = std::string(IdeControlErrors::EmptyPath.English);
            return false;
        }
        return FindByPath(ARoot, ASelector.Value, AEntry, AError);
    }
    AEntry = FindByName(ARoot, value, ASelector.Kind == mskAction);
    if (!AEntry)
        AError = ASelector.Kind == mskAction ? Format(IdeControlErrors::NoActionEntry.English, value)
                                             : Format(IdeControlErrors::NoNamedEntry.English, value);
    return AEntry != nullptr;
}

TMenuCommand ClassifyMenuCommand(TMenuItem& AEntry)
{
    TMenuCommand command;
    auto* verbObject = MenuVerbObject(AEntry);
    if (!verbObject && typeid(AEntry) == typeid(TMenuItem) && AEntry.Parent())
        verbObject = MenuVerbObject(*AEntry.Parent());
    const auto* parent = AEntry.Parent();
    if (!verbObject && parent &&
        std::ranges::any_of(parent->Items(), [](TMenuItem* AItem) { return MenuVerbObject(*AItem) != nullptr; })) {
        command.ByVerb = true;
        command.Locked = NoVerbLock;
        return command;
    }
    if (verbObject) {
        command.ByVerb = true;
        command.Verb = verbObject->GetVerb();
        if (command.Verb.empty())
            command.Locked = NoVerbLock;
        else if (Lists(BuildVerbs, command.Verb))
            command.CommandClass = iccBuildCommands;
        else if (Lists(SessionVerbs, command.Verb))
            command.CommandClass = iccSessionCommands;
        else if (Lists(VcsVerbs, command.Verb))
            command.CommandClass = iccVcsCommands;
        else if (Lists(ProjectVerbs, command.Verb))
            command.CommandClass = iccProjectCommands;
        else if (!Lists(NeutralVerbs, command.Verb))
            command.Locked = Format(IdeControlErrors::UnclassifiedVerb.English, command.Verb);
        return command;
    }
    if (const auto* action = AEntry.Action()) {
        if (Lists(SessionActions, action->Name()))
            command.CommandClass = iccSessionCommands;
        else if (Lists(BuildActions, action->Name()))
            command.CommandClass = iccBuildCommands;
    }
    return command;
}

bool IsGroupWideAction(std::string_view AAction)
{
    return Lists(GroupWideActions, AAction);
}

bool IsGroupWideVerb(std::string_view AVerb)
{
    return Lists(GroupWideVerbs, AVerb);
}

bool IsFromHereVerb(std::string_view AVerb)
{
    return Lists(FromHereVerbs, AVerb);
}

TMainMenu* IdeMainMenu()
{
    const auto services = IdeService<INTAServices>();
    return services ? services->GetMainMenu() : nullptr;
}

bool FindMainMenuEntry(const TMenuSelector& ASelector, TMenuItem*& AEntry, std::string& AError)
{
    auto* menu = IdeMainMenu();
    if (!menu) {
        AEntry = nullptr;
        AError = std::string(IdeControlErrors::NoMainMenu.English);
        return false;
    }
    return FindMenuEntry(menu->Items(), ASelector, AEntry, AError);
}

TJson MenuEntryJson(TMenuItem& AEntry, int ADepth)
{
    AEntry.InitiateAction();
    auto entry = TJson::Object({{"caption", StripMenuCaption(AEntry.Caption())}});
    if (!AEntry.Name().empty())
        entry.Add("name", AEntry.Name());
    if (const auto* action = AEntry.Action())
        entry.Add("action", action->Name());
    if (const auto verb = MenuVerbText(AEntry); !verb.empty())
        entry.Add("verb", verb);
    entry.Add("enabled", AEntry.Enabled()).Add("visible", AEntry.Visible());
    if (AEntry.Checked())
        entry.Add("checked", true);
    if (AEntry.ShortCut() != 0)
        entry.Add("shortcut", ShortCutToText(AEntry.ShortCut()));
    if (const auto module = MenuEntryModule(AEntry); !module.empty())
        entry.Add("module", module);
    const auto command = ClassifyMenuCommand(AEntry);
    if (!command.Locked.empty())
        entry.Add("locked", command.Locked);
    else if (command.CommandClass != iccOther)
        entry.Add("commandClass", IdeControlClassName(command.CommandClass));
    if (AEntry.Count() == 0)
        return entry;
    entry.Add("hasSubmenu", true);
    if (AEntry.OnClick)
        entry.Add("dynamic", true);
    if (ADepth <= 0)
        return entry.Add("itemCount", AEntry.Count());
    try {
        AEntry.Open();
    } catch (const Exception& AError) {
        entry.Add("expandError", AError.ClassName() + ": " + AError.Message());
    }
    auto items = TJson::Array();
    for (auto* item : AEntry.Items())
        if (!item->IsLine())
            items.Append(MenuEntryJson(*item, ADepth - 1));
    return entry.Add("items", std::move(items));
}

bool FindContextMenu(TControl& AControl, TContextMenu& AMenu, std::string& AError)
{
    AMenu = {};
    AError.clear();
    const auto handles = [](const TControl& AOne) { return static_cast<bool>(AOne.OnContextPopup); };
    if (auto* tree = dynamic_cast<TCustomTree*>(&AControl); tree && tree->OnGetPopupMenu && tree->Selected())
        if (auto* menu = tree->OnGetPopupMenu(*tree->Selected())) {
            AMenu = {menu, tree, "OnGetPopupMenu",
                     tree->ClientToScreen(tree->Selected()->DisplayRect(false).CenterPoint()),
                     handles(*tree) ? tree : nullptr};
            return true;
        }
    for (TControl* control = &AControl; control; control = control->Parent()) {
        if (!AMenu.ContextPopupHandler && handles(*control))
            AMenu.ContextPopupHandler = control;
        if (auto* menu = control->PopupMenu(); menu && menu->AutoPopup) {
            AMenu.Menu = menu;
            AMenu.Holder = control;
            AMenu.Source = "PopupMenu";
            AMenu.ScreenPoint = control->ClientToScreen({0, 0});
            return true;
        }
    }
    AMenu = {};
    AError = std::string(IdeControlErrors::NoContextMenu.English);
    return false;
}

void OpenContextMenu(const TContextMenu& AMenu)
{
    AMenu.Menu->PopupComponent = AMenu.Holder;
    AMenu.Menu->PopupPoint = AMenu.ScreenPoint;
    AMenu.Menu->DoPopup();
}

void CloseContextMenu(const TContextMenu& AMenu)
{
    AMenu.Menu->DoClose();
}

TJson ContextMenuJson(const TContextMenu& AMenu)
{
    auto menu = TJson::Object({{"name", AMenu.Menu->Name()},
                               {"class", AMenu.Menu->ClassName()},
                               {"source", AMenu.Source},
                               {"holder", AMenu.Holder->Name()},
                               {"holderClass", AMenu.Holder->ClassName()},
                               {"filledOnOpen", static_cast<bool>(AMenu.Menu->OnPopup)}});
    if (AMenu.Menu->OnPopup)
        menu.Add("onPopupModule", ModuleNameOf(HandlerAddress(AMenu.Menu->OnPopup)));
    if (AMenu.ContextPopupHandler)
        menu.Add("contextPopupHandler", AMenu.ContextPopupHandler->Name())
            .Add("contextPopupNote", "The control handles OnContextPopup, which runs before the menu opens for a "
                                     "person; it was not run, so the menu may differ from what a person sees.");
    return menu;
}

bool FindContextMenuEntry(TWindowHandle AWindow, std::string_view AControlName, const TMenuSelector& ASelector,
                          TContextMenu& AMenu, TControl*& AControl, TMenuItem*& AEntry, std::string& AError)
{
    AControl = nullptr;
    AEntry = nullptr;
    auto* windowControl = FindControl(AWindow);
    if (!windowControl) {
        AError = std::string(IdeControlErrors::NoVclFormMenus.English);
        return false;
    }
    AControl = windowControl;
    if (!Trim(AControlName).empty() && !(AControl = FindControlByName(*windowControl, AControlName, AError)))
        return false;
    if (!FindContextMenu(*AControl, AMenu, AError))
        return false;
    OpenContextMenu(AMenu);
    bool found = false;
    try {
        found = FindMenuEntry(AMenu.Menu->Items(), ASelector, AEntry, AError);
    } catch (...) {
        CloseContextMenu(AMenu);
        throw;
    }
    if (!found)
        CloseContextMenu(AMenu);
    return found;
}

} // namespace Kelm::Mcp
