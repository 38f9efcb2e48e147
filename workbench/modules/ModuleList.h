// The open modules, the editor in front, and the IDE notifiers that hear of them. Main thread only.
#pragma once

#include "platform/ide/IdeNotifier.h"
#include "workbench/insight/Diagnostics.h"
#include "workbench/modules/IdeModule.h"
#include "workbench/modules/Prompter.h"

namespace Kelm::Workbench {

/// Makes the module for a file that is not open, or null to leave the file to the list; throws when the file cannot
/// be read.
using TModuleFactory = std::function<TRef<TIdeModule>(TModuleList& AList, const std::string& APath)>;

class TModuleList
{
public:
    explicit TModuleList(TPrompter& APrompter) : FPrompter(APrompter) {}

    TPrompter& Prompter() const { return FPrompter; }
    /// How OpenText opens a file that a feature knows better than the list does: a unit with its form.
    void SetModuleFactory(TModuleFactory AFactory) { FFactory = std::move(AFactory); }
    bool HasModuleFactory() const { return bool(FFactory); }
    TNotifierList<IOTAIDENotifier>& Notifiers() { return FNotifiers; }
    /// What the code insight found in the open sources.
    TDiagnostics& Diagnostics() { return FDiagnostics; }
    /// False when a notifier cancels.
    bool Announce(TOTAFileNotification ACode, const std::string& AFileName);

    const TModuleRefs& All() const { return FModules; }
    /// The module that holds the file with this full path, or null.
    TIdeModule* Find(std::string_view APath) const;
    /// The editor of exactly that file, or null.
    TSourceEditor* FindEditor(std::string_view APath) const;

    /// The module that holds the file, opened as plain text if none does. Throws with the reason when it cannot be.
    TRef<TIdeModule> OpenText(const std::string& APath);
    /// Opens the file as text unless it is open, and shows its editor at the place, whose column counts bytes as a
    /// compiler's does. A file that cannot be opened is reported and gives null.
    TSourceEditor* ShowSource(const std::string& APath, int ALine, int AByteColumn = 1);
    /// Throws `EAbort` when a notifier objects to opening the file.
    void AnnounceOpening(const std::string& APath);
    void Add(const TRef<TIdeModule>& AModule);

    /// Closes the modules and their dependents, all or none. Without AForce the user is asked about unsaved changes.
    bool Close(const TModuleRefs& AModules, bool AForce);
    bool HasUnsavedChanges() const;
    /// Saves what is modified; false when the user called a save off.
    bool SaveAll();

    /// Null when no editor's tab is in front.
    TSourceEditor* CurrentEditor() const { return FCurrentEditor; }
    /// For the edit window, when the user has picked a tab.
    void SetCurrentEditor(TSourceEditor* AEditor) { FCurrentEditor = AEditor; }
    void ShowEditor(TSourceEditor& AEditor);
    /// Closes the tab; the module stays open.
    void HideEditor(TSourceEditor& AEditor);

    TSignal<TIdeModule&> OnModuleOpened;
    /// Its content, name or modified state has changed.
    TSignal<TIdeModule&> OnModuleChanged;
    /// Its editors are still there; its file may be given up unsaved.
    TSignal<TIdeModule&> OnModuleClosing;
    /// One of its sources was saved under a new name; the string is the path it had before.
    TSignal<TIdeModule&, const std::string&> OnSourceRenamed;
    /// Fires once after a whole `Close`.
    TSignal<> OnModulesClosed;
    TSignal<TSourceEditor&> OnEditorShown;
    TSignal<TSourceEditor&> OnEditorHiding;
    /// A click in the margin beside a line.
    TSignal<TSourceEditor&, int> OnGutterClick;

private:
    bool SettleUnsavedChanges(TIdeModule& AModule);
    void Remove(const TRef<TIdeModule>& AModule);

    TPrompter& FPrompter;
    TNotifierList<IOTAIDENotifier> FNotifiers;
    TModuleRefs FModules;
    TModuleFactory FFactory;
    TSourceEditor* FCurrentEditor = nullptr;
    TDiagnostics FDiagnostics;
};

} // namespace Kelm::Workbench
