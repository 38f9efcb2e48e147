#include "mcp/tools/ide/Kelm.MCP.Ide.Controls.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Waiter.h"
#include "mcp/core/windows/Kelm.MCP.Window.Dialogs.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.ControlWordings.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.TreePaths.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Input.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Pages.h"
#include "platform/ui/SyntheticInput.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/core/ClassInfo.h"

#include <fmt/format.h>

#include <atomic>

namespace Kelm::Mcp {

using namespace std::chrono_literals;

namespace {

constexpr const char* ActionNames[] = {"click", "check", "set_text", "select_tab", "select_item", "double_click"};
constexpr int TextLimit = 1000;
constexpr int ListedEntries = 50;
constexpr int ListedAmbiguous = 10;

/// The form itself, or the form it lies in.
const TForm* ControlForm(const TControl& AControl)
{
    return AControl.ParentForm();
}

void CollectControls(const TWinControl& AParent, std::vector<TControl*>& AControls)
{
    for (auto* child : AParent.Controls()) {
        AControls.push_back(child);
        if (const auto* container = dynamic_cast<const TWinControl*>(child))
            CollectControls(*container, AControls);
    }
}

/// The value read as the index of one of ACount entries: what a call names when no entry has the value as its text.
std::optional<int> EntryIndex(std::string_view AValue, int ACount)
{
    const auto number = TryStrToInt(Trim(AValue));
    return number && *number >= 0 && *number < ACount ? number : std::nullopt;
}

/// An entry whose text, without its "&" marks, is the value; else the value read as an index.
int IndexOfEntry(const TStrings& AEntries, std::string_view AValue)
{
    for (int index = 0; index < AEntries.Count(); ++index)
        if (UnicodeSameText(StripHotkey(AEntries.Get(index)), AValue))
            return index;
    return EntryIndex(AValue, AEntries.Count()).value_or(-1);
}

/// A tab control proper: tabs above one client area. A tab set, which derives from it, is known by its members.
TTabControl* AsTabControl(TControl& AControl)
{
    auto* tabs = dynamic_cast<TTabControl*>(&AControl);
    return tabs && !dynamic_cast<TTabSet*>(tabs) ? tabs : nullptr;
}

/// A tab set as add-ons know one, by its published members: a string list "Tabs" and an ordinal "TabIndex", whatever
/// its class. Null for a tab control and any other control.
TStrings* TabSetTabs(TControl& AControl)
{
    if (dynamic_cast<TCustomTabControl*>(&AControl) && !dynamic_cast<TTabSet*>(&AControl))
        return nullptr;
    const auto* index = AControl.ClassInfo().FindProperty("TabIndex");
    if (!index || index->Type.Kind != tkInteger || !index->Set)
        return nullptr;
    return dynamic_cast<TStrings*>(GetObjectProp(AControl, "Tabs"));
}

int TabSetIndex(TControl& ATabSet)
{
    return static_cast<int>(std::get<std::int64_t>(GetPropValue(ATabSet, "TabIndex")));
}

/// Through the published property, as a tab set's own code sees a change; it asks no events of its own.
void SetTabSetIndex(TControl& ATabSet, int AIndex)
{
    SetPropValue(ATabSet, "TabIndex", std::int64_t(AIndex));
}

TTabSheet* FindPage(const TPageControl& APages, std::string_view AValue)
{
    for (int index = 0; index < APages.PageCount(); ++index)
        if (auto& page = APages.Page(index);
            SameText(page.Name(), AValue) || UnicodeSameText(StripHotkey(page.Caption()), AValue))
            return &page;
    const auto index = EntryIndex(AValue, APages.PageCount());
    return index ? &APages.Page(*index) : nullptr;
}

TListItem* FindListItem(const TListView& AList, std::string_view AValue)
{
    for (int index = 0; index < AList.Count(); ++index)
        if (UnicodeSameText(AList.Item(index).Caption(), AValue))
            return &AList.Item(index);
    const auto index = EntryIndex(AValue, AList.Count());
    return index ? &AList.Item(*index) : nullptr;
}

bool IsPasswordField(const TControl& AControl)
{
    const auto* edit = dynamic_cast<const TEdit*>(&AControl);
    return edit && edit->PasswordChar() != 0;
}

/// The control itself when it has a window, else the control that holds it.
const TWinControl* WindowedControlOf(const TControl& AControl)
{
    const auto* windowed = dynamic_cast<const TWinControl*>(&AControl);
    return windowed ? windowed : AControl.Parent();
}

bool IsControlEnabled(const TControl& AControl)
{
    for (const TControl* control = &AControl; control; control = control->Parent())
        if (!control->Enabled())
            return false;
    return true;
}

/// A modal dialog that opened after the call looked blocks the window, for the tool as for a person.
bool IsBlockedByModalDialog(const TControl& AControl)
{
    const auto* windowed = WindowedControlOf(AControl);
    return windowed && IsBelowModalDialog(windowed->Handle());
}

/// A later sibling lies above it; one that holds the whole control hides it. Siblings are compared on the screen:
/// docked forms share a parent but each lies in a pane of its own.
const TControl* CoveringControl(const TControl& AControl)
{
    for (const TControl* control = &AControl; control->Parent(); control = control->Parent()) {
        const auto& siblings = control->Parent()->Controls();
        const auto rect = control->ScreenRect();
        for (auto above = std::ranges::find(siblings, control); above != siblings.end(); ++above)
            if (*above != control && (*above)->OnScreen() && !rect.IsEmpty() && (*above)->ScreenRect().Contains(rect))
                return *above;
    }
    return nullptr;
}

std::string ControlLabel(const TControl& AControl)
{
    return AControl.Name().empty() ? AControl.ClassName() : AControl.Name();
}

TJson TabTexts(const TStrings& ATabs)
{
    auto tabs = TJson::Array();
    for (int index = 0; index < ATabs.Count() && index < ListedEntries; ++index)
        tabs.Append(TJson(StripHotkey(ATabs.Get(index))));
    return tabs;
}

void AddEntries(TJson& AJson, const TStrings& AEntries, int AItemIndex)
{
    AJson.Add("itemCount", AEntries.Count()).Add("itemIndex", AItemIndex);
    if (AItemIndex >= 0 && AItemIndex < AEntries.Count())
        AJson.Add("selected", AEntries.Get(AItemIndex));
    AJson.Add("items", TabTexts(AEntries));
    if (AEntries.Count() > ListedEntries)
        AJson.Add("itemsTruncated", true);
}

void AddKindState(TJson& AJson, TControl& AControl)
{
    if (const auto* box = dynamic_cast<const TCheckBox*>(&AControl)) {
        AJson.Add("checked", box->State() == cbChecked);
        if (box->State() == cbGrayed)
            AJson.Add("grayed", true);
    } else if (const auto* radio = dynamic_cast<const TRadioButton*>(&AControl))
        AJson.Add("checked", radio->Checked());
    else if (const auto* pages = dynamic_cast<const TPageControl*>(&AControl)) {
        auto tabs = TJson::Array();
        for (int index = 0; index < pages->PageCount(); ++index) {
            const auto& page = pages->Page(index);
            auto tab = TJson::Object({{"name", page.Name()}, {"caption", StripHotkey(page.Caption())}});
            if (!page.TabVisible())
                tab.Add("tabVisible", false);
            if (&page == pages->ActivePage())
                tab.Add("active", true);
            tabs.Append(std::move(tab));
        }
        AJson.Add("tabs", std::move(tabs));
        if (const auto* active = pages->ActivePage())
            AJson.Add("activePage", active->Name());
    } else if (auto* tabs = AsTabControl(AControl))
        AJson.Add("tabs", TabTexts(tabs->Tabs())).Add("tabIndex", tabs->TabIndex());
    else if (auto* list = dynamic_cast<TListBox*>(&AControl))
        AddEntries(AJson, list->Items(), list->ItemIndex());
    else if (auto* combo = dynamic_cast<TComboBox*>(&AControl))
        AddEntries(AJson, combo->Items(), combo->ItemIndex());
    else if (const auto* view = dynamic_cast<const TListView*>(&AControl)) {
        AJson.Add("itemCount", view->Count());
        if (const auto* selected = view->Selected())
            AJson.Add("selected", selected->Caption());
    } else if (const auto* tree = AsTree(&AControl))
        AddTreeState(AJson, *tree);
    else if (const auto* tabSet = TabSetTabs(AControl))
        AJson.Add("tabs", TabTexts(*tabSet)).Add("tabIndex", TabSetIndex(AControl));
}

TJson ControlJson(TControl& AControl, const TForm* AForm)
{
    auto json = TJson::Object({{"name", AControl.Name()}});
    if (const auto path = ControlPath(AControl, AForm); path != AControl.Name())
        json.Add("path", path);
    json.Add("class", AControl.ClassName());
    if (IsPasswordField(AControl))
        json.Add("masked", true);
    else if (const auto text = AControl.Text(); !text.empty()) {
        const bool cut = Utf16Length(text) > TextLimit;
        json.Add("text", cut ? Utf16Left(text, TextLimit) : text);
        if (cut)
            json.Add("textTruncated", true);
    }
    const bool shown = AControl.OnScreen();
    const auto* cover = shown ? CoveringControl(AControl) : nullptr;
    json.Add("visible", AControl.Visible()).Add("showing", shown && !cover);
    if (cover)
        json.Add("coveredBy", ControlLabel(*cover));
    json.Add("enabled", IsControlEnabled(AControl)).Add("rect", RectJson(AControl.DeviceScreenRect()));
    if (const auto* windowed = dynamic_cast<const TWinControl*>(&AControl)) {
        json.Add("hwnd", windowed->Handle());
        if (windowed->Focused())
            json.Add("focused", true);
    }
    AddKindState(json, AControl);
    return json;
}

struct TTreeWalk
{
    const TForm* Form;
    int MaxDepth;
    int MaxNodes;
    int Count = 0;

