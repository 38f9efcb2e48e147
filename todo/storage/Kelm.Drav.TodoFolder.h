// The ".todo" folder of a project: "<id>.json" for each to-do, "<id>.md" for its notes, and settings in files whose
// names begin with "_". People, agents and version control edit these files too, so nothing is kept for long: make
// a TTodoFolder for one operation, on one thread. It takes no lock; each file is replaced in one step.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Json.h"

#include <functional>

namespace Kelm::Drav {

inline constexpr std::string_view TodoFolderName = ".todo";

/// False for settings ("_kanban.json") and for editors' backups ("A0001~.json"). The extension is not looked at.
bool IsTodoFileName(std::string_view AFileName);
/// Whether the id can name a to-do file. Ask this before making a path of an id.
bool IsValidTodoId(std::string_view AId);

/// A local time as to-dos store it. Stamps order as texts.
std::string FormatStamp(const TDateTime& ATime);
std::string NowStamp();
/// Local, with milliseconds.
std::string FormatFileTime(TFileTime ATime);

/// Replaces the file by a byte-order mark and the text. After a failure the old file is still there.
void WriteTextAtomic(std::string_view AFileName, std::string_view AText);

/// Nothing when the file holds anything but a JSON object. Its "id" is the file's name, whatever the file says.
/// Throws when it cannot be read.
std::optional<TJson> ReadTodoJson(std::string_view AFileName);

struct TTodoFile
{
    std::string Id; ///< As the file spells it, whatever the member "id" says.
    std::string Path;
};

struct TStoredTodo
{
    TTodoFile File;
    TJson Json;
};

class TTodoFolder
{
public:
    /// Hears a line as the Kelm tab shows it and as agents read it.
    using TLogProc = std::function<void(const Loc::TBilingual&)>;

    /// ALogError hears of the to-do files that cannot be loaded.
    explicit TTodoFolder(std::string ATodoDir, TLogProc ALogError = {});

    const std::string& Path() const { return FPath; }
    /// Creates the to-do folder, but never a missing project folder.
    void ForceTodoDir() const;

    /// Ignores case. Nothing for an invalid id.
    std::optional<TTodoFile> Find(std::string_view AId) const;
    bool TodoExists(std::string_view AId) const { return Find(AId).has_value(); }
    /// In listing order; none when the folder is missing. Throws when it cannot be read.
    std::vector<TTodoFile> List() const;

    /// A damaged file is logged and counts as missing, so that no operation writes over it.
    std::optional<TJson> LoadTodoJson(const TTodoFile& AFile) const;
    std::optional<TStoredTodo> Load(std::string_view AId) const;
    /// Loads one to-do after the other, in listing order.
    void ForEachTodo(const std::function<void(TStoredTodo&)>& AVisit) const;

    void SaveTodoJson(const TStoredTodo& ATodo) const;
    /// Stores the to-do under the next free id, which it sets as "id". Never replaces a file.
    void CreateTodo(TJson& ATodo);
    void DeleteTodoFiles(const TTodoFile& AFile) const;

    /// Nothing without a notes file.
    std::optional<std::string> LocateNotes(const TTodoFile& AFile) const;
    /// Where the notes are, or would be written.
    std::string TodoNotesPath(const TTodoFile& AFile) const;
    /// Nothing without a notes file. Throws when it cannot be read.
    std::optional<std::string> ReadNotes(const TTodoFile& AFile) const;
    void WriteNotes(const TTodoFile& AFile, std::string_view AText) const;
    /// Blank notes are none; unreadable ones count.
    bool HasNotes(const TTodoFile& AFile) const;

    /// The later of the to-do's and its notes' times; nothing when the to-do has gone since it was listed.
    std::optional<TFileTime> TodoModifiedTime(const TTodoFile& AFile) const;

    std::string WorkflowPath() const;

private:
    std::optional<std::string> Locate(const std::string& AFileName) const;
    int64_t HighestNumber() const;

    std::string FPath;
    TLogProc FLogError;
    /// Lists the folder once, and only when a name is not found as it is spelled.
    mutable TCaseBlindCache FNames;
};

/// For one question; a loop should ask one TTodoFolder.
bool TodoHasNotes(const std::string& ATodoDir, std::string_view AId);

} // namespace Kelm::Drav
