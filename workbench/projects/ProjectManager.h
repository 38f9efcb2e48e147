// The pane with the tree of the group, its projects and their files, and the commands of its context menu. Main thread
// only.
#pragma once

#include "platform/ide/ProjectManager.h"
#include "platform/ui/Form.h"
#include "platform/ui/TreeView.h"
#include "workbench/app/Feature.h"
#include "workbench/projects/Project.h"

#include <map>

namespace Kelm::Workbench {

enum TProjectNodeKind { pnGroup, pnProject, pnFile };

struct TProjectNode
{
    TProjectNodeKind Kind;
    std::string FileName;
    /// Null for the group.
    TProject* Project = nullptr;
    /// Of a file below another file of its project: how many files lie above it.
    int Depth = 0;

    bool operator==(const TProjectNode&) const = default;
};

struct TProjectVerb
{
    /// What add-ons classify the entry by (`IOTALocalMenu`): "Open", "Make", "BuildAll".
    std::string Verb;
    std::string Caption;
    TEnumSet<TProjectNodeKind> Kinds;
    std::function<void(const TProjectNode&)> Execute;
    /// Without it the entry is always enabled.
    std::function<bool(const TProjectNode&)> Enabled;
};

class TProjectManager : public TFeature, public TInterfacedObject<IOTAProjectManager>
{
public:
    explicit TProjectManager(TWorkbench& AWorkbench);

    TRef<IOTAProject> GetCurrentSelection(std::string& AIdent) const override;

    /// Appends an entry to the context menu of those kinds of node.
    void AddVerb(TProjectVerb AVerb) { FVerbs.push_back(std::move(AVerb)); }
    TVirtualStringTree& Tree() const { return FTree; }

private:
    void AddOwnVerbs();
    std::vector<TProjectNode> ListNodes();
    const std::vector<TProjectNode>& FileNodesOf(TProject& AProject);
    void Refresh();
    void FillTree();
    void FillMenu();
    void OpenSelected();
    void RemoveFromGroup(TProject& AProject);
    void AddFiles(TProject& AProject);
    void RemoveFile(const TProjectNode& ANode);
    void RenameFile(const TProjectNode& ANode);

    TWorkbench& FWorkbench;
    std::unique_ptr<TForm> FForm;
    TVirtualStringTree& FTree;
    TPopupMenu& FMenu;
    std::vector<TProjectVerb> FVerbs;
    /// What the tree shows, in reading order.
    std::vector<TProjectNode> FNodes;
    struct TFileNodes
    {
        std::uint64_t FilesVersion = 0;
        std::vector<TProjectNode> Nodes;
    };
    /// Saving a project and changing its options change the project often, and what it lists rarely; listing many
    /// files asks the disk about each.
    std::map<const TProject*, TFileNodes> FFileNodes;
    THook FWorkspaceChanged;
    THook FModuleChanged;
};

} // namespace Kelm::Workbench
