/*
 * Shows a .cdx.json module as an editor view and keeps form and source text in step. Display hands
 * the buffer's text to the frame, which parses it into FJson and fills its controls. An edit goes
 * the other way: DocumentChanged applies the controls to FJson, renews the check and calls
 * FOnChanged, through which Display has the buffer rewritten. Before a save, the notifier makes
 * the frame renew the serial number and write once more. Hide cuts callback and notifier again. A
 * document that throws while being shown sets FReadOnly, which blocks both the edit and the save
 * path.
 */
#include "sbom/plugin/editor/Editor.SBomFile.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/ide/EditorSubView.h"
#include "platform/ide/Theming.h"
#include "platform/os/Path.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/plugin/SBOM.EngineLog.h"
#include "sbom/plugin/frames/frame.SBOMEntity.h"
#include "sbom/plugin/frames/frame.SBOMExternalRefs.h"
#include "sbom/plugin/frames/frame.SBOMMetadata.h"

#include <fmt/format.h>

namespace Kelm::Sbom {

/// Tells the frame of a file that the file is about to be saved, for as long as the frame wants to hear it.
class TSBOMSaveNotifier : public TNotifierObject<IOTAModuleNotifier, ISBOMSaveNotifier>
{
public:
    explicit TSBOMSaveNotifier(TfrmFileEditorFrame& AFrame) : FFrame(&AFrame) {}

    // The module may hold its reference to this object longer than the frame lives; after this
    // call, late notifications do nothing.
    void Detach() override { FFrame = nullptr; }

    void BeforeSave() override
    {
        if (FFrame)
            FFrame->BeforeSave();
    }

