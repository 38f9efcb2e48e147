/*
 * Shows the workspace's group, projects and files as a tree and runs the commands of its context
 * menu. Signals from the workspace and from XML modules lead to `Refresh`, which lists everything
 * as flat nodes, rebuilds the tree only if that list differs from the one shown, and marks the
 * active project. Each tree node carries a copy of its list entry, from which the menu, the double
 * click, the Enter key and the selection query work. The menu is filled anew at each popup from
 * the registered verbs that fit the kind of the selected node.
 */
#include "workbench/projects/ProjectManager.h"

#include "platform/ide/LocalMenu.h"
#include "platform/os/Path.h"
#include "platform/pascal/ProjectFiles.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DockableForm.h"
#include "platform/ui/Menus.h"
#include "workbench/app/Workbench.h"
#include "workbench/core/Guarded.h"
#include "workbench/docking/DockSite.h"
#include "workbench/modules/DiskFile.h"
#include "workbench/shell/Commands.h"

#include <functional>
#include <map>
#include <set>

namespace Kelm::Workbench {

namespace {

/// Add-ons know the window by this class name.
class TProjectManagerForm : public TDockableForm
{};

// The caption depends on the language, so code that holds the item can ask it for its verb
// instead.
class TLocalMenuItem : public TMenuItem, public TInterfacedObject<IOTALocalMenu>
{
public:
    using TMenuItem::TMenuItem;

    std::string GetVerb() const override { return Verb; }

