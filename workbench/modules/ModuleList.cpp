/*
 * Opens, finds, shows and closes modules, and tells the IDE notifiers and signal listeners about
 * it. OpenText returns the module that already holds a path, or creates one and passes it to Add;
 * Close gathers dependents, settles unsaved changes and only then removes the modules one by one.
 * FModules owns references to the open modules, while FCurrentEditor is a bare pointer that
 * HideEditor clears before the view goes.
 */
#include "workbench/modules/ModuleList.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "workbench/core/Guarded.h"
#include "workbench/core/Texts.h"
#include "workbench/modules/PascalModule.h"

#include <algorithm>

namespace Kelm::Workbench {

namespace {

// A module is added after its dependents: for G with the dependent P, and P with the dependent U,
// the result is U, P, G. One reached twice is listed once. Dependents must not form a circle, or
// the recursion would not end.
void AddWithDependents(const TRef<TIdeModule>& AModule, TModuleRefs& AResult)
{
    if (std::ranges::find(AResult, AModule) != AResult.end())
        return;
    for (const auto& dependent : AModule->Dependents())
        AddWithDependents(dependent, AResult);
    AResult.push_back(AModule);
}

} // namespace

bool TModuleList::Announce(TOTAFileNotification ACode, const std::string& AFileName)
{
    bool cancel = false;
    FNotifiers.Notify([&](IOTAIDENotifier& ANotifier) { ANotifier.FileNotification(ACode, AFileName, cancel); });
    return !cancel;
}

TIdeModule* TModuleList::Find(std::string_view APath) const
{
    if (IsRelativePath(APath))
        return nullptr;
    // Keys are compared, not paths, and all files of a module count, so a second file of it leads
    // to the same module.
    const auto key = TDiskFile::KeyOf(APath);
    for (const auto& module : FModules)
        for (const auto* file : module->Files())
            if (file->Key() == key)
                return module.Get();
    return nullptr;
}

TSourceEditor* TModuleList::FindEditor(std::string_view APath) const
{
    const auto* module = Find(APath);
    if (!module)
        return nullptr;
    const auto key = TDiskFile::KeyOf(APath);
    for (auto* editor : module->SourceEditors())
        if (editor->File().Key() == key)
            return editor;
    return nullptr;
}

TRef<TIdeModule> TModuleList::OpenText(const std::string& APath)
{
    const auto path = ExpandFileNameCase(APath);
    if (auto* open = Find(path))
        return open;
    // Announced only for a file that is not open yet. If a notifier objects or a constructor
    // throws, nothing has been added to the list.
    AnnounceOpening(path);
    auto module = FFactory ? FFactory(*this, path) : nullptr;
    if (!module)
        module = IsCheckedSource(path) ? MakeRef<TPascalModule>(*this, path) : MakeRef<TIdeModule>(*this, path);
    Add(module);
    return module;
}

TSourceEditor* TModuleList::ShowSource(const std::string& APath, int ALine, int AByteColumn)
{
    if (!FindEditor(APath) && FileExists(APath))
        CallGuarded([&] { OpenText(APath); });
    // Looked up again, since the guarded opening may have failed.
    auto* editor = FindEditor(APath);
    if (editor)
        editor->ShowAtByteColumn(ALine, AByteColumn);
    return editor;
}

void TModuleList::AnnounceOpening(const std::string& APath)
{
    if (!Announce(ofnFileOpening, APath))
        throw TrError<EAbort>("An add-on refused to open %s.", "Ein Add-on hat das Öffnen von %s abgelehnt.", APath);
}

void TModuleList::Add(const TRef<TIdeModule>& AModule)
{
    FModules.push_back(AModule);
    OnModuleOpened.Emit(*AModule);
    Announce(ofnFileOpened, AModule->GetFileName());
}

bool TModuleList::Close(const TModuleRefs& AModules, bool AForce)
{
    TModuleRefs closing;
    for (const auto& module : AModules)
        AddWithDependents(module, closing);
    // Every question is answered before the first module goes, so one cancel keeps them all open;
    // saves made by then stay made.
    if (!AForce &&
        !std::ranges::all_of(closing, [this](const auto& AModule) { return SettleUnsavedChanges(*AModule); }))
        return false;
    for (const auto& module : closing)
        Remove(module);
    OnModulesClosed.Emit();
    return true;
}

bool TModuleList::SettleUnsavedChanges(TIdeModule& AModule)
{
    if (!AModule.IsOpen() || !AModule.IsModified())
        return true;
    const auto answer = FPrompter.AskToSave(AModule.GetFileName());
    return answer == TSaveAnswer::saDiscard || (answer == TSaveAnswer::saSave && AModule.Save(false, false));
}

void TModuleList::Remove(const TRef<TIdeModule>& AModule)
{
    if (!AModule->IsOpen())
        return;
    Announce(ofnFileClosing, AModule->GetFileName());
    OnModuleClosing.Emit(*AModule);
    for (auto* editor : AModule->SourceEditors())
        HideEditor(*editor);
    // AModule must not refer into FModules, since this would destroy the reference that Retire
    // needs; Close passes one from its own list.
    std::erase(FModules, AModule);
    AModule->Retire();
}

bool TModuleList::HasUnsavedChanges() const
{
    return std::ranges::any_of(FModules, [](const auto& AModule) { return AModule->IsModified(); });
}

bool TModuleList::SaveAll()
{
    // Works on a copy, since a save may run dialogs and notifiers that change the list.
    return std::ranges::all_of(TModuleRefs(FModules), [](const auto& AModule) {
        return !AModule->IsModified() || AModule->Save(false, false);
    });
}

void TModuleList::ShowEditor(TSourceEditor& AEditor)
{
    AEditor.OpenView();
    FCurrentEditor = &AEditor;
    OnEditorShown.Emit(AEditor);
}

void TModuleList::HideEditor(TSourceEditor& AEditor)
{
    if (!AEditor.View())
        return;
    OnEditorHiding.Emit(AEditor);
    if (FCurrentEditor == &AEditor)
        FCurrentEditor = nullptr;
    AEditor.CloseView();
}

} // namespace Kelm::Workbench
