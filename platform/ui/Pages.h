// Tabs. Main thread only. OnChanging and OnChange tell of the user's doing; changing the tab from code fires neither.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/core/Strings.h"

namespace Kelm {

class TPageControl;

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
TTypeInfo TypeInfoOf(TTabPosition);

class TCustomTabControl : public TWinControl
{
public:
    KELM_PUBLISHED
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition AValue);
    /// Gives every tab a button that fires OnCloseTab.
    void SetClosableTabs(bool AValue);

    /// -1 without tabs. Hidden tabs count.
    int TabIndex() const { return FTabIndex; }
    void SetTabIndex(int AIndex);
    /// Changes the tab as a person does, with both events. False when OnChanging refuses.
    bool Choose(int AIndex);
    TRect TabRect(int AIndex) const;

    std::function<void(bool& AAllowChange)> OnChanging;
    TNotifyEvent OnChange;
    std::function<void(int AIndex)> OnCloseTab;

protected:
    TCustomTabControl(TComponent* AOwner, bool AFramed);
    void InsertTab(int AIndex, const std::string& ACaption);
    void DeleteTab(int AIndex);
    /// After every change of the tabs or of the index.
    virtual void TabShown() {}

private:
    /// A tab whose caption is cut short tells it whole as its hint.
    void HintOfElidedTab(THintInfo& AHint) const;

    TTabPosition FTabPosition = tpTop;
    int FTabIndex = -1;
    THook FElidedTabHint;
};

/// Tabs above one client area.
class TTabControl : public TCustomTabControl
{
public:
    KELM_PUBLISHED
    explicit TTabControl(TComponent* AOwner = nullptr) : TTabControl(AOwner, true) {}
    TStringList& Tabs() { return FTabs; }

protected:
    TTabControl(TComponent* AOwner, bool AFramed);

private:
    void TabsChanged(TListChange AChange, int AIndex);

    TStringList FTabs;
    THook FTabsHook;
};

/// Only the strip of tabs. Writing its published TabIndex counts as the user's choice.
class TTabSet : public TTabControl
{
public:
    KELM_PUBLISHED
    explicit TTabSet(TComponent* AOwner = nullptr) : TTabControl(AOwner, false) {}
};

/// A page of the page control that is its parent.
class TTabSheet : public TWinControl
{
public:
    KELM_PUBLISHED
    bool AcceptsControls() const override { return true; }
    explicit TTabSheet(TComponent* AOwner = nullptr);
    void SetText(const std::string& AText) override;

    TPageControl* PageControl() const;
    /// Makes the page one of that control's, or of none.
    void SetPageControl(TPageControl* AControl);
    /// Among the page control's pages; -1 without one.
    int PageIndex() const;
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool AValue);

    /// The page came to the front.
    TNotifyEvent OnShow;

private:
    bool FTabVisible = true;
};

class TPageControl : public TCustomTabControl
{
public:
    KELM_PUBLISHED
    explicit TPageControl(TComponent* AOwner = nullptr);
    ~TPageControl() override;

    /// Makes a page that belongs to this control's owner, so that it is found and translated with the form.
    TTabSheet& AddPage(const std::string& AName, const std::string& ACaption);
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet& Page(int AIndex) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* APage);
    /// Brings the next or previous visible page forward as a person does, which Ctrl+Tab and Ctrl+Shift+Tab do (see
    /// PagesTurnedFrom). The focus moves along from the page that goes. False when nothing changed.
    bool SelectNextPage(bool AForward);

protected:
    void InsertControl(TControl& AChild) override;
    void RemoveControl(TControl& AChild) override;
    void TabShown() override;
    void Resize() override;
    void ResizedOffScreen() override;

private:
    friend class TTabSheet;
    int IndexOf(const TControl* APage) const;
    void PageChanged(const TTabSheet& APage);
    /// Gives every page the page area, also those behind the front one.
    void PlacePages();

    std::vector<TControl*> FPages;
    const TControl* FShown = nullptr;
};

/// The page control that Ctrl+Tab turns while the focus is on AControl: the nearest one around it, or that a frame or
/// form around it holds beside it, outside the frames, forms and pages inside; null for none, and for a frame or form
/// that holds more than one. It takes the key before any shortcut.
TPageControl* PagesTurnedFrom(TControl& AControl);

} // namespace Kelm
