// An open file, and the base of projects and groups: how a module is saved, reloaded and closed. Main thread only.
#pragma once

#include "platform/ide/Module.h"
#include "workbench/core/NotifierList.h"
#include "workbench/modules/SourceEditor.h"

#include <functional>

namespace Kelm::Workbench {

class TIdeModule;
class TModuleList;

using TModuleRefs = std::vector<TRef<TIdeModule>>;

class TIdeModule : public TInterfacedObject<IOTAModule>
{
public:
    /// A plain source file; throws when it cannot be read.
    TIdeModule(TModuleList& AList, const std::string& APath);
    ~TIdeModule() override;

    TModuleList& List() const { return FList; }
    bool IsOpen() const { return FIsOpen; }
    /// Null for a group, and for a project without program source.
    TSourceEditor* Editor() const { return FEditor.Get(); }
    /// Every text editor of the module; a unit shows its form file as text in a second one.
    virtual std::vector<TSourceEditor*> SourceEditors() const;
    /// The files that the module holds; the first gives it its name.
    virtual std::vector<const TDiskFile*> Files() const;
    bool IsModified() const override;
    /// The full paths of the files whose changes are not saved.
    virtual std::vector<std::string> UnsavedFiles() const;
    /// Whether the editor's tab shows unsaved changes: those of its text, and of what it shows beside the text.
    virtual bool ShowsModified(const TSourceEditor& AEditor) const;
    /// The modules that are closed with this one, before it.
    virtual TModuleRefs Dependents() const { return {}; }

    /// Writes the module under the new name and deletes the file of the old one.
    void MoveTo(const std::string& APath);

    /// For the module list: the last step of closing.
    void Retire();

    std::string GetFileName() const override { return Files().front()->Path(); }
    int GetModuleFileCount() const override { return FEditor ? 1 : 0; }
    TRef<IOTAEditor> GetModuleFileEditor(int AIndex) const override { return AIndex == 0 ? FEditor : nullptr; }
    TRef<IOTAEditor> GetCurrentEditor() const override { return FEditor; }
    void Show() override;
    void MarkModified() override { FEditor->MarkModified(); }
    bool Save(bool AChangeName, bool AForceSave) override;
    bool CloseModule(bool AForceClosed) override;
    void Refresh(bool AForceRefresh) override;
    int AddNotifier(TRef<IOTAModuleNotifier> ANotifier) override { return FNotifiers.Add(std::move(ANotifier)); }
    void RemoveNotifier(int AIndex) override { FNotifiers.Remove(AIndex); }

protected:
    explicit TIdeModule(TModuleList& AList) : FList(AList) {}
    void LoadEditor(const std::string& APath);
    /// Tells the notifiers and the windows that the content or the modified state has changed.
    void Changed();
    /// Runs an edit of several steps that each tell of their change, and tells of them once at its end: a window that
    /// lists a project's files lists them once for a unit added.
    void ChangeInOneStep(const std::function<void()>& AEdit);

    /// Whether a save that may ask should ask for a name first.
    virtual bool IsUntitled() const { return false; }
    virtual void WriteFiles(bool AAlsoUnmodified);
    virtual void WriteAs(const std::string& APath);
    virtual void ReadFiles();

private:
    std::optional<std::string> AskForNewName() const;
    bool MayOverwrite(bool AAskUser) const;
    /// For a save that may not ask: throws when a file with unsaved changes was changed by another program, too.
    void RefuseChangesElsewhere() const;
    void Rename(const std::string& APath);

    TModuleList& FList;
    bool FIsOpen = true;
    TRef<TSourceEditor> FEditor;
    THook FEditorChanged;
    int FHeldChanges = 0;
    bool FChangeHeld = false;
    TNotifierList<IOTAModuleNotifier> FNotifiers;
};

} // namespace Kelm::Workbench
