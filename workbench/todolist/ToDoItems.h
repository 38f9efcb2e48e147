// The to-do comments of the open projects' units and of the open sources, as the IDE's to-do list offers them.
// Main thread only.
#pragma once

#include "platform/ide/ToDo.h"
#include "platform/os/Files.h"
#include "platform/pascal/ToDoComments.h"

#include <map>
#include <optional>
#include <vector>

namespace Kelm::Workbench {

class TModuleList;
class TWorkspace;

class TToDoItem : public TInterfacedObject<IOTAToDoItem>
{
public:
    TToDoItem(TModuleList& AModules, std::string AFileName, Pascal::TToDoComment AComment, bool ACanEdit)
        : FModules(AModules), FFileName(std::move(AFileName)), FComment(std::move(AComment)), FCanEdit(ACanEdit)
    {}

    const Pascal::TToDoComment& Comment() const { return FComment; }

    std::string GetText() const override { return FComment.Text; }
    int GetPriority() const override { return FComment.Priority; }
    std::string GetCategory() const override { return FComment.Category; }
    std::string GetModuleName() const override { return FFileName; }
    std::string GetOwner() const override { return FComment.Owner; }
    int GetKind() const override { return tdkSourceComment; }
    bool GetChecked() const override { return FComment.IsDone; }
    void SetChecked(bool AChecked) override;
    bool GetCanEdit() const override { return FCanEdit; }
    bool GetCanDelete() const override { return false; }
    bool GetCanShow() const override { return true; }
    void Show() override;

private:
    TModuleList& FModules;
    std::string FFileName;
    Pascal::TToDoComment FComment;
    /// Only a UTF-8 buffer is rewritten in place.
    bool FCanEdit;
};

/// What the files on disk held when they were last read, so that a rescan reads only what changed since.
class TToDoFileCache
{
public:
    struct TScanned
    {
        std::vector<Pascal::TToDoComment> Comments;
        bool IsUtf8 = true;
    };

    /// Nothing when the file cannot be read.
    std::optional<TScanned> Scan(const std::string& AFileName);

private:
    struct TEntry
    {
        TFileTime Modified;
        std::uint64_t Size = 0;
        TScanned Scanned;
    };

    std::map<std::string, TEntry> FEntries;
};

TToDoFileCache::TScanned ScanToDoComments(std::string_view ABytes);

/// In the order of the projects and their units, then the other open sources. Open sources are read from their
/// editors.
std::vector<TRef<TToDoItem>> CollectToDoItems(TWorkspace& AWorkspace, TToDoFileCache& ACache);

} // namespace Kelm::Workbench
