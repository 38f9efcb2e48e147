// The tab of one open file: its code, and the views that add-ons offer for it. Main thread only.
#pragma once

#include "platform/ide/EditorSubView.h"
#include "workbench/editor/DocumentPage.h"
#include "workbench/editor/EditControl.h"

#include <map>

namespace Kelm::Workbench {

using TSubViews = std::vector<TRef<INTACustomEditorSubView>>;

/// The editor is the context that sub-views are given.
class TEditorPage : public TDocumentPage, public TEditTarget
{
public:
    TEditorPage(TComponent* AOwner, TSourceEditor& AEditor);
    ~TEditorPage() override;

    TSourceEditor& Editor() const { return *FEditor; }
    TEditControl& Code() const { return FCode; }
    /// Offers those of the sub-views that handle this file, and closes any other that it has.
    void OfferSubViews(const TSubViews& ASubViews);
    void UpdateCaption();
    /// Turns to the offered view of that identifier; false when none is offered.
    bool ShowSubView(std::string_view AIdentifier);
    /// Whether the file has views beside its code.
    bool HasSubViews() const { return !FOffered.empty(); }
    /// Turns to the file's next view as a click on its tab does, from the last back to the code.
    void ShowNextView();

    void RequestClose() override;
    void TakeFocus() override;
    TEditState EditState() override;
    void Edit(TEditAction AAction) override;

private:
    void SwitchTo(TRef<INTACustomEditorSubView> ASubView);
    TFrame& FrameOf(INTACustomEditorSubView& ASubView);
    void CloseSubView(INTACustomEditorSubView& ASubView);
    void DisplayActive();
    void NoteBufferChange();
    void Arrange();
    void NameAfterFile();

    TRef<TSourceEditor> FEditor;
    TEditControl& FCode;
    TTabSet& FViewTabs;
    TSubViews FOffered;
    /// Empty while the code shows.
    TRef<INTACustomEditorSubView> FActive;
    std::map<INTACustomEditorSubView*, TFrame*> FFrames;
    THook FReloaded;
    THook FBufferChanged;
    bool FCallingView = false;
    bool FRefreshDue = false;
};

} // namespace Kelm::Workbench
