/*
 * Saves, reloads, renames and closes a module around the editor it may hold. Save chooses between
 * Rename and WriteFiles once the user and the notifiers have agreed, and the virtual WriteFiles,
 * WriteAs and ReadFiles do the disk work, so derived modules can change that part alone. Edits
 * travel the other way: a buffer step reaches Changed, which tells the notifiers and the module
 * list unless the module is closed or changes are being held.
 */
#include "workbench/modules/IdeModule.h"

#include "platform/os/FileWrite.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "workbench/core/Texts.h"
#include "workbench/modules/ModuleList.h"

#include <algorithm>
#include <utility>

namespace Kelm::Workbench {

TIdeModule::TIdeModule(TModuleList& AList, const std::string& APath) : FList(AList)
{
    LoadEditor(APath);
}

// The editor is reference-counted and may outlive the module, so it has to let go here. After
// Retire this is a second LeaveModule call on the same editor.
TIdeModule::~TIdeModule()
{
    if (FEditor)
        FEditor->LeaveModule();
}

void TIdeModule::LoadEditor(const std::string& APath)
{
    FEditor = MakeRef<TSourceEditor>(*this, APath);
    FEditorChanged = FEditor->Buffer().OnStep.Connect([this] { Changed(); });
}

std::vector<TSourceEditor*> TIdeModule::SourceEditors() const
{
    if (FEditor)
        return {FEditor.Get()};
    return {};
}

std::vector<const TDiskFile*> TIdeModule::Files() const
{
    return {&FEditor->File()};
}

bool TIdeModule::ShowsModified(const TSourceEditor& AEditor) const
{
    return AEditor.GetModified();
}

bool TIdeModule::IsModified() const
{
    return FEditor && FEditor->GetModified();
}

std::vector<std::string> TIdeModule::UnsavedFiles() const
{
    if (FEditor && FEditor->GetModified())
        return {FEditor->GetFileName()};
    return {};
}

// A held change is only remembered in FChangeHeld, and a closed module says nothing. The notifiers
// hear only of a module that is modified, while the list's event fires for an unmodified one, too.
void TIdeModule::Changed()
{
    if (!FIsOpen)
        return;
    if (FHeldChanges > 0) {
        FChangeHeld = true;
        return;
    }
    if (IsModified())
        FNotifiers.Notify(&IOTAModuleNotifier::Modified);
    FList.OnModuleChanged.Emit(*this);
}

void TIdeModule::ChangeInOneStep(const std::function<void()>& AEdit)
{
    // Calls may nest, and only the outermost release reports: with two levels the count goes 1, 2,
    // 1, 0, and however many changes were held, Changed runs once at 0. The flag is cleared before
    // that call.
    const auto release = [this] {
        if (--FHeldChanges == 0 && std::exchange(FChangeHeld, false))
            Changed();
    };
    ++FHeldChanges;
    try {
        AEdit();
    } catch (...) {
        // Steps done before the exception stay done, so they are still announced.
        release();
        throw;
    }
    release();
}

void TIdeModule::Retire()
{
    // Cleared first, so that a notifier that calls back from Destroyed finds the module closed:
    // Save gives false, CloseModule gives true.
    FIsOpen = false;
    FNotifiers.Notify(&IOTAModuleNotifier::Destroyed);
    FNotifiers.Clear();
    if (FEditor)
        FEditor->LeaveModule();
}

void TIdeModule::Show()
{
    if (FEditor)
        FEditor->Show();
}

bool TIdeModule::Save(bool AChangeName, bool AForceSave)
{
    // Keeps the module alive while dialogs and notifiers run, since they may drop the last other
    // reference.
    const TRef<TIdeModule> alive = this;
    if (!FIsOpen)
        return false;
    // An untitled module asks for a name on Save(false, false) but is written under its present
    // name by Save(false, true).
    const bool needsName = AChangeName || (IsUntitled() && !AForceSave);
    if (!needsName && !AForceSave && !IsModified())
        return true;

    const auto newName = needsName ? AskForNewName() : std::nullopt;
    if (needsName ? !newName : !MayOverwrite(!AForceSave))
        return false;
    FNotifiers.Notify(&IOTAModuleNotifier::BeforeSave);
    // A dialog keeps the IDE running, so somebody else may have closed the module meanwhile.
    if (!FIsOpen)
        return false;

    if (newName)
        Rename(*newName);
    else
        WriteFiles(AForceSave);
    FNotifiers.Notify(&IOTAModuleNotifier::AfterSave);
    return true;
}

std::optional<std::string> TIdeModule::AskForNewName() const
{
    auto name = FList.Prompter().AskForFileName(GetFileName());
    const auto* holder = name ? FList.Find(*name) : nullptr;
    if (holder && holder != this)
        throw TrError<EInvalidOpException>("%s is open. Close it before you overwrite it.",
                                           "%s ist geöffnet. Schließen Sie die Datei, bevor Sie sie überschreiben.",
                                           *name);
    return name;
}

bool TIdeModule::MayOverwrite(bool AAskUser) const
{
    bool allowed = true;
    // After the first refusal the remaining notifiers are no longer asked.
    FNotifiers.Notify([&](IOTAModuleNotifier& ANotifier) { allowed = allowed && ANotifier.CheckOverwrite(); });
    if (!allowed)
        return false;
    if (!AAskUser) {
        RefuseChangesElsewhere();
        return true;
    }
    return std::ranges::all_of(Files(), [this](const TDiskFile* AFile) {
        // A save that asks is not a forced one, so an unmodified editor file stays unwritten and
        // needs no question.
        const bool staysUnwritten = FEditor && AFile == &FEditor->File() && !FEditor->GetModified();
        return staysUnwritten || !AFile->ChangedOnDisk() || FList.Prompter().AskToOverwrite(AFile->Path());
    });
}

void TIdeModule::RefuseChangesElsewhere() const
{
    const auto unsaved = UnsavedFiles();
    for (const auto* file : Files())
        if (std::ranges::find(unsaved, file->Path()) != unsaved.end() && file->ChangedElsewhere())
            throw TrError<EInvalidOpException>(
                "%s was changed by another program. Reload it, or save it in the IDE to decide whether to "
                "overwrite those changes.",
                "%s wurde von einem anderen Programm geändert. Laden Sie die Datei neu, oder speichern Sie "
                "sie in der IDE, um zu entscheiden, ob diese Änderungen überschrieben werden.",
                file->Path());
}

void TIdeModule::Rename(const std::string& APath)
{
    const auto oldName = GetFileName();
    const auto sources = SourceEditors();
    // WriteAs gives the editors new files, so the old paths must be copied before it.
    std::vector<std::string> oldPaths;
    for (const auto* source : sources)
        oldPaths.push_back(source->File().Path());
    WriteAs(APath);
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (sources[i]->File().Path() != oldPaths[i])
            FList.OnSourceRenamed.Emit(*this, oldPaths[i]);
    if (oldName == GetFileName())
        return;
    FList.Announce(ofnFileClosing, oldName);
    FList.Announce(ofnFileOpened, APath);
    FNotifiers.Notify([&](IOTAModuleNotifier& ANotifier) { ANotifier.ModuleRenamed(APath); });
}

void TIdeModule::MoveTo(const std::string& APath)
{
    const auto oldName = GetFileName();
    Rename(APath);
    DeleteFile(oldName);
}

bool TIdeModule::CloseModule(bool AForceClosed)
{
    return !FIsOpen || FList.Close({this}, AForceClosed);
}

void TIdeModule::Refresh(bool AForceRefresh)
{
    // Without force, unsaved changes win over what is on disk.
    if (FIsOpen && (AForceRefresh || !IsModified()))
        ReadFiles();
}

void TIdeModule::WriteFiles(bool AAlsoUnmodified)
{
    if (FEditor && FEditor->File().IsDueForWrite(FEditor->GetModified(), AAlsoUnmodified))
        FEditor->Write();
}

void TIdeModule::WriteAs(const std::string& APath)
{
    FEditor->WriteAs(APath);
}

void TIdeModule::ReadFiles()
{
    if (FEditor)
        FEditor->Reload();
}

} // namespace Kelm::Workbench