    std::string Verb;
};

// Relies on `FillTree` having stored a `TProjectNode` in the node; `any_cast` throws for anything
// else. The reference ends with the tree node, so callers that may cause a refill copy the data
// first.
const TProjectNode& DataOf(const TTreeNode& ANode)
{
    return std::any_cast<const TProjectNode&>(ANode.Data);
}

} // namespace

TProjectManager::TProjectManager(TWorkbench& AWorkbench)
    : FWorkbench(AWorkbench), FForm(std::make_unique<TProjectManagerForm>()),
      FTree(FForm->Make<TVirtualStringTree>("ProjectTree")), FMenu(FForm->Make<TPopupMenu>("ProjectMenu"))
{
    FForm->SetName("ProjectManagerForm");
    FForm->SetCaption(Tr("Projects", "Projekte"));
    FForm->SetLayout(Column({Grow(FTree)}).Margin(0));
    auto& images = FForm->Make<TImageList>("NodeImages");
    for (const auto icon : {siFolder, siProject, siFile}) // By TProjectNodeKind.
        images.Add(icon);
    FTree.SetImages(&images);
    FTree.SetBorder(false);
    FTree.SetPopupMenu(&FMenu);
    FMenu.OnPopup = [this] { FillMenu(); };
    FTree.OnDblClick = [this] { OpenSelected(); };
    // Only Enter is marked as handled; other keys are left to the tree.
    FTree.OnKeyDown = [this](TKeyEvent& AEvent) {
        AEvent.Handled = AEvent.Key == vkReturn;
        if (AEvent.Handled)
            OpenSelected();
    };
    AddOwnVerbs();
    AWorkbench.Services().Add(this);

    AWorkbench.Docks().Add(*FForm, dsLeft);
    AWorkbench.Docks().Reveal(*FForm);
    AWorkbench.Commands().Add(mnView, {.Name = "ViewProjectManagerCommand",
                                       .Caption = Tr("&Projects", "&Projekte"),
                                       .BeginsGroup = true,
                                       .Execute = [this] { FWorkbench.Docks().Present(*FForm); }});
    FWorkspaceChanged = AWorkbench.Workspace().OnChange.Connect([this] { Refresh(); });
    // Changes to modules that aren't XML are skipped, which spares listing the nodes again for
    // them.
    FModuleChanged = AWorkbench.Modules().OnModuleChanged.Connect([this](TIdeModule& AModule) {
        if (dynamic_cast<TXmlModule*>(&AModule))
            Refresh();
    });
}

// The order of the calls is the order in the menu, and verbs added later follow these. The
// callbacks may use `Project` unchecked because they are registered only for projects and files,
// whose nodes always have one. Those for `pnGroup` may use `Group()` because such a node is listed
// only while there is a group.
void TProjectManager::AddOwnVerbs()
{
    auto& workspace = FWorkbench.Workspace();
    AddVerb({"Open", Tr("&Open", "Ö&ffnen"), {pnFile}, [&workspace](const auto& ANode) {
                 workspace.Open(ANode.FileName);
             }});
    AddVerb({"Activate",
             Tr("&Activate", "&Aktivieren"),
             {pnProject},
             [&workspace](const auto& ANode) { workspace.Activate(*ANode.Project); },
             [&workspace](const auto& ANode) { return ANode.Project != workspace.ActiveProject(); }});
    AddVerb({"ViewSource", Tr("&View Source", "&Quelltext anzeigen"), {pnProject}, [](const auto& ANode) {
                 ANode.Project->Show();
             }});
    AddVerb({"Save",
             Tr("&Save", "&Speichern"),
             {pnProject},
             [](const auto& ANode) { ANode.Project->Save(false, false); },
             [](const auto& ANode) { return ANode.Project->IsModified(); }});
    AddVerb({"RemoveProjectsFromGroup",
             Tr("&Remove from Group", "Aus der Gruppe &entfernen"),
             {pnProject},
             [this](const auto& ANode) { RemoveFromGroup(*ANode.Project); },
             [&workspace](const auto&) { return workspace.Group() != nullptr; }});
    AddVerb({"SaveGroup",
             Tr("&Save Group", "Gruppe &speichern"),
             {pnGroup},
             [&workspace](const auto&) { workspace.Group()->Save(false, false); },
             [&workspace](const auto&) { return workspace.Group()->IsModified() || workspace.Group()->IsUntitled(); }});
    AddVerb(
        {"SaveGroupAs", Tr("Save Group &As...", "Gruppe speichern &unter..."), {pnGroup}, [&workspace](const auto&) {
             workspace.Group()->Save(true, false);
         }});
    AddVerb({"AddToProject", Tr("A&dd...", "&Hinzufügen..."), {pnProject}, [this](const auto& ANode) {
                 AddFiles(*ANode.Project);
             }});
    // The project's own source is listed as a file node too. This entry and the next one are
    // disabled for it.
    AddVerb({"RemoveFromProject",
             Tr("Remo&ve From Project", "Aus dem Projekt ent&fernen"),
             {pnFile},
             [this](const auto& ANode) { RemoveFile(ANode); },
             [](const auto& ANode) { return ANode.FileName != ANode.Project->Editor()->GetFileName(); }});
    AddVerb({"Rename",
             Tr("Re&name...", "&Umbenennen..."),
             {pnFile},
             [this](const auto& ANode) { RenameFile(ANode); },
             [](const auto& ANode) { return ANode.FileName != ANode.Project->Editor()->GetFileName(); }});
    AddVerb({"CopyFilePath", Tr("Copy &Path", "&Pfad kopieren"), {pnGroup, pnProject, pnFile}, [](const auto& ANode) {
                 SetClipboardText(ANode.FileName);
             }});
}

// For a file this gives the file's path and the project that owns it. For the group it gives the
// group's path and no project, and without a selection both are empty.
TRef<IOTAProject> TProjectManager::GetCurrentSelection(std::string& AIdent) const
{
    AIdent.clear();
    if (!FTree.Selected())
        return {};
    const auto& node = DataOf(*FTree.Selected());
    AIdent = node.FileName;
    return node.Project;
}

namespace {

/// The project's files in its order, each followed by those that it lists under it.
void AddFileNodes(TProject& AProject, std::vector<TProjectNode>& ANodes)
{
    const auto files = AProject.ListedFiles();
    std::map<std::string, std::vector<const TProject::TListedFile*>> children; // By the parent's key.
    std::set<std::string> listed;
    // All keys are collected first, because a file may be listed ahead of its parent.
    for (const auto& file : files)
        listed.insert(file.Key);
    std::vector<const TProject::TListedFile*> tops;
    TPathLookups lookups;
    for (const auto& file : files) {
        const auto parent = file.Parent.empty() ? std::string() : TDiskFile::KeyOf(file.Parent, lookups);
        // A file whose parent isn't listed, or that names itself as its parent, goes to the top
        // level, so it still appears.
        if (listed.contains(parent) && parent != file.Key)
            children[parent].push_back(&file);
        else
            tops.push_back(&file);
    }
    std::set<std::string> added;
    const std::function<void(const TProject::TListedFile&, int)> add = [&](const TProject::TListedFile& AFile,
                                                                           int ADepth) {
        // Shows each key once and ends cycles. If X and Y name each other as parent, neither is at
        // the top; the last loop adds X at depth 0 and Y at 1, comes back to X and stops here.
        if (!added.insert(AFile.Key).second)
            return;
        ANodes.push_back({pnFile, AFile.FileName, &AProject, ADepth});
        // The recursion may insert entries into `children` while this loop runs over one of them.
        // A `std::map` keeps its elements in place, so the loop stays valid.
        for (const auto* child : children[AFile.Key])
            add(*child, ADepth + 1);
    };
    for (const auto* file : tops)
        add(*file, 0);
    // Files whose parents list each other have no way down from the top.
    for (const auto& file : files)
        add(file, 0);
}

} // namespace

const std::vector<TProjectNode>& TProjectManager::FileNodesOf(TProject& AProject)
{
    // A new entry has version 0 and no nodes, so the files are listed on first use only if the
    // project's version isn't 0. After that they are listed again whenever the version differs.
    auto& known = FFileNodes[&AProject];
    if (known.FilesVersion != AProject.FilesVersion()) {
        known = {AProject.FilesVersion(), {}};
        AddFileNodes(AProject, known.Nodes);
    }
    return known.Nodes;
}

// Each node comes after the one it belongs under, which `FillTree` relies on. A group with one
// project gives the group, the project, the project's own source and then its other files.
std::vector<TProjectNode> TProjectManager::ListNodes()
{
    const auto& workspace = FWorkbench.Workspace();
    std::vector<TProjectNode> nodes;
    if (workspace.Group())
        nodes.push_back({pnGroup, workspace.Group()->GetFileName()});
    std::set<const TProject*> open;
    for (const auto& project : workspace.Projects()) {
        open.insert(project.Get());
        nodes.push_back({pnProject, project->GetFileName(), project.Get()});
        nodes.push_back({pnFile, project->Editor()->GetFileName(), project.Get()});
        std::ranges::copy(FileNodesOf(*project), std::back_inserter(nodes));
    }
    // The keys are bare addresses. An entry left behind could be taken for that of a new project
    // created at the same address.
    std::erase_if(FFileNodes, [&open](const auto& AEntry) { return !open.contains(AEntry.first); });
    return nodes;
}

void TProjectManager::Refresh()
{
    auto nodes = ListNodes();
    // An unchanged list leaves the tree alone, and with it the selection and what is expanded.
    if (nodes != FNodes) {
        FNodes = std::move(nodes);
        FillTree();
    }
    // Runs even when the list is the same, because activating another project changes no node.
    for (auto* node = FTree.GetFirst(); node; node = node->GetNext())
        if (DataOf(*node).Kind == pnProject)
            node->SetFontStyle(DataOf(*node).Project == FWorkbench.Workspace().ActiveProject() ? TFontStyles{fsBold}
                                                                                               : TFontStyles{});
}

void TProjectManager::FillTree()
{
    // Selection and collapsed nodes are copied out as values, since `Clear` destroys the nodes
    // that hold them.
    const auto selected = FTree.Selected() ? std::optional(DataOf(*FTree.Selected())) : std::nullopt;
    std::set<std::string> collapsed;
    for (const auto* node = FTree.GetFirst(); node; node = node->GetNext())
        if (node->HasChildren() && !node->Expanded())
            collapsed.insert(DataOf(*node).FileName);

    FTree.Clear();
    // `parents[pnProject]` is set by a group node and `parents[pnFile]` by a project node. Without
    // a group the former stays null, so the projects have no parent.
    std::array<TTreeNode*, pnFile + 1> parents{}; // By the kind of the child.
    std::vector<TTreeNode*> files;                // By depth.
    for (const auto& data : FNodes) {
        const auto caption = data.Kind == pnFile ? ExtractFileName(data.FileName) : ExtractFileStem(data.FileName);
        const bool belowFile = data.Kind == pnFile && data.Depth > 0 && data.Depth <= std::ssize(files);
        auto& node = FTree.AddChild(belowFile ? files[data.Depth - 1] : parents[data.Kind], caption, data.Kind);
        node.Data = data;
        if (data.Kind < pnFile)
            parents[data.Kind + 1] = &node;
        else {
            // Keeps the path from the top file down to this one. With depths 0, 1, 1 the third
            // file replaces the second, and both end up below the first. A project's files start
            // at depth 0, which drops the path left by the project before.
            files.resize(data.Depth);
            files.push_back(&node);
        }
        // Set as children arrive, since a node has none yet at its own turn. Parents that weren't
        // collapsed before, new ones included, are expanded.
        if (auto* parent = node.Parent())
            parent->SetExpanded(!collapsed.contains(DataOf(*parent).FileName));
        // All fields must be equal, so a file that moved to another depth isn't selected again.
        if (data == selected)
            FTree.SetSelected(&node);
    }
}

void TProjectManager::FillMenu()
{
    FMenu.Items().Clear();
    if (!FTree.Selected())
        return;
    // A copy, because the tree may be refilled while the menu is open; the click handlers keep
    // their own copies of it.
    const auto node = DataOf(*FTree.Selected());
    for (const auto& verb : FVerbs) {
        if (!verb.Kinds.Has(node.Kind))
            continue;
        auto& item = FForm->Make<TLocalMenuItem>({}, verb.Caption);
        item.Verb = verb.Verb;
        item.SetEnabled(!verb.Enabled || verb.Enabled(node));
        // Copies `Execute` as well, so the handler doesn't depend on `FVerbs`, which may
        // reallocate when a verb is added. The lookup compares the project's address without
        // following it.
        item.OnClick = [this, node, execute = verb.Execute] {
            // An add-on may have closed the project while the menu was open.
            if (std::ranges::find(FNodes, node) != FNodes.end())
                execute(node);
        };
        FMenu.Items().Add(item);
    }
}

void TProjectManager::OpenSelected()
{
    if (!FTree.Selected())
        return;
    // Opening or activating signals a change that may refill the tree, so the node's data is
    // copied first. A group node has no action.
    const auto node = DataOf(*FTree.Selected());
    if (node.Kind == pnFile)
        FWorkbench.Workspace().Open(node.FileName);
    else if (node.Kind == pnProject)
        FWorkbench.Workspace().Activate(*node.Project);
}

void TProjectManager::AddFiles(TProject& AProject)
{
    // Holds the project while the dialog is open, as it may be closed in the meantime.
    const TRef<TProject> project = &AProject;
    const auto filter = Tr("Units", "Units") + "|*.pas|" + Tr("All files", "Alle Dateien") + "|*.*";
    // The first file that fails ends the loop; those added before it stay in the project.
    for (const auto& path : PromptOpenFiles({.Title = Tr("Add to Project", "Zum Projekt hinzufügen"),
                            .Filter = filter,
                            .InitialDir = AProject.Folder()}))
        if (!CallGuarded([&] { project->AddFile(path, !Pascal::IsLinkedProjectFile(path)); }))
            break;
}

void TProjectManager::RemoveFile(const TProjectNode& ANode)
{
    const TRef<TProject> project = ANode.Project;
    const auto question = TrFormat("Remove %s from %s?", "%s aus %s entfernen?", ExtractFileName(ANode.FileName),
                                   ExtractFileName(project->GetFileName()));
    // The dialog gets No as its default button.
    if (Confirm(question, mrNo))
        CallGuarded([&] { project->RemoveFile(ANode.FileName); });
}

void TProjectManager::RenameFile(const TProjectNode& ANode)
{
    const TRef<TProject> project = ANode.Project;
    const auto name = InputQuery(Tr("Rename", "Umbenennen"), Tr("New file name:", "Neuer Dateiname:"),
                                 ExtractFileName(ANode.FileName));
    // Cancelling, a blank name and the same name change nothing. The comparison is case-sensitive,
    // so Main.pas can become main.pas. A bare name is expanded in the file's own folder, so the
    // file stays there.
    if (name && !Trim(*name).empty() && Trim(*name) != ExtractFileName(ANode.FileName))
        CallGuarded(
            [&] { project->Rename(ANode.FileName, ExpandFileName(Trim(*name), ExtractFileDir(ANode.FileName))); });
}

void TProjectManager::RemoveFromGroup(TProject& AProject)
{
    // Closing can make the workspace drop its reference, yet `RemoveProject` still needs the
    // project's file name.
    const TRef<TProject> project = &AProject;
    // The person can refuse to close the project, which then stays in the group. The group is
    // looked up after closing because it may have changed by then.
    if (project->CloseModule(false) && FWorkbench.Workspace().Group())
        FWorkbench.Workspace().Group()->RemoveProject(*project);
}

} // namespace Kelm::Workbench
