/*
 * Guards the disk while project_create makes new files and holds the helpers that its project and
 * module branches share. CheckTargetFiles refuses or accepts the target list and fills a
 * TCreationTargets with what must be undone. Unless Commit is called, the destructor of that
 * object deletes the files noted as new, moves the replaced ones back and lets go of the new
 * folders. FirstSaveFailure tells a creation whether it may commit, and EnsureUtf8Bom belongs
 * after that, since it rewrites the saved file and reloads it in the IDE.
 */
#include "mcp/tools/project/create/Kelm.MCP.Project.Create.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"

#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Buffer.h"
#include "platform/ide/Creators.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Failure.h"

namespace Kelm::Mcp {

namespace {

std::string AsideName(const std::string& AFile)
{
    // The empty start value forces a first pass. For Unit1.pas the result is Unit1.pas.~1, or
    // Unit1.pas.~2 when the first name is taken.
    std::string aside;
    for (int number = 1; aside.empty() || PathExists(aside); ++number)
        aside = AFile + ".~" + std::to_string(number);
    return aside;
}

TRef<IOTASourceEditor> SourceEditorOf(const IOTAModule& AModule, const std::string& AFile)
{
    return FindModuleEditor<IOTASourceEditor>(
        AModule, [&](IOTASourceEditor& AEditor) { return SameText(AEditor.GetFileName(), AFile); });
}

} // namespace

bool IsProjectKind(std::string_view AKind)
{
    return IsOneOf(AKind, {"application", "console", "library", "package"});
}

bool IsFormKind(std::string_view AKind)
{
    return IsOneOf(AKind, {"form", "frame", "datamodule"});
}

TCreationTargets::~TCreationTargets()
{
    Undo();
}

void TCreationTargets::Undo() noexcept
{
    for (const auto& file : FNew) {
        // A module that the IDE opened before the creation failed still has its file.
        if (!IsFileOpenInIDE(file))
            CatchFailure([&] { DeleteFile(file); });
    }
    // This runs after the new files are deleted. Each entry has its own try block, so one file
    // that cannot be put back does not keep the others from returning.
    for (const auto& [file, aside] : FMoved) {
        try {
            // The failed creation may have written a new file under the old name, which has to
            // make room for the move.
            if (PathExists(file))
                DeleteFile(file);
            MoveFile(aside, file);
        } catch (const std::exception&) {
            // The old file stays under its other name, which the agent can still find.
        }
    }
    // The folders go last, and only where nothing is left in them.
    FFolders.reset();
}

void TCreationTargets::Replace(const std::string& AFile)
{
    const auto aside = AsideName(AFile);
    // The entry is recorded after the move succeeded. Recorded earlier, a failed move would make
    // Undo delete the original, which still stands under its own name.
    MoveFile(AFile, aside);
    FMoved.emplace_back(AFile, aside);
}

void TCreationTargets::Expect(const std::string& AFile)
{
    if (!PathExists(AFile))
        FNew.push_back(AFile);
}

void TCreationTargets::MakeFolder(std::string_view AFolder)
{
    // One TNewFolders is held at a time, so a second call lets go of the first.
    FFolders = std::make_unique<TNewFolders>(AFolder);
}

void TCreationTargets::Commit()
{
    // The lists are emptied before anything is deleted. If DeleteFile throws below, the destructor
    // then finds no entry that would remove the new files or move an old one back over them.
    FNew.clear();
    if (FFolders)
        FFolders->Keep();
    for (const auto& [file, aside] : std::exchange(FMoved, {}))
        DeleteFile(aside);
}

std::string CheckTargetFiles(const TStringArray& AFiles, bool AOverwrite, TCreationTargets& ATargets)
{
    // All targets are checked before the second loop moves the first one, so a refusal here leaves
    // the disk untouched.
    for (const auto& file : AFiles) {
        if (auto refusal = ConfigFileRefusal(file); !refusal.empty())
            return refusal;
        if (IsFileOpenInIDE(file))
            return Format(ProjectErrors::TargetOpenInIde, file);
        if (PathExists(file) && !AOverwrite)
            return Format(ProjectErrors::TargetExistsForCreate, file);
        // An overwrite moves the old entry aside and removes it: a link goes, its target stays.
        if (PathExists(file) && !FileExists(file) && !IsSymbolicLink(file))
            return Format(ProjectErrors::TargetNotRegular, file);
    }
    for (const auto& file : AFiles) {
        if (!PathExists(file)) {
            ATargets.Expect(file);
            continue;
        }
        try {
            // When a later file cannot be moved, the earlier ones are already in ATargets and
            // return when the caller drops it.
            ATargets.Replace(file);
        } catch (const std::exception& error) {
            return Format(ProjectErrors::CannotReplace, file, std::string_view(error.what()));
        }
    }
    return {};
}

TJson ExistingFilesJson(const TStringArray& AFiles)
{
    auto files = TJson::Array();
    for (const auto& file : AFiles)
        if (FileExists(file))
            files.Append(file);
    return files;
}

std::string EnsureUtf8Bom(const TRef<IOTAModule>& AModule, const std::string& AFile, TStringArray& AAdded)
{
    if (!AModule || !MatchText(ExtractFileExt(AFile), {".pas", ".dpr", ".dpk", ".inc"}))
        return {};
    const auto name = ExtractFileName(AFile);
    try {
        const auto editor = SourceEditorOf(*AModule, AFile);
        // A missing editor counts as bomUnknown and ends here, so the editor is not null below
        // this test.
        if (const auto state = editor ? DiskFileBomState(editor) : bomUnknown;
            state != bomAbsent && state != bomOtherMark)
            return {};
        // The text written below comes from the editor buffer, so converting now would put unsaved
        // edits on disk.
        if (editor->GetModified())
            return name + " has no UTF-8 BOM and unsaved changes, so it was not converted - save it and check it with "
                          "file_encoding";
        const auto bytes = ReadEditorUtf8(editor);
        // A mark at the start of the buffer is cut off first, because the writer adds its own and
        // the file would otherwise carry two.
        WriteTextFileEncoded(AFile, std::string_view(bytes).substr(Utf8BomLength(bytes)), {encUtf8, true});
        const auto actions = Supports<IOTAActionServices>(BorlandIDEServices());
        if (actions && actions->ReloadFile(AFile)) {
            AAdded.push_back(AFile);
            return {};
        }
        return name + " got a UTF-8 BOM on disk, but the IDE did not reload it - reload it with editor_reload_file "
                      "before saving it again, or the IDE writes it without BOM";
    } catch (const std::exception& error) {
        return "giving " + name + " a UTF-8 BOM failed: " + error.what();
    }
}

void AddUtf8BomAdded(TJson& AAnswer, const TStringArray& AAdded)
{
    if (AAdded.empty())
        return;
    auto files = TJson::Array();
    for (const auto& file : AAdded)
        files.Append(file);
    AAnswer.Add("utf8BomAdded", files);
}

std::optional<std::string> FirstSaveFailure(IOTAModule& AModule)
{
    try {
        return AModule.Save(false, true) ? std::nullopt : std::optional<std::string>("the IDE did not save it");
    } catch (const std::exception& error) {
        return error.what();
    }
}

std::string ProjectFrameworkType(const IOTAProject& AProject)
{
    // A project object without this interface gives the same empty string as one that reports
    // nothing.
    const auto* framework = dynamic_cast<const IOTAProjectFramework*>(&AProject);
    return framework ? framework->GetFrameworkType() : std::string();
}

} // namespace Kelm::Mcp