    void Destroyed() override
    {
        // The pointer is cleared before the call because the frame then drops its reference to
        // this object, which may be the last one; nothing here may touch a member afterwards.
        if (auto* frame = std::exchange(FFrame, nullptr))
            frame->SaveNotifierDestroyed();
    }

private:
    // Not owned; null once the frame has detached or the module is gone.
    TfrmFileEditorFrame* FFrame;
};

namespace {

constexpr const char* TopSeparator = "   |   ";

TRef<IOTAEditorViewServices> ViewServices()
{
    return GetHostService<IOTAEditorViewServices>();
}

// Null for a null view object or a frame of another class; callers test for it.
TfrmFileEditorFrame* FrameOf(TFrame* AViewObject)
{
    return dynamic_cast<TfrmFileEditorFrame*>(AViewObject);
}

} // namespace

TfrmFileEditorFrame::TfrmFileEditorFrame(TComponent* AOwner)
    : TBaseFrame(AOwner), FMetadataFrame(Make<TfrmSBOMMetadataFrame>("MetadataFrame")),
      FSupplierFrame(Make<TfrmSBOMEntityFrame>("SupplierFrame")),
      FManufacturerFrame(Make<TfrmSBOMEntityFrame>("ManufacturerFrame")),
      FExtRefsFrame(Make<TfrmSBOMExternalRefsFrame>("ExtRefsFrame"))
{
    SetName("frmFileEditorFrame");
    lblTopInfo.SetFontStyle({fsBold});
    lblTopInfo.SetFontSize(12);
    lblTopInfo.SetShowAccelChar(false);
    // A long file name and the serial are cut rather than widen the view beyond its window.
    lblTopInfo.SetEllipsisPosition(epEndEllipsis);
    pnlTop.SetLayout(Row({Grow(lblTopInfo), btnExportSpdx, btnGenerateReport}).Margin(6, 2));
    LayOutTabs();
    LayOutValidation();
    SetLayout(Column({pnlTop, Grow(pgcMain)}).Margin(0));
    // Chosen before WireValidation sets the page control's OnChange, so this first selection
    // cannot start a check.
    pgcMain.SetActivePage(&tabGeneral);
    // The context menu's entries are made first, so that they are translated with the rest.
    WireComponents();
    LocalizeComponents(*this);
    AlignFields({&tabGeneral});
    AttachMdHint(*this);
    FMetadataFrame.InitCombos();
    FillBsiCombos();
    WireTabs();
    WireValidation();
    // Connected last, so that filling the combo boxes above does not reach DocumentChanged through
    // these frames. All four share one handler, since any change applies the whole form.
    for (auto* frame :
         std::initializer_list<std::function<void()>*>{&FMetadataFrame.OnChanged, &FSupplierFrame.OnChanged,
                                                       &FManufacturerFrame.OnChanged, &FExtRefsFrame.OnChanged})
        *frame = [this] { DocumentChanged(); };
}

// The callback goes first, so nothing during teardown writes to the buffer; the notifier is then
// detached, as it would otherwise keep a pointer to a destroyed frame.
TfrmFileEditorFrame::~TfrmFileEditorFrame()
{
    FOnChanged = nullptr;
    UnregisterSaveNotifier();
}

void TfrmFileEditorFrame::LoadFromBuffer(const std::string& AJsonText, const std::string& AFileName)
{
    // Reloading the same file, compared without regard to case, keeps the profile the user picked;
    // another file starts again from its BSI checkbox.
    if (!SameText(AFileName, FFileName))
        FProfileChosen = false;
    FFileName = AFileName;
    // Text that is no JSON object leaves FJson empty. GetJsonText then returns an empty string and
    // WriteToSourceBuffer does nothing, so half-typed JSON in the code view is not overwritten.
    FJson.reset();
    FReadOnly = false;
    try {
        if (auto parsed = TJson::TryParse(AJsonText); parsed && parsed->IsObject()) {
            FJson = std::move(*parsed);
            LoadControls();
            FillComponentList();
        }
    } catch (const std::exception& error) {
        // The controls may be only partly filled at this point; applying them to FJson could drop
        // what they failed to show. FJson itself stays, so the document can still be checked.
        FReadOnly = true;
        LOG.Log(
            Loc::FormatBoth("Log.EditorReadOnly",
                            "[SBOM Editor] %s could not be shown completely (%s: %s) - the editor stays read-only and "
                            "does not change the file; edit it in the code view.",
                            AFileName, ExceptionClassName(error), EngineErrorText(error)),
            llWarning);
    }
    // Runs after LoadControls because it reads the BSI checkbox; the check that follows then uses
    // the right profile.
    SyncValidationProfile();
    RefreshValidation();
    UpdateTopInfo();
}

std::string TfrmFileEditorFrame::GetJsonText() const
{
    return FJson ? FormatJson(*FJson, 2) : std::string();
}

// Order matters: UpdateTopInfo takes the serial from the valSerial caption, not from FJson, so the
// caption has to be set before it.
void TfrmFileEditorFrame::RegenerateSerial()
{
    if (!FJson)
        return;
    FJson->Replace("serialNumber", TJson(NewSerialNumber()));
    valSerial.SetCaption((*FJson)["serialNumber"].Text());
    UpdateTopInfo();
}

void TfrmFileEditorFrame::BeforeSave()
{
    // Without a source editor a new serial could not reach the file, so it is not generated
    // either.
    if (FReadOnly || !FSourceEditor)
        return;
    RegenerateSerial();
    WriteToSourceBuffer();
}

void TfrmFileEditorFrame::RegisterSaveNotifier(const TRef<IOTAModule>& AModule,
                                               const TRef<IOTASourceEditor>& ASourceEditor)
{
    if (!AModule)
        return;
    // Showing the same module again keeps the notifier and only takes the new source editor. A
    // second notifier would run BeforeSave twice per save and generate two serials.
    if (FSaveNotifier && FModule && SameText(FModule->GetFileName(), AModule->GetFileName())) {
        FSourceEditor = ASourceEditor;
        return;
    }
    // Has to come before the assignments, because it clears FModule and FSourceEditor as well.
    UnregisterSaveNotifier();
    FModule = AModule;
    FSourceEditor = ASourceEditor;
    const auto notifier = MakeRef<TSBOMSaveNotifier>(*this);
    FSaveNotifier = notifier;
    // The index is the only handle for RemoveNotifier and has to be kept until then.
    FSaveNotifierIdx = FModule->AddNotifier(notifier);
}

void TfrmFileEditorFrame::UnregisterSaveNotifier()
{
    // Detached before removal, so that a Destroyed call the module may make while removing it no
    // longer reaches the frame.
    if (FSaveNotifier)
        FSaveNotifier->Detach();
    if (FSaveNotifierIdx >= 0 && FModule)
        FModule->RemoveNotifier(FSaveNotifierIdx);
    SaveNotifierDestroyed();
}

// Common end of both paths, our own removal and the module's destruction. It releases the module
// and the source editor, so neither is kept alive by the frame, and -1 marks that nothing is
// registered.
void TfrmFileEditorFrame::SaveNotifierDestroyed()
{
    FSaveNotifier = nullptr;
    FModule = nullptr;
    FSourceEditor = nullptr;
    FSaveNotifierIdx = -1;
}

void TfrmFileEditorFrame::DocumentChanged()
{
    // Filling the controls fires their change events too; without this test a load would write
    // half-filled controls back into the document.
    if (FLoading || FReadOnly || Destroying())
        return;
    // FJson has to be current first: the check reads it, and the callback writes it to the buffer.
    ApplyControlsToJson();
    SyncValidationProfile();
    RefreshValidation();
    if (FOnChanged)
        FOnChanged();
}

void TfrmFileEditorFrame::WriteToSourceBuffer()
{
    const auto text = GetJsonText();
    if (!FSourceEditor || text.empty())
        return;
    try {
        // Only the bytes that differ are replaced, so that an undo step holds the change and not two copies of a
        // document that may be megabytes long; the buffer ends up as the formatted document all the same.
        const auto change = EditBetween(ReadSourceEditorText(*FSourceEditor), text);
        // Text that is already identical leaves the module unmodified and adds no undo step.
        if (change.Length == 0 && change.Text.empty())
            return;
        ApplySourceEdits(*FSourceEditor, {change});
        FSourceEditor->MarkModified();
        if (FModule)
            FModule->MarkModified();
    } catch (const std::exception& error) {
        LOG.Log(
            Loc::FormatBoth("Log.EditorWriteFailed", "[SBOM Editor] WriteToSourceBuffer: %s", EngineErrorText(error)),
            llError);
    }
}

void TfrmFileEditorFrame::UpdateTopInfo()
{
    if (FFileName.empty())
        lblTopInfo.SetCaption(Loc::Text("Editor.NoFile", "(no file)"));
    else if (FReadOnly)
        lblTopInfo.SetCaption(ExtractFileName(FFileName) + TopSeparator +
                              Loc::Text("Editor.ReadOnly", "READ-ONLY: the document could not be shown completely "
                                                           "(see the Kelm log); edit it in the code view"));
    else
        lblTopInfo.SetCaption(ExtractFileName(FFileName) + TopSeparator + valSerial.Caption());
}

void TfrmFileEditorFrame::ThemeApplied()
{
    const auto theming = GetHostService<IOTAIDEThemingServices>();
    if (!theming) {
        LOG.Log(Loc::FormatBoth("Log.EditorNotThemed",
                                "SBOM editor not themed - the IDE does not provide IOTAIDEThemingServices"),
                llWarning);
        // Leaves the colours as they are; the editor works without a theme.
        return;
    }
    if (!theming->GetIDEThemingEnabled())
        return;
    pnlTop.SetColor(theming->GetSystemColor(clBtnFace));
    // The editor window that hosts the view is the IDE's; it gets the theme once, when the view first sits in it.
    if (auto* host = ParentForm(); host && !std::exchange(FHostThemed, true))
        theming->ApplyTheme(*host);
}

std::string TSBOMEditorSubView::GetCaption()
{
    return Loc::Text("Editor.Caption", "SBOM Editor");
}

// Claims only names that end in .cdx.json, so "MyApp.cdx.json" gets this view and "MyApp.json"
// does not. Without the view service or a file name the answer is no.
bool TSBOMEditorSubView::Handles(IInterface* AContext)
{
    const auto views = ViewServices();
    const auto name = views ? views->ContextToFileName(AContext) : std::nullopt;
    return name && EndsWithText(*name, ".cdx.json");
}

void TSBOMEditorSubView::Display(IInterface* AContext, TFrame* AViewObject)
{
    auto* frame = FrameOf(AViewObject);
    const auto views = ViewServices();
    if (!frame || !AContext || !views)
        return;
    const auto name = views->ContextToFileName(AContext);
    const auto module = views->ContextToModule(AContext);
    const auto editor = module ? FindSourceEditor(module) : nullptr;
    if (!name || !editor)
        return;
    // Loads before the callback is set, so that showing a document does not itself write to its
    // buffer. The callback holds a plain frame pointer, which is sound because the frame itself
    // stores it.
    frame->LoadFromBuffer(ReadSourceEditorText(*editor), *name);
    frame->RegisterSaveNotifier(module, editor);
    frame->SetOnChanged([frame] { frame->WriteToSourceBuffer(); });
}

// Nothing has to be written here, since each edit went to the buffer at once. A second call, as
// when ViewClosed follows Hide, finds nothing registered and changes nothing.
void TSBOMEditorSubView::Hide(IInterface* /*AContext*/, TFrame* AViewObject)
{
    if (auto* frame = FrameOf(AViewObject)) {
        frame->SetOnChanged(nullptr);
        frame->UnregisterSaveNotifier();
    }
}

void TSBOMEditorSubView::ViewClosed(IInterface* AContext, TFrame* AViewObject)
{
    Hide(AContext, AViewObject);
}

} // namespace Kelm::Sbom