    TJson Describe(TControl& AControl, int ADepth)
    {
        ++Count;
        auto json = ControlJson(AControl, Form);
        const auto* container = dynamic_cast<const TWinControl*>(&AControl);
        if (!container || container->Controls().empty())
            return json;
        if (ADepth >= MaxDepth || Count >= MaxNodes)
            return json.Add("childCount", container->Controls().size());
        auto children = TJson::Array();
        for (auto* child : container->Controls()) {
            if (Count >= MaxNodes)
                break;
            children.Append(Describe(*child, ADepth + 1));
        }
        return json.Add("children", std::move(children));
    }
};

bool IsEditField(const TControl& AControl)
{
    return dynamic_cast<const TCustomEdit*>(&AControl) != nullptr;
}

std::optional<std::string> CheckSelectTab(TControl& AControl, std::string_view AValue)
{
    if (auto* sheet = dynamic_cast<TTabSheet*>(&AControl)) {
        if (!sheet->PageControl())
            return std::string(IdeControlErrors::SheetWithoutPages.English);
        if (!sheet->TabVisible())
            return std::string(IdeControlErrors::TabHidden.English);
        return std::nullopt;
    }
    if (Trim(AValue).empty())
        return std::string(IdeControlErrors::TabValueNeeded.English);
    if (const auto* pages = dynamic_cast<const TPageControl*>(&AControl)) {
        const auto* page = FindPage(*pages, Trim(AValue));
        if (!page)
            return Format(IdeControlErrors::NoPageTab.English, AValue);
        if (!page->TabVisible())
            return Format(IdeControlErrors::NamedTabHidden.English, AValue);
        return std::nullopt;
    }
    if (auto* tabs = AsTabControl(AControl)) {
        if (IndexOfEntry(tabs->Tabs(), Trim(AValue)) < 0)
            return Format(IdeControlErrors::NoTabControlTab.English, AValue);
        return std::nullopt;
    }
    if (const auto* tabSet = TabSetTabs(AControl)) {
        if (IndexOfEntry(*tabSet, Trim(AValue)) < 0)
            return Format(IdeControlErrors::NoTabSetTab.English, AValue);
        return std::nullopt;
    }
    return std::string(IdeControlErrors::TabsNeeded.English);
}

std::optional<std::string> CheckSelectItem(TControl& AControl, std::string_view AValue, bool ADouble)
{
    const auto value = Trim(AValue);
    if (const auto* tree = AsTree(&AControl)) {
        const auto refusal = CheckTreeItem(*tree, AValue);
        return refusal.empty() ? std::nullopt : std::optional(refusal);
    }
    if (auto* list = dynamic_cast<TListBox*>(&AControl)) {
        if (list->MultiSelect && !ADouble)
            return std::string(IdeControlErrors::MultiSelect.English);
        if (IndexOfEntry(list->Items(), value) < 0)
            return Format(IdeControlErrors::NoListEntry.English, value);
        return std::nullopt;
    }
    if (auto* combo = dynamic_cast<TComboBox*>(&AControl); combo && !ADouble) {
        if (IndexOfEntry(combo->Items(), value) < 0)
            return Format(IdeControlErrors::NoComboEntry.English, value);
        return std::nullopt;
    }
    if (const auto* view = dynamic_cast<const TListView*>(&AControl)) {
        if (!FindListItem(*view, value))
            return Format(IdeControlErrors::NoViewEntry.English, value);
        return std::nullopt;
    }
    if (ADouble)
        return std::string(IdeControlErrors::DoubleClickNeedsList.English);
    return std::string(IdeControlErrors::SelectNeedsList.English);
}

void SelectTab(TControl& AControl, std::string_view AValue)
{
    auto* sheet = dynamic_cast<TTabSheet*>(&AControl);
    if (auto* pages = sheet ? sheet->PageControl() : dynamic_cast<TPageControl*>(&AControl)) {
        auto* page = sheet ? sheet : FindPage(*pages, Trim(AValue));
        if (page != pages->ActivePage() && !pages->Choose(page->PageIndex()))
            throw EAbort(std::string(IdeControlErrors::PagesRefused.English));
        return;
    }
    if (auto* tabs = AsTabControl(AControl)) {
        const int index = IndexOfEntry(tabs->Tabs(), Trim(AValue));
        if (index != tabs->TabIndex() && !tabs->Choose(index))
            throw EAbort(std::string(IdeControlErrors::TabsRefused.English));
        return;
    }
    SetTabSetIndex(AControl, IndexOfEntry(*TabSetTabs(AControl), Trim(AValue)));
}

void SelectItem(TControl& AControl, std::string_view AValue)
{
    const auto value = Trim(AValue);
    if (auto* tree = AsTree(&AControl))
        SelectTreeItem(*tree, AValue);
    else if (auto* list = dynamic_cast<TListBox*>(&AControl))
        list->Choose(IndexOfEntry(list->Items(), value));
    else if (auto* combo = dynamic_cast<TComboBox*>(&AControl))
        combo->Choose(IndexOfEntry(combo->Items(), value));
    else if (auto* view = dynamic_cast<TListView*>(&AControl)) {
        auto* item = FindListItem(*view, value);
        view->SetSelected(item);
        item->MakeVisible();
    }
}

/// Posted like a person's double-click, so that a dialog it opens does not run inside this step.
void PostDoubleClick(TControl& AControl, TPoint APoint)
{
    MainThread::Queue([control = TComponentRef<TControl>(&AControl), APoint] {
        if (control)
            SendMouseDoubleClick(*control.Get(), APoint);
    });
}

void DoubleClickControl(TControl& AControl, std::string_view AValue)
{
    const auto value = Trim(AValue);
    if (value.empty())
        PostDoubleClick(AControl, AControl.ClientRect().CenterPoint());
    else if (auto* tree = AsTree(&AControl))
        DoubleClickTreeItem(*tree, AValue);
    else if (auto* list = dynamic_cast<TListBox*>(&AControl)) {
        const int index = IndexOfEntry(list->Items(), value);
        list->Choose(index);
        PostDoubleClick(*list, list->ItemRect(index).CenterPoint());
    } else if (auto* view = dynamic_cast<TListView*>(&AControl)) {
        auto* item = FindListItem(*view, value);
        item->MakeVisible();
        const auto rect = item->DisplayRect();
        if (rect.IsEmpty())
            throw Exception(Format(IdeControlErrors::EntryNotVisible.English, value));
        PostDoubleClick(*view, rect.CenterPoint());
    }
}

void Act(TControl& AControl, TControlActionKind AKind, const std::string& AValue)
{
    switch (AKind) {
    case cakClick:
        AControl.Click();
        break;
    case cakCheck: {
        const bool checked = !SameText(Trim(AValue), "false");
        if (auto* box = dynamic_cast<TCheckBox*>(&AControl))
            box->SetChecked(checked);
        else
            dynamic_cast<TRadioButton&>(AControl).SetChecked(checked);
        break;
    }
    case cakSetText:
        AControl.SetText(AValue);
        break;
    case cakSelectTab:
        SelectTab(AControl, AValue);
        break;
    case cakSelectItem:
        SelectItem(AControl, AValue);
        break;
    case cakDoubleClick:
        DoubleClickControl(AControl, AValue);
        break;
    }
}

} // namespace

std::optional<TControlActionKind> ParseControlAction(std::string_view AName)
{
    for (size_t index = 0; index < std::size(ActionNames); ++index)
        if (SameText(Trim(AName), ActionNames[index]))
            return static_cast<TControlActionKind>(index);
    return std::nullopt;
}

std::string ControlActionName(TControlActionKind AKind)
{
    return ActionNames[AKind];
}

std::string ControlActionNames()
{
    TStringArray names;
    for (const char* name : ActionNames)
        names.push_back(fmt::format("\"{}\"", name));
    return Join(names, ", ");
}

std::string ControlPath(const TControl& AControl, const TForm* AForm)
{
    if (AControl.Name().empty())
        return "";
    std::string path = AControl.Name();
    for (const TComponent* owner = AControl.Owner(); owner && owner != AForm && owner != &Application();
         owner = owner->Owner())
        if (!owner->Name().empty())
            path = owner->Name() + "." + path;
    return path;
}

TControl* FindControlByName(TWinControl& AWindowControl, std::string_view ASelector, std::string& AError)
{
    const auto selector = Trim(ASelector);
    const auto* form = ControlForm(AWindowControl);
    std::vector<TControl*> all;
    CollectControls(AWindowControl, all);
    const auto named = [&](auto AMatches) {
        std::vector<TControl*> found;
        for (auto* control : all)
            if (!control->Name().empty() && AMatches(*control))
                found.push_back(control);
        return found;
    };
    auto found = named([&](const TControl& AControl) { return SameText(ControlPath(AControl, form), selector); });
    if (found.empty() && selector.find('.') == std::string::npos)
        found = named([&](const TControl& AControl) { return SameText(AControl.Name(), selector); });
    if (found.size() == 1)
        return found.front();
    if (found.empty()) {
        AError = Format(IdeControlErrors::NoSuchControl.English, selector);
        return nullptr;
    }
    TStringArray paths;
    for (size_t index = 0; index < found.size() && index < ListedAmbiguous; ++index)
        paths.push_back("\"" + ControlPath(*found[index], form) + "\"");
    AError = Format(IdeControlErrors::SeveralControls.English, selector, Join(paths, ", "),
                    found.size() > ListedAmbiguous ? ", ..." : "");
    return nullptr;
}

TJson ControlStateJson(TWinControl& AWindowControl, TControl& AControl)
{
    return ControlJson(AControl, ControlForm(AWindowControl));
}

TJson ControlsTreeJson(TWinControl& AWindowControl, TControl& AStart, int AMaxDepth, int AMaxNodes)
{
    TTreeWalk walk{ControlForm(AWindowControl), AMaxDepth, AMaxNodes};
    auto tree = walk.Describe(AStart, 0);
    tree.Add("nodeCount", walk.Count);
    if (walk.Count >= AMaxNodes)
        tree.Add("truncated", true);
    return tree;
}

TIdeControlClass WindowClassOf(const TControl& AControl, const TIdeWindow& AWindow)
{
    const auto* form = AControl.ParentForm();
    return form && form->Handle() == GetIdeMainWindow() ? iccSessionCommands : AWindow.ControlClass;
}

TIdeControlClass EffectiveControlClass(const TControl& AControl, TIdeControlClass AWindowClass)
{
    if (AWindowClass != iccOther)
        return AWindowClass;
    const auto* windowed = WindowedControlOf(AControl);
    const bool inEditor = AControl.Designing() || (windowed && IsEditorOrDesignerWindow(windowed->Handle()));
    return inEditor ? iccEditorDesigner : iccOther;
}

std::optional<std::string> WhyNotShown(const TControl& AControl)
{
    if (!AControl.Showing())
        return std::string(IdeControlErrors::NotShownHidden.English);
    if (!AControl.InReach())
        return std::string(IdeControlErrors::NotShownOutside.English);
    if (const auto* cover = CoveringControl(AControl))
        return Format(IdeControlErrors::NotShownCovered.English, ControlLabel(*cover));
    return std::nullopt;
}

namespace {

/// What a person sees and acts on: select_tab on a tab sheet goes to its page control's tabs.
TControl& ShownPartFor(TControl& AControl, TControlActionKind AKind)
{
    if (auto* sheet = dynamic_cast<TTabSheet*>(&AControl); sheet && AKind == cakSelectTab && sheet->PageControl())
        return *sheet->PageControl();
    return AControl;
}

} // namespace

std::optional<std::string> CheckControlAction(TControl& AControl, TControlActionKind AKind, std::string_view AValue)
{
    if (auto refusal = WhyNotShown(ShownPartFor(AControl, AKind)))
        return refusal;
    if (!IsControlEnabled(AControl))
        return std::string(IdeControlErrors::Disabled.English);
    if (IsBlockedByModalDialog(AControl))
        return std::string(IdeControlErrors::BelowModal.English);
    if (const auto* windowed = dynamic_cast<const TWinControl*>(&AControl);
        windowed && WindowRegistry::IsReservedForPerson(windowed->Handle()))
        return std::string(IdeControlErrors::PersonOnly.English);
    switch (AKind) {
    case cakClick:
        return std::nullopt;
    case cakCheck:
        if (dynamic_cast<TRadioButton*>(&AControl) && SameText(Trim(AValue), "false"))
            return std::string(IdeControlErrors::RadioCleared.English);
        if (!dynamic_cast<TCheckBox*>(&AControl) && !dynamic_cast<TRadioButton*>(&AControl))
            return std::string(IdeControlErrors::CheckNeedsBox.English);
        return std::nullopt;
    case cakSetText:
        if (!IsEditField(AControl))
            return std::string(IdeControlErrors::SetTextNeedsEdit.English);
        if (IsPasswordField(AControl))
            return std::string(IdeControlErrors::Password.English);
        if (dynamic_cast<TCustomEdit&>(AControl).ReadOnly())
            return std::string(IdeControlErrors::ReadOnly.English);
        return std::nullopt;
    case cakSelectTab:
        return CheckSelectTab(AControl, AValue);
    case cakSelectItem:
        if (Trim(AValue).empty())
            return std::string(IdeControlErrors::ItemValueNeeded.English);
        return CheckSelectItem(AControl, AValue, false);
    case cakDoubleClick:
        if (!Trim(AValue).empty())
            return CheckSelectItem(AControl, AValue, true);
        return std::nullopt;
    }
    return std::nullopt;
}

void PerformControlAction(TControl& AControl, TControlActionKind AKind, const std::string& AValue,
                          const TProc& AMarkStarted)
{
    if (const auto refusal = CheckControlAction(AControl, AKind, AValue))
        throw Exception(Format(IdeControlErrors::CheckedAgain.English, *refusal));
    auto* target = &ShownPartFor(AControl, AKind);
    // A person scrolls to a control that its box has scrolled away before acting on it.
    if (!target->OnScreen())
        target->ScrollIntoView();
    if (auto* windowed = dynamic_cast<TWinControl*>(target); windowed && windowed->CanFocus())
        windowed->SetFocus();
    AMarkStarted();
    Act(AControl, AKind, AValue);
}

bool EndDragIfDragging(TControl& AControl)
{
    for (TControl* control = &AControl; control; control = control->Parent())
        if (control->Dragging()) {
            control->EndDrag(false);
            return true;
        }
    return false;
}

TPostedWork WaitForPostedWork(IPostedJob& AJob, const TWindowHandles& ABaseline, TMilliseconds ATimeout,
                              TWindowHandle AWindow)
{
    // The marker runs after everything that the action posted, so its end means that all of it has been handled.
    TRef<IPostedJob> marker;
    auto belowModal = std::make_shared<std::atomic<bool>>(false);
    TPostedWork work;
    work.NewWindows = WaitForNewWindows(ABaseline, ATimeout, [&] {
        if (!AJob.Finished())
            return false;
        if (!marker)
            marker = PostIdeJob([AWindow, belowModal](const TProc&) { *belowModal = IsBelowModalDialog(AWindow); });
        return marker->Finished();
    });
    work.Finished = AJob.Finished() && marker && marker->Finished();
    work.InModal = work.Finished && *belowModal;
    return work;
}

namespace {

/// The control of the window that the call names: the window's own without a name.
TControl* ResolveWindowControl(TWindowHandle AWindow, const std::string& ASelector, std::string& AError)
{
    auto* windowControl = FindControl(AWindow);
    if (!windowControl) {
        AError = std::string(IdeControlErrors::NoVclForm.English);
        return nullptr;
    }
    return ASelector.empty() ? windowControl : FindControlByName(*windowControl, ASelector, AError);
}

struct TSelectionCheck
{
    std::string Error;
    TIdeControlClass EffectiveClass = iccOther;
    /// Only for a tree.
    std::string ExpectedPath;
};

struct TSelectionOutcome
{
    std::string Error;
    std::string SelectedPath;
};

} // namespace

bool SelectDockedFormTab(TForm& AForm)
{
    const auto caption = AForm.Caption();
    for (auto* parent = AForm.Parent(); parent; parent = parent->Parent()) {
        for (auto* child : parent->Controls()) {
            const auto* tabs = child != &AForm ? TabSetTabs(*child) : nullptr;
            int index = tabs ? tabs->IndexOfObject(&AForm) : -1;
            for (int other = 0; tabs && index < 0 && other < tabs->Count(); ++other)
                if (tabs->Get(other) == caption)
                    index = other;
            if (index < 0)
                continue;
            if (index != TabSetIndex(*child))
                SetTabSetIndex(*child, index);
            return true;
        }
        if (dynamic_cast<TForm*>(parent))
            break;
    }
    return false;
}

std::optional<std::string> SelectItemAndWait(const TIdeWindow& AWindow, const std::string& AControl,
                                             const std::string& AItem, const TIdeControlClasses& AAllowed)
{
    const auto check = SyncToolOnMainThread([&] {
        TSelectionCheck result;
        auto* control = ResolveWindowControl(AWindow.Handle, AControl, result.Error);
        if (!control)
            return result;
        result.EffectiveClass = EffectiveControlClass(*control, WindowClassOf(*control, AWindow));
        if (const auto refusal = CheckControlAction(*control, cakSelectItem, AItem))
            result.Error = *refusal;
        else if (const auto* tree = AsTree(control))
            result.ExpectedPath = TreeItemPath(*tree, AItem);
        return result;
    });
    if (!check.Error.empty())
        return check.Error;
    if (auto refusal = CheckIdeControl(check.EffectiveClass, AAllowed))
        return refusal;

    const auto baseline = EnumIdeTopWindows();
    const auto job = PostIdeJob([handle = AWindow.Handle, AControl, AItem](const TProc& AMarkStarted) {
        std::string error;
        auto* control = ResolveWindowControl(handle, AControl, error);
        if (!control)
            throw Exception(Format(IdeControlErrors::SelectionSearchedAgain.English, error));
        PerformControlAction(*control, cakSelectItem, AItem, AMarkStarted);
    });
    const auto limit = TimeLimits::Mcp::ItemSelection.Value();
    const auto work = WaitForPostedWork(*job, baseline, limit, AWindow.Handle);
    if (const auto error = job->Error(); !error.empty())
        return Format(IdeControlErrors::SelectingFailed.English, error);
    if (!work.Finished || work.InModal)
        return !work.NewWindows.empty() || work.InModal
                   ? std::string(IdeControlErrors::WindowWhileSelecting.English)
                   : Format(IdeControlErrors::SelectingSlow.English, limit.count());
    if (check.ExpectedPath.empty())
        return std::nullopt;

    const auto outcome = SyncToolOnMainThread([&] {
        TSelectionOutcome result;
        auto* control = ResolveWindowControl(AWindow.Handle, AControl, result.Error);
        if (!control)
            return result;
        if (EndDragIfDragging(*control))
            result.Error = std::string(IdeControlErrors::DragCancelled.English);
        else if (auto* windowControl = FindControl(AWindow.Handle))
            result.SelectedPath = ControlStateJson(*windowControl, *control)["selectedPath"].AsString();
        return result;
    });
    if (!outcome.Error.empty())
        return outcome.Error;
    if (!SameText(outcome.SelectedPath, check.ExpectedPath))
        return Format(IdeControlErrors::TreeNotSelected.English, check.ExpectedPath, outcome.SelectedPath);
    return std::nullopt;
}

} // namespace Kelm::Mcp
