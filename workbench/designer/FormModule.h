// A unit with a form: its source and its designed form, saved together. The form shows in the designer or, after a
// swap, as text in a second editor; meanwhile the module bears the form file's name and has no form editor. Main
// thread only.
#pragma once

#include "workbench/designer/FormEditor.h"
#include "workbench/designer/UnitSync.h"
#include "workbench/modules/PascalModule.h"

namespace Kelm::Workbench {

class TFormModule : public TPascalModule
{
public:
    /// Reads both files; throws when one cannot be read or the form does not read.
    TFormModule(TModuleList& AList, const std::string& AUnitPath, const std::string& AFormPath);
    ~TFormModule() override;

    /// Null while the form shows as text.
    TFormEditor* Form() const { return FForm.Get(); }
    /// Null while the form shows in the designer.
    TSourceEditor* FormText() const { return FFormText.Get(); }
    const std::string& FormPath() const { return FFormPath; }

    /// Shows the form's text in an editor of its own.
    void ShowFormAsText();
    /// Reads the text back into the designer, in the format the form was stored in. Throws EConvertError, naming the
    /// line, when the text does not read; the text view stays then.
    void ShowFormInDesigner();
    /// The one or the other.
    void SwapSourceForm();

    /// For a form and its ancestors and frames: the project's units, the open buffers first.
    TFormSources Sources() const;
    /// The same, for a form editor of this module to ask when it needs them.
    TSourceFinder SourceFinder() const
    {
        return [this] { return Sources(); };
    }
    /// The form stored by another module is this one's ancestor or a frame that it embeds: reads the form again over
    /// it, keeping what this form holds of its own, unsaved changes too. A form that no longer reads over it stays as
    /// it was, and the message view says why.
    void AncestorStored(std::string_view AClassName);

    std::vector<TSourceEditor*> SourceEditors() const override;
    std::vector<const TDiskFile*> Files() const override;
    std::string GetFileName() const override;
    bool IsModified() const override;
    std::vector<std::string> UnsavedFiles() const override;
    /// The unit's tab has the Design tab beside the code: it shows the form's changes too.
    bool ShowsModified(const TSourceEditor& AEditor) const override;
    int GetModuleFileCount() const override { return 2; }
    TRef<IOTAEditor> GetModuleFileEditor(int AIndex) const override;
    TRef<IOTAEditor> GetCurrentEditor() const override;
    void Show() override;

    /// The form or its text came to the front, or went.
    TSignal<> OnViewSwapped;
    /// The form editor was shown: the Design tab should come to the front.
    TSignal<TFormModule&> OnDesignRequested;

protected:
    void WriteFiles(bool AAlsoUnmodified) override;
    void WriteAs(const std::string& APath) override;
    void ReadFiles() override;

private:
    void AdoptForm(TRef<TFormEditor> AForm);
    /// The other open forms hear that this one's form, of that class, reached its file.
    void TellDependents(const std::string& AClassName) const;
    /// The projects that list the unit name its form anew.
    void RenameInProjects(const Pascal::TFormNames& AOld, const Pascal::TFormNames& ANew) const;
    void CloseFormText();

    std::string FFormPath;
    TFormFormat FFormat = ffText;
    /// The file's lines, which its text view keeps as well.
    TFormTextLayout FLayout;
    TRef<TFormEditor> FForm;
    /// The unit's ear on the form, while the form shows in the designer.
    TRef<TUnitSync> FUnitSync;
    int FUnitSyncIndex = -1;
    TRef<TSourceEditor> FFormText;
    THook FFormChanged;
    THook FFormShown;
    THook FFormRenamed;
    THook FFormTextChanged;
};

/// Why a form does not read, in the language of this run.
std::string FormErrorText(const EConvertError& AError);

/// A unit whose form file lies beside it opens with its form; null for any other file. A form that does not read
/// leaves its unit to open without it, and the message view says why.
TRef<TIdeModule> OpenFormModule(TModuleList& AList, const std::string& APath);

} // namespace Kelm::Workbench
