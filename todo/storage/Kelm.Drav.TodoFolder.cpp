/*
 * Maps to-do ids to the files of one folder and reads and writes them as JSON. Lookups try the
 * exact path first and then the case-blind names in FNames, which CreateTodo and WriteNotes clear
 * because they can add files. Single and bulk loading both go through LoadTodoJson, which turns a
 * damaged file into a log line and an empty result. Writers make sure of the folder first, then
 * either replace a file as a whole or create a new one exclusively.
 */
#include "todo/storage/Kelm.Drav.TodoFolder.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/OsError.h"
#include "platform/os/Path.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Encoding.h"
#include "todo/model/Kelm.Drav.ErrorWordings.h"
#include "todo/model/Kelm.Drav.Workflow.h"

#include <fmt/core.h>

namespace Kelm::Drav {
namespace {

std::string WithBom(std::string_view AText)
{
    return std::string(Utf8Bom).append(AText);
}

/// Unlike AdjustLineBreaks, this takes LF CR for one line break.
std::string WithCrLf(std::string_view AText)
{
    std::string result;
    for (size_t offset = 0; offset < AText.size(); ++offset) {
        if (AText[offset] != '\r' && AText[offset] != '\n') {
            result += AText[offset];
            continue;
        }
        result += CrLf;
        // Only two different characters form a pair, so LF LF stays two line breaks while CR LF is
        // skipped as one. At the last character substr yields a single character and nothing
        // matches.
        if (const auto pair = AText.substr(offset, 2); pair == "\r\n" || pair == "\n\r")
            ++offset;
    }
    return result;
}

/// Everyone addresses a to-do by its file name, so a copied file's stale "id", or a missing one, must not show.
void AgreeIdWithFile(TJson& ATodo, const std::string& AId)
{
    if (SameText(ATodo["id"].Text(), AId))
        return;
    // A missing "id" is put in front of the other members; an existing one is changed by Set.
    if (ATodo.Has("id"))
        ATodo.Set("id", AId);
    else
        ATodo.EditMembers([&](auto& AMembers) { AMembers.insert(AMembers.begin(), {"id", AId}); });
}

} // namespace

bool IsTodoFileName(std::string_view AFileName)
{
    const auto stem = ExtractFileStem(AFileName);
    return !stem.empty() && !stem.starts_with('_') && !Contains(stem, "~");
}

// Tested with the extension attached, as the name under which Find looks for the file. "_kanban"
// is refused even when "_kanban.json" exists, so settings cannot be loaded or overwritten as a
// to-do.
bool IsValidTodoId(std::string_view AId)
{
    const auto fileName = std::string(AId) + ".json";
    return IsPlainFileName(fileName) && IsTodoFileName(fileName);
}

std::string NowStamp()
{
    return FormatStamp(Now());
}

std::string FormatStamp(const TDateTime& ATime)
{
    return FormatDateTime(R"(yyyy-mm-dd"T"hh":"nn":"ss)", ATime);
}

std::string FormatFileTime(TFileTime ATime)
{
    return FormatDateTime(R"(yyyy-mm-dd"T"hh":"nn":"ss.zzz)", ToLocal(ATime));
}

void WriteTextAtomic(std::string_view AFileName, std::string_view AText)
{
    TFileReplacement replacement(AFileName);
    replacement.Write(WithBom(AText));
    replacement.Flush();
    // Only the commit is reworded, with the bare file name and the system's message; the error
    // code is kept. Failures of Write or Flush pass through as they are.
    try {
        replacement.Commit();
    } catch (const EOSError& error) {
        throw EInOutError(
            Format(Errors::CannotReplace.English, ExtractFileName(AFileName), SysErrorMessage(error.ErrorCode)),
            error.ErrorCode);
    }
}

// Text that does not parse and JSON that is no object both give nothing, whereas a failed read
// throws. LoadTodoJson relies on the difference to word its two log lines.
std::optional<TJson> ReadTodoJson(std::string_view AFileName)
{
    auto json = TJson::TryParse(WithoutUtf8Bom(ReadFileBytes(AFileName)));
    if (!json || !json->IsObject())
        return std::nullopt;
    AgreeIdWithFile(*json, ExtractFileStem(AFileName));
    return json;
}

// A missing ALogError is replaced by a function that does nothing, so FLogError can be called
// without a test; calling an empty std::function would throw.
TTodoFolder::TTodoFolder(std::string ATodoDir, TLogProc ALogError)
    : FPath(std::move(ATodoDir)), FLogError(ALogError ? std::move(ALogError) : [](const Loc::TBilingual&) {})
{}

void TTodoFolder::ForceTodoDir() const
{
    if (DirectoryExists(FPath))
        return;
    // A project moved away while it is open must not come back as a folder that holds only the new to-dos.
    if (const auto project = ExtractFileDir(FPath); !DirectoryExists(project))
        throw EInOutError(Format(Errors::NoProjectFolder.English, project), ErrorPathNotFound);
    ForceDirectories(FPath);
}

std::optional<TTodoFile> TTodoFolder::Find(std::string_view AId) const
{
    if (!IsValidTodoId(AId))
        return std::nullopt;
    // Ids that we give are in upper case, so the second try spares the listing for nearly every other spelling.
    for (const auto& id : {std::string(AId), UpperCase(AId)})
        if (auto path = CombinePath(FPath, id + ".json"); FileExists(path))
            return TTodoFile{id, std::move(path)};
    // Reached when "aBc.json" is asked for as "Abc": neither "Abc" nor "ABC" exists as spelled.
    // The id is taken from the path found and not from the question.
    const auto path = Locate(std::string(AId) + ".json");
    return path ? std::optional(TTodoFile{ExtractFileStem(*path), *path}) : std::nullopt;
}

std::vector<TTodoFile> TTodoFolder::List() const
{
    std::vector<TTodoFile> files;
    if (!DirectoryExists(FPath))
        return files;
    for (auto& entry : ListDirectory(FPath))
        if (entry.IsFile && HasExtension(entry.Name, ".json") && IsTodoFileName(entry.Name))
            files.push_back({ExtractFileStem(entry.Name), std::move(entry.Path)});
    return files;
}

std::optional<TJson> TTodoFolder::LoadTodoJson(const TTodoFile& AFile) const
{
    try {
        if (auto json = ReadTodoJson(AFile.Path))
            return json;
        FLogError(Loc::FormatBoth("ServiceLog.NotAnObject", "LoadTodoJson: %s is not a valid JSON object", AFile.Id));
    } catch (const std::exception& error) {
        // A file deleted since it was listed is not damaged, so its failed read goes unlogged.
        if (PathExists(AFile.Path))
            FLogError(Loc::FormatBoth("ServiceLog.Unreadable", "LoadTodoJson: cannot read %s: %s", AFile.Id,
                                      Loc::ErrorText(error)));
    }
    return std::nullopt;
}

std::optional<TStoredTodo> TTodoFolder::Load(std::string_view AId) const
{
    auto file = Find(AId);
    auto json = file ? LoadTodoJson(*file) : std::nullopt;
    return json ? std::optional(TStoredTodo{std::move(*file), std::move(*json)}) : std::nullopt;
}

// The names are gathered before the first visit, but each file is read just before its own. AVisit
// may move parts out of its argument, as SortedOrder does, because the object is dropped
// afterwards.
void TTodoFolder::ForEachTodo(const std::function<void(TStoredTodo&)>& AVisit) const
{
    for (auto& file : List()) {
        if (auto json = LoadTodoJson(file)) {
            TStoredTodo todo{std::move(file), std::move(*json)};
            AVisit(todo);
        }
    }
}

void TTodoFolder::SaveTodoJson(const TStoredTodo& ATodo) const
{
    ForceTodoDir();
    WriteTextAtomic(ATodo.File.Path, ATodo.Json.Format());
}

void TTodoFolder::CreateTodo(TJson& ATodo)
{
    ForceTodoDir();
    // Names remembered from an earlier lookup could lack files that have come since.
    FNames.Clear();
    // A number can be taken by "a0007.json", which does not count in the numbering, or by another process just now.
    // Notes left behind by a to-do whose file has gone would otherwise pass to the new one.
    for (auto number = HighestNumber() + 1;; ++number) {
        const auto id = fmt::format("A{:04}", number);
        // Set before the text is formatted below, so that the stored JSON holds the id tried in
        // this round.
        ATodo.Set("id", id);
        // If A0007 is the highest and an orphaned A0008.md exists, A0008 is passed over and A0009
        // is tried. The exclusive creation comes last and decides when another process takes the
        // name after both lookups.
        if (!Locate(id + ".json") && !Locate(id + ".md") &&
            CreateFileExclusive(CombinePath(FPath, id + ".json"), WithBom(ATodo.Format())))
            break;
    }
    // The search above may have filled the cache before the new file existed.
    FNames.Clear();
}

void TTodoFolder::DeleteTodoFiles(const TTodoFile& AFile) const
{
    const auto notes = LocateNotes(AFile);
    DeleteFile(AFile.Path);
    if (notes)
        DeleteFile(*notes);
}

std::string TTodoFolder::TodoNotesPath(const TTodoFile& AFile) const
{
    return LocateNotes(AFile).value_or(CombinePath(FPath, AFile.Id + ".md"));
}

std::optional<std::string> TTodoFolder::ReadNotes(const TTodoFile& AFile) const
{
    const auto path = LocateNotes(AFile);
    return path ? std::optional(ReadAllText(*path)) : std::nullopt;
}

void TTodoFolder::WriteNotes(const TTodoFile& AFile, std::string_view AText) const
{
    ForceTodoDir();
    // Existing notes are written where they were found, even when their name differs in case, so
    // no second file appears beside them.
    WriteTextAtomic(TodoNotesPath(AFile), WithCrLf(AText));
    FNames.Clear();
}

bool TTodoFolder::HasNotes(const TTodoFile& AFile) const
{
    try {
        return !TrimView(ReadNotes(AFile).value_or("")).empty();
    } catch (const EOSError&) {
        // A file that cannot be opened at the moment must not make the status rules report missing
        // notes.
        return true;
    }
}

std::optional<TFileTime> TTodoFolder::TodoModifiedTime(const TTodoFile& AFile) const
{
    const auto todo = GetFileFacts(AFile.Path);
    if (!todo)
        return std::nullopt;
    // Without notes the path leads to no file, and the to-do's own time is used.
    const auto notes = GetFileFacts(TodoNotesPath(AFile));
    return notes ? std::max(todo->Modified, notes->Modified) : todo->Modified;
}

std::string TTodoFolder::WorkflowPath() const
{
    return ResolvePathCase(CombinePath(FPath, WorkflowFileName));
}

std::optional<std::string> TTodoFolder::Locate(const std::string& AFileName) const
{
    auto path = CombinePath(FPath, AFileName);
    return FileExists(path) ? std::optional(std::move(path)) : FNames.LocateFile(path);
}

// Asked for A0001 where only "a0001.md" exists, the lookup finds that file. If "a0001.json" stands
// beside it, the notes belong to that to-do and the answer is nothing.
std::optional<std::string> TTodoFolder::LocateNotes(const TTodoFile& AFile) const
{
    auto path = Locate(AFile.Id + ".md");
    // Where two to-dos differ only in case, neither may take the other's notes for its own.
    if (path && ExtractFileStem(*path) != AFile.Id && FileExists(ChangeFileExt(*path, ".json")))
        return std::nullopt;
    return path;
}

// A0012 counts as 12, while a name such as A12b does not parse and counts as 0. Gaps are not
// filled: A0001 and A0003 give 3, so numbering goes on at 4, and an empty folder starts at 1.
int64_t TTodoFolder::HighestNumber() const
{
    int highest = 0;
    for (const auto& file : List())
        if (file.Id.starts_with('A'))
            highest = std::max(highest, StrToIntDef(std::string_view(file.Id).substr(1), 0));
    return highest;
}

bool TodoHasNotes(const std::string& ATodoDir, std::string_view AId)
{
    const TTodoFolder folder(ATodoDir);
    // When no to-do file is found, the id is used as given with an empty path. That is enough for
    // HasNotes, which finds the notes by the id alone.
    return IsValidTodoId(AId) && folder.HasNotes(folder.Find(AId).value_or(TTodoFile{std::string(AId), ""}));
}

} // namespace Kelm::Drav
