// Undoing what the IDE does to a project source when a project gains, loses or renames a unit. The IDE writes the
// whole uses or contains clause anew, without its comments and blank lines, and the text above the clause without its
// comments. A tool captures the source before it asks the IDE for the change, and afterwards one repair puts the old
// clause back with only that entry changed, and the text before and behind it where the IDE changed nothing but
// comments there. Each repair returns notes (" | NOTE: ...") for the tool's answer, or nothing. Main thread only.
#pragma once

#include "platform/ide/Editor.h"
#include "platform/ide/Module.h"

#include <string>
#include <vector>

namespace Kelm::Mcp {

/// The editor of the module's .dpr or .dpk; empty for a project without one.
TRef<IOTASourceEditor> FindProjectSourceEditor(const IOTAModule& AModule);

struct TCapturedSource
{
    TRef<IOTASourceEditor> Editor;
    std::string Before;
    /// Line breaks that were not CR LF. The IDE miscalculates its write positions in a file with such breaks, so the
    /// capture converts them first.
    size_t Converted = 0;
};

/// Empty without an editor. Throws when the buffer cannot be converted.
TCapturedSource CaptureProjectSource(const TRef<IOTASourceEditor>& AEditor);
std::string LineBreakNote(size_t AConverted);

/// Checked before the IDE is asked: the reason why adding or removing the unit would change what other conditions
/// compile ("Error: ..."), or nothing. Nothing without an editor.
std::string AdditionRefusal(const TRef<IOTASourceEditor>& AEditor, const std::string& AAddedFile);
std::string RemovalRefusal(const TRef<IOTASourceEditor>& AEditor, const std::string& ARemovedFile);

std::string RepairAfterAdd(const TCapturedSource& ASource, const std::string& AAddedFile);
std::string RepairAfterRemove(const TCapturedSource& ASource, const std::string& ARemovedFile);
/// After adding or removing a file that is no entry of the clause, such as a .rc.
std::string RepairUnchangedClause(const TCapturedSource& ASource);

enum TRenameRepairCode {
    rrUnchanged,
    rrRestored,
    /// The old entry or the IDE's clause was not found; the buffer keeps the IDE's text.
    rrNotRestored
};

struct TRenameRepair
{
    TRenameRepairCode Code = rrUnchanged;
    /// Plain sentences, each beginning "NOTE: ".
    std::string Note;
};

TRenameRepair RepairAfterRename(const TCapturedSource& ASource, const std::string& AOldFile,
                                const std::string& ANewFile);

/// The project sources of the open projects that hold the unit, captured before the IDE writes its entry anew, as it
/// does with the whole clause when the unit's form gets a new name for the `{Form}` comment.
std::vector<TCapturedSource> CaptureSourcesHolding(const std::string& AUnitFile);
/// Each source's old clause with only the unit's entry as the IDE wrote it now; the notes, plain sentences.
std::string RepairAfterEntryChange(const std::vector<TCapturedSource>& ASources, const std::string& AUnitFile);

} // namespace Kelm::Mcp
