/*
 * Keeps a Pascal unit and its form together as one module, with the form held either by a live
 * form editor or, after a swap, by a text editor on the same file. Every live editor, whether from
 * opening, swapping back, reloading or a changed ancestor, passes through AdoptForm, which ties it
 * to the unit's buffer and to the module's signals. Swaps carry the modified state, format and
 * line layout across, since the editor that held them is dropped. Saving writes the unit first,
 * then the form, and then has the other open forms that build on the stored class read again.
 */
#include "workbench/designer/FormModule.h"

#include "platform/ide/IdeServices.h"
#include "platform/ide/Messages.h"
#include "platform/ide/Project.h"
#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/FormFileRoot.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "workbench/core/Texts.h"
#include "workbench/designer/ProjectForms.h"
#include "workbench/modules/ModuleList.h"
#include "workbench/projects/FormFile.h"
#include "workbench/projects/Project.h"

#include <algorithm>

namespace Kelm::Workbench {
namespace {

/// The active project's units, then the other units beside this one, each once.
std::vector<std::string> UnitsToSearch(const std::string& AUnit)
{
    // The unit itself comes first, and being in the list already it is not added again when the
    // project or the directory names it too.
    std::vector<std::string> units{AUnit};
    const auto add = [&](const std::string& APath) {
        if (HasExtension(APath, ".pas") &&
            std::ranges::none_of(units, [&](const auto& AKnown) { return SameFile(AKnown, APath); }))
            units.push_back(APath);
    };
    if (const auto modules = IdeService<IOTAModuleServices>())
        if (const auto project = modules->GetActiveProject())
            for (int i = 0; i < project->GetModuleCount(); ++i)
                add(project->GetModule(i).FileName);
    // A directory that cannot be listed adds nothing; the units found so far still count.
    if (const auto entries = TryListDirectory(ExtractFileDir(AUnit)))
        for (const auto& entry : *entries)
            if (entry.IsFile)
                add(entry.Path);
    return units;
}

/// The form's class derives from that class, or a frame embedded in the form, or in such a frame, is of it.
bool BuildsOn(const TComponent& ARoot, std::string_view AClassName)
{
    // The search starts at the parent, so a form does not count as building on its own class. With
    // TChild derived from TBase, storing TBase matches and storing TChild does not. An embedded
    // frame is tested with its own class included, because the form holds an instance of it.
    const auto* ancestor = ARoot.ClassInfo().Parent;
    return (ancestor && ancestor->InheritsFrom(AClassName)) ||
           std::ranges::any_of(ARoot.Components(), [&](const TComponent* AOwned) {
               // Only inline components, the embedded frames, are followed, so a frame within a
               // frame is found however deep it lies.
               return AOwned->ComponentState().Has(csInline) &&
                      (AOwned->ClassInfo().InheritsFrom(AClassName) || BuildsOn(*AOwned, AClassName));
           });
}

} // namespace

TFormModule::TFormModule(TModuleList& AList, const std::string& AUnitPath, const std::string& AFormPath)
    : TPascalModule(AList), FFormPath(AFormPath)
{
    // The unit's editor must exist before the form is read: the search for sources starts from its
    // file name, and the unit sync works on its buffer.
    LoadEditor(AUnitPath);
    AdoptForm(MakeRef<TFormEditor>(*this, FFormPath, SourceFinder()));
    FUnitSync->MendOrphanFields();
}

// The editors are counted references that others may still hold, so each is told that its module
// is gone instead of being left with a dangling pointer.
TFormModule::~TFormModule()
{
    if (FForm)
        FForm->LeaveModule();
    if (FFormText)
        FFormText->LeaveModule();
}

TFormSources TFormModule::Sources() const
{
    return ProjectFormSources(UnitsToSearch(Editor()->GetFileName()),
                              [&list = List()](const std::string& APath) -> std::optional<std::string> {
                                  // An open buffer wins over the file, so a form is read over
                                  // unsaved changes to its ancestor's source.
                                  if (const auto* open = list.FindEditor(APath))
                                      return open->GetContent();
                                  return TryReadFileBytes(APath);
                              });
}

void TFormModule::AdoptForm(TRef<TFormEditor> AForm)
{
    FForm = std::move(AForm);
    // The sync is bound to one form editor and so is made anew with each; its index is kept
    // because taking the notifier off again needs it.
    FUnitSync = MakeRef<TUnitSync>(Editor()->Buffer(), *FForm);
    FUnitSyncIndex = FForm->AddNotifier(FUnitSync);
    // Format and layout are copied because the swap to text drops the form editor, and the way
    // back and the saving of the text still need them.
    FFormat = FForm->Format();
    FLayout = FForm->Layout();
    FFormChanged = FForm->OnChanged.Connect([this] { Changed(); });
    FFormShown = FForm->OnShowRequested.Connect([this] { OnDesignRequested.Emit(*this); });
    FFormRenamed = FForm->OnFormRenamed.Connect(
        [this](const Pascal::TFormNames& AOld, const Pascal::TFormNames& ANew) { RenameInProjects(AOld, ANew); });
}

std::vector<TSourceEditor*> TFormModule::SourceEditors() const
{
    auto editors = TPascalModule::SourceEditors();
    if (FFormText)
        editors.push_back(FFormText.Get());
    return editors;
}

std::vector<const TDiskFile*> TFormModule::Files() const
{
    auto files = TIdeModule::Files();
    // One of the two views holds the form, so its file is listed once.
    if (FForm)
        files.push_back(&FForm->File());
    else if (FFormText)
        files.push_back(&FFormText->File());
    return files;
}

std::string TFormModule::GetFileName() const
{
    return FFormText ? FFormPath : Editor()->GetFileName();
}

bool TFormModule::IsModified() const
{
    return TIdeModule::IsModified() || (FForm && FForm->GetModified()) || (FFormText && FFormText->GetModified());
}

std::vector<std::string> TFormModule::UnsavedFiles() const
{
    auto files = TPascalModule::UnsavedFiles();
    if (FForm && FForm->GetModified())
        files.push_back(FForm->File().Path());
    if (FFormText && FFormText->GetModified())
        files.push_back(FFormText->File().Path());
    return files;
}

bool TFormModule::ShowsModified(const TSourceEditor& AEditor) const
{
    // The form's own text editor answers for itself alone; only the unit's editor takes on the
    // designed form's state.
    return AEditor.GetModified() || (&AEditor == Editor() && FForm && FForm->GetModified());
}

TRef<IOTAEditor> TFormModule::GetModuleFileEditor(int AIndex) const
{
    if (AIndex == 0)
        return Editor();
    if (AIndex == 1)
        return FForm ? TRef<IOTAEditor>(FForm) : TRef<IOTAEditor>(FFormText);
    return nullptr;
}

TRef<IOTAEditor> TFormModule::GetCurrentEditor() const
{
    // While the form shows as text, its editor counts as current, even when the unit's code is in
    // front.
    if (FFormText)
        return FFormText;
    return FForm && FForm->DesignShowing() ? TRef<IOTAEditor>(FForm) : TRef<IOTAEditor>(Editor());
}

void TFormModule::Show()
{
    if (FFormText)
        FFormText->Show();
    else
        TIdeModule::Show();
}

void TFormModule::ShowFormAsText()
{
    if (!FForm)
        return;
    // Taken now, since the form editor is gone by the time the text stands in for it.
    const bool modified = FForm->GetModified();
    // The buffer of a UTF-8 file holds its byte-order mark, and is encoded again as the file was.
    const auto document = FForm->Document();
    const auto text = (document.Layout.Utf8Bom ? Utf8Bom : "") + WriteFormText(document.Root, document.Layout);
    auto formText = MakeRef<TSourceEditor>(*this, FFormPath);
    // A buffer that already holds this text is left alone. Otherwise the text is set, and marked
    // as saved if the form had no changes, so that merely looking at a form as text does not make
    // the module modified.
    if (formText->GetContent() != text) {
        formText->SetContent(text);
        if (!modified)
            formText->Buffer().MarkSaved();
    }
    FFormChanged.Reset();
    // The notifier comes off while the form editor and the index still belong together; after that
    // the form can be let go.
    FForm->RemoveNotifier(FUnitSyncIndex);
    FUnitSync = nullptr;
    FForm->LeaveModule();
    FForm = nullptr;
    FFormText = formText;
    // Connected only after the text was set, so filling the buffer is not reported as a change.
    FFormTextChanged = FFormText->Buffer().OnStep.Connect([this] { Changed(); });
    FFormText->Show();
    OnViewSwapped.Emit();
    Changed();
}

void TFormModule::ShowFormInDesigner()
{
    if (!FFormText)
        return;
    // Reading the text and building the editor can both throw. They come before the text view is
    // closed, so a failure leaves the module as it was.
    auto document = ReadForm(FFormText->GetContent());
    // The document was read from text, so the stored format is put back; otherwise a binary form
    // would be saved as text from then on.
    document.Format = FFormat;
    document.Layout = FLayout;
    auto form = MakeRef<TFormEditor>(*this, FFormPath, document, SourceFinder());
    const bool modified = FFormText->GetModified();
    CloseFormText();
    AdoptForm(form);
    if (modified)
        FForm->MarkModified();
    // The unit's tab comes first because the Design tab lies beside its code; the form then asks
    // for that tab.
    Editor()->Show();
    FForm->Show();
    OnViewSwapped.Emit();
    Changed();
}

void TFormModule::SwapSourceForm()
{
    if (FFormText)
        ShowFormInDesigner();
    else
        ShowFormAsText();
}

void TFormModule::CloseFormText()
{
    // The hook goes first, so that nothing done while closing counts as a change; the reference is
    // dropped last, as both calls before it need the editor.
    FFormTextChanged.Reset();
    List().HideEditor(*FFormText);
    FFormText->LeaveModule();
    FFormText = nullptr;
}

void TFormModule::WriteFiles(bool AAlsoUnmodified)
{
    // The unit's last changes come before it is written.
    if (FUnitSync)
        FUnitSync->PrepareSave();
    TIdeModule::WriteFiles(AAlsoUnmodified);
    if (FForm && FForm->File().IsDueForWrite(FForm->GetModified(), AAlsoUnmodified)) {
        FForm->Write();
        // Told only after the write, since dependents read again what was stored.
        TellDependents(FForm->Root().ClassInfo().Name);
    }
    if (FFormText && FFormText->File().IsDueForWrite(FFormText->GetModified(), AAlsoUnmodified)) {
        if (FFormat == ffText) {
            FFormText->Write();
        } else {
            // The text stands for a binary form, which keeps its format.
            auto document = ReadForm(FFormText->GetContent());
            document.Format = FFormat;
            FFormText->WriteConverted(WriteForm(document));
        }
        // No live root exists while the form shows as text, so the class name comes from the
        // text's header; without a readable header nobody is told.
        if (const auto root = Pascal::ParseDfmHeader(FFormText->GetContent()))
            TellDependents(root->ClassName);
    }
}

void TFormModule::WriteAs(const std::string& APath)
{
    TIdeModule::WriteAs(APath);
    // The form takes the unit's new name and keeps its own extension: saving as B.pas turns A.dfm
    // into B.dfm.
    FFormPath = ChangeFileExt(APath, ExtractFileExt(FFormPath));
    if (FForm)
        FForm->WriteAs(FFormPath);
    else if (FFormText)
        FFormText->WriteAs(FFormPath);
}

void TFormModule::ReadFiles()
{
    TIdeModule::ReadFiles();
    if (FFormText) {
        if (FFormat == ffText)
            FFormText->Reload();
        else
            FFormText->Reload([](std::string_view ABytes) { return WriteFormText(ReadForm(ABytes).Root); });
        return;
    }
    FFormChanged.Reset();
    FForm->LeaveModule();
    AdoptForm(MakeRef<TFormEditor>(*this, FFormPath, SourceFinder()));
    // Read again, the pair may no longer match, as after a save that ended between the unit and the form.
    FUnitSync->MendOrphanFields();
    OnViewSwapped.Emit();
}

void TFormModule::TellDependents(const std::string& AClassName) const
{
    // The storing module is passed over, as its form is already what was stored. Indirect
    // descendants need no chain of calls, because BuildsOn looks through all ancestors.
    for (const auto& module : TModuleRefs(List().All()))
        if (auto* form = dynamic_cast<TFormModule*>(module.Get()); form && form != this)
            form->AncestorStored(AClassName);
}

void TFormModule::RenameInProjects(const Pascal::TFormNames& AOld, const Pascal::TFormNames& ANew) const
{
    const auto unit = Editor()->GetFileName();
    for (const auto& module : TModuleRefs(List().All()))
        if (auto* project = dynamic_cast<TProject*>(module.Get()); project && project->ContainsFile(unit))
            project->FormRenamed(unit, AOld, ANew);
}

void TFormModule::AncestorStored(std::string_view AClassName)
{
    // A form shown as text needs nothing here: it looks up its ancestors afresh when it goes back
    // to the designer.
    if (!FForm || !BuildsOn(FForm->Root(), AClassName))
        return;
    const bool modified = FForm->GetModified();
    TRef<TFormEditor> form;
    try {
        // The new editor is built from the live document, not the file, which carries unsaved
        // changes over. The old one stays in place until this has succeeded.
        form = MakeRef<TFormEditor>(*this, FFormPath, FForm->Document(), SourceFinder());
    } catch (const EConvertError& error) {
        if (const auto messages = IdeService<IOTAMessageServices>())
            messages->AddTitleMessage(TrFormat("The form %s was not read again over its changed ancestor: %s",
                                               "Das Formular %s wurde über seinem geänderten Vorfahren nicht neu "
                                               "gelesen: %s",
                                               FFormPath, FormErrorText(error)));
        return;
    }
    FFormChanged.Reset();
    // Must precede AdoptForm, which overwrites the index with that of the new form's notifier.
    FForm->RemoveNotifier(FUnitSyncIndex);
    FForm->LeaveModule();
    AdoptForm(form);
    // The new editor starts out unmodified, so unsaved changes would no longer be offered for
    // saving without this.
    if (modified)
        FForm->MarkModified();
    OnViewSwapped.Emit();
    Changed();
}

std::string FormErrorText(const EConvertError& AError)
{
    // Only form text errors carry a German message; any other conversion error gives its plain
    // text in either language.
    const auto* text = dynamic_cast<const EFormTextError*>(&AError);
    return text && Language() == TLanguage::lgGerman ? text->GermanMessage : AError.what();
}

TRef<TIdeModule> OpenFormModule(TModuleList& AList, const std::string& APath)
{
    if (HasExtension(APath, ".pas"))
        if (const auto form = FormFileOf(APath).value_or(""); !form.empty()) {
            try {
                // Only a form that does not read is caught; other failures, such as a unit that
                // cannot be read, go on to the caller.
                return MakeRef<TFormModule>(AList, APath, form);
            } catch (const EConvertError& error) {
                // The unit opens without its form, which stays a file that an editor can show as text.
                if (const auto messages = IdeService<IOTAMessageServices>())
                    messages->AddTitleMessage(TrFormat("The form %s was not opened: %s",
                                                       "Das Formular %s wurde nicht geöffnet: %s", form,
                                                       FormErrorText(error)));
            }
        }
    return nullptr;
}

} // namespace Kelm::Workbench
