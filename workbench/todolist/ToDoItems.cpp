/*
 * Gathers to-do comments from source files and lets one be ticked off in its source.
 * CollectToDoItems takes each file once, scans open ones from their editor text and the others
 * through the cache, and wraps each comment found in an item. An item keeps the byte offset from
 * its scan, so SetChecked compares the source at that place before it writes.
 */
#include "workbench/todolist/ToDoItems.h"

#include "platform/os/Files.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "workbench/core/Texts.h"
#include "workbench/insight/Diagnostics.h"
#include "workbench/modules/ModuleList.h"
#include "workbench/projects/Project.h"
#include "workbench/projects/Workspace.h"

#include <set>

namespace Kelm::Workbench {

namespace {

// Projects come first, so a file that is also an open module keeps its place among the project's
// files; later duplicates are dropped by exact path.
TStringArray SourcesOf(const TWorkspace& AWorkspace)
{
    TStringArray files;
    std::set<std::string> seen;
    const auto add = [&](const std::string& AFile) {
        if (IsCheckedSource(AFile) && seen.insert(AFile).second)
            files.push_back(AFile);
    };
    for (const auto& project : AWorkspace.Projects()) {
        if (project->Editor())
            add(project->Editor()->File().Path());
        for (const auto& unit : project->Units())
            add(unit.FileName);
    }
    for (const auto& module : AWorkspace.Modules().All())
        if (module->Editor())
            add(module->Editor()->File().Path());
    return files;
}

} // namespace

void TToDoItem::SetChecked(bool AChecked)
{
    if (AChecked == FComment.IsDone)
        return;
    if (!FCanEdit)
        throw TrError<EInvalidOpException>(
            "This source is not UTF-8, so its to-do comments are not rewritten.",
            "Diese Quelle ist nicht UTF-8, daher werden ihre To-do-Kommentare nicht geändert.");
    auto* editor = FModules.OpenText(FFileName)->Editor();
    const auto bytes = editor->GetContent();
    // substr throws for a start past the end, hence the clamp: in a source shrunk from 120 to 80
    // bytes, offset 100 gives an empty word, which fails the comparison below.
    const auto word = std::string_view(bytes).substr(std::min(FComment.WordOffset, bytes.size()), 4);
    if (!SameText(word, FComment.IsDone ? "DONE" : "TODO"))
        throw TrError<EInvalidOpException>(
            "The source has changed at this to-do; refresh the list.",
            "Die Quelle hat sich an diesem To-do geändert; aktualisieren Sie die Liste.");
    {
        // One undo step, applied when the writer goes.
        const auto writer = editor->CreateUndoableWriter();
        // Both words have 4 bytes, so the offsets held by other items of this file stay right.
        writer->CopyTo(FComment.WordOffset);
        writer->DeleteTo(FComment.WordOffset + 4);
        writer->Insert(AChecked ? "DONE" : "TODO");
    }
    // The item changes last, so a throw above leaves it in its old state.
    FComment.IsDone = AChecked;
}

void TToDoItem::Show()
{
    FModules.ShowSource(FFileName, FComment.Line);
}

TToDoFileCache::TScanned ScanToDoComments(std::string_view ABytes)
{
    const bool isUtf8 = IsValidUtf8(ABytes);
    // Offsets of another encoding would not fit the buffer, so such a source is only read.
    return {Pascal::FindToDoComments(isUtf8 ? std::string(ABytes) : DecodeAnyText(ABytes)), isUtf8};
}

std::optional<TToDoFileCache::TScanned> TToDoFileCache::Scan(const std::string& AFileName)
{
    // Taken before the bytes are read: if the file is written in between, the entry holds the
    // older facts, and the next scan sees the difference and reads again.
    const auto facts = GetFileFacts(AFileName);
    if (!facts) {
        FEntries.erase(AFileName);
        return std::nullopt;
    }
    if (const auto found = FEntries.find(AFileName);
        found != FEntries.end() && found->second.Modified == facts->Modified && found->second.Size == facts->Size)
        return found->second.Scanned;
    const auto bytes = TryReadFileBytes(AFileName);
    if (!bytes)
        return std::nullopt;
    auto& entry = FEntries[AFileName] = {facts->Modified, facts->Size, ScanToDoComments(*bytes)};
    return entry.Scanned;
}

std::vector<TRef<TToDoItem>> CollectToDoItems(TWorkspace& AWorkspace, TToDoFileCache& ACache)
{
    std::map<std::string, const TSourceEditor*> editors;
    for (const auto& module : AWorkspace.Modules().All())
        if (const auto* editor = module->Editor())
            editors.emplace(editor->File().Path(), editor);
    std::vector<TRef<TToDoItem>> items;
    for (const auto& file : SourcesOf(AWorkspace)) {
        const auto found = editors.find(file);
        // Editor text may hold unsaved edits, which the file's time and size do not show, so it is
        // scanned anew and bypasses the cache.
        const auto scanned =
            found == editors.end() ? ACache.Scan(file) : std::optional(ScanToDoComments(found->second->GetContent()));
        if (!scanned)
            continue;
        for (const auto& comment : scanned->Comments)
            items.push_back(MakeRef<TToDoItem>(AWorkspace.Modules(), file, comment, scanned->IsUtf8));
    }
    return items;
}

} // namespace Kelm::Workbench
