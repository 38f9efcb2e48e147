/*
 * Places one component on an open form through the IDE's form editor and answers with what the
 * form then holds. AddComponent turns the call's arguments into a TRequest under the IDE lock and
 * runs a TAddition with it on the main thread. The class is resolved in the form's own class group
 * and the placement mode is chosen before anything is created, so a refusal up to that point
 * leaves the form as it was. After the creation, parent and position are set on the object itself,
 * and the parent is read back, because the designer may place a component elsewhere than asked.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Fmx.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/core/ClassInfo.h"

#include <algorithm>

namespace Kelm::Mcp {
namespace {

// What agents read before they call. It promises answer fields by name (pageIndex, activePage,
// menuIndex, reparented, parentIgnored, activePageRestored, warning), which Answer fills; a change
// to one belongs in the other too.
constexpr char Description[] =
    "Adds a component NATIVELY to the form designer of the file given by the \"file\" parameter "
    "(IOTAFormEditor.CreateComponent) - without editing the DFM text (unlike designer_set_dfm_text). typeName is the "
    "class, e.g. \"TButton\"/\"TPanel\"/\"TTimer\" (must be a registered design-time component). typeName is resolved "
    "for the FRAMEWORK OF THE FORM: many classes exist in VCL and FMX under the same name, and the tool looks the name "
    "up in the class group of the target module (a VCL form gets the VCL class), not in the group the IDE happens to "
    "have active. A unit-qualified name (\"Vcl.ExtCtrls.TPanel\") selects the class explicitly; a class of another "
    "framework is refused, naming both class groups. The answer carries qualifiedType, the class that was actually "
    "created. parentName names a container component to host it (empty or the form's own name: the form itself); for "
    "a control the parent must accept child controls. One container does not and still takes children: a "
    "TPageControl hosts TTabSheet PAGES. Pass parentName=<the page control> with typeName=\"TTabSheet\" and the sheet "
    "is inserted as a page (via TTabSheet.PageControl, the same route the designer takes for \"New Page\"); the "
    "answer then carries pageIndex and activePage (the page the page control shows after the call), and x/y are "
    "reported as a warning because a page's geometry belongs to its page control. Give the page its Caption "
    "afterwards with designer_set_property. MENUS work the same way: pass a TMainMenu/TPopupMenu (or another "
    "TMenuItem, for a submenu) as parentName with typeName=\"TMenuItem\" and the entry is added to its Items list; the "
    "answer carries menuIndex. Unlike collection items a menu entry keeps a NAME, so its Caption, ShortCut and "
    "OnClick are set normally afterwards. For TCollection contents (TListView.Columns, TStatusBar.Panels, ...) use "
    "designer_add_collection_item instead - those items are not components and cannot be created here. CHILD "
    "COMPONENTS that are not controls but belong to a parent (classes whose HasParent is true) are added here as well: "
    "pass the owning component as parentName. The component is created on the form and attached afterwards via "
    "SetParentComponent, the way the DFM reader attaches it; parent is read back, and x/y do not apply. Do NOT use "
    "this for DevExpress columns: the designer selects a new grid column (TcxGridColumn, TcxGridDBColumn, ...) before "
    "it is attached to its view, and the Object Inspector filter of the DevExpress design package reads that view - "
    "an access violation; the half-created column fails again when the form is freed, and only an IDE restart "
    "recovers. A tree-list column is created without a band and stays invisible. Ask the user to add such columns "
    "with the component's own column editor. Non-visual components (TTimer, ...) are owned by the form regardless. "
    "Optional: name (else the IDE auto-generates TButton1...), x, y, width, height. x/y are applied exactly (Left/Top "
    "are set after creation - the designer's own placement ignores X/Y when width/height are 0 and grid-snaps them "
    "otherwise); omit them to let the designer place the component. For non-visual components x/y position the design "
    "icon; a component that has a parent but is no VCL control (an FMX control, a menu entry) has no design icon - "
    "x/y are reported as a warning there and left/top are omitted from the answer. Open the form in the designer "
    "first. Returns the created component (name/type/qualifiedType) and its actual left/top/width/height. parent is "
    "READ BACK from the form, not echoed from parentName: the designer's own placement does not always honour the "
    "container it was given, so the parent is enforced after creation and then verified (reparented:true says the "
    "correction was needed). On an FMX form the same holds for FMX objects, through the framework's own parent link: "
    "without parentName the object goes onto the form even when the designer put it into the selected container. If "
    "the component ends up elsewhere, this is an error (isError) naming the actual parent - the component is NOT "
    "removed, delete it with designer_delete_component before retrying. For a non-visual component parentName cannot "
    "apply (it belongs to the form); the answer then carries parentIgnored:true plus a warning instead of claiming the "
    "requested parent. When a control had to be moved to its parent (reparented:true) and x/y were not given, it is "
    "placed inside the client area of that parent - the designer had placed it in the coordinates of another "
    "container. A component that ends up outside its parent's client area, wholly or partly, is reported as a warning "
    "- it is clipped. The designer switches a page control to the page that holds the new component when it selects "
    "it; the active page of the parent and of every page control above it is put back afterwards, and "
    "activePageRestored lists those that had switched (read back). A page added to a page control that had no active "
    "page becomes its active page instead, as \"New Page\" does. The component's declaring unit is added to the "
    "form's .pas uses clause automatically by the IDE on MODULE SAVE (editor_save_current_file / editor_save_all) - "
    "NOT immediately after this call. When building a form purely via these tools, save the module before "
    "project_compile; an \"Undeclared identifier\" before saving is expected, not a tool bug.";

// The arguments as declared to agents. AddComponent checks them and turns them into a TRequest;
// TAddition sees only that.
struct TAddComponentArgs
{
    TPathArg File = FormFileArg("Full path or unit name of the form's .pas (must be open in the designer). Required - "
                                "the component is added to THIS form regardless of which editor is active.");
    TNameArg TypeName{"typeName",
                      "Component class name, e.g. \"TButton\", \"TPanel\", \"TTimer\", resolved for the "
                      "framework of the form; or unit-qualified, e.g. \"Vcl.ExtCtrls.TPanel\".",
                      Required};
    TNameArg ParentName{"parentName", "Name of the parent container component. Empty or the name of the form "
                                      "(root) itself places the component on the form."};
    TNameArg Name{"name", "Desired component name. If empty, the IDE auto-generates one."};
    // The type cannot show whether the number was given, and 0 is a valid position. AddComponent
    // therefore looks at the raw text as well and keeps the result in HasX and HasY.
    TArg<int> X{"x", "Left position in the designer (exact, no grid snap). Omit to let the designer choose."};
    TArg<int> Y{"y", "Top position in the designer (exact, no grid snap). Omit to let the designer choose."};
    TArg<int> Width{"width", "Width (default 0 = component default)."};
    TArg<int> Height{"height", "Height (default 0 = component default)."};
};

// The call after its arguments were read. TAddition works on its own copy and may change it.
struct TRequest
{
    std::string TypeName, ParentName, WantName, File;
    int X = 0, Y = 0, W = 0, H = 0;
    // Whether a position was given at all: x=0 sets Left to 0, while a missing x leaves the place
    // to the designer.
    bool HasX = false, HasY = false;
};

// The class that stands for a group, as in Delphi, where a class group is named by one of its
// classes. Null for cgCommon and any other value; ClassGroupName copes with that.
const TClassInfo* GroupClass(TClassGroup AGroup)
{
    switch (AGroup) {
    case cgVcl:
        return &TControl::StaticClass();
    case cgFmx:
        return &Fmx::TFmxObject::StaticClass();
    default:
        return nullptr;
    }
}

std::string ClassGroupName(TClassGroup AGroup)
{
    const auto* info = GroupClass(AGroup);
    return info ? info->QualifiedName() : "(unknown)";
}

// Walks up the ancestors to the first class that belongs to a framework. A class marked cgCommon
// whose ancestor is marked cgVcl counts as cgVcl; cgCommon comes back when the whole line is
// common.
TClassGroup GroupOf(const TClassInfo& AClass)
{
    for (const auto* info = &AClass; info; info = info->Parent)
        if (info->Group != cgCommon)
            return info->Group;
    return cgCommon;
}

// VCL and FMX have classes of the same name, and which one a short name finds depends on the
// active class group. The group is therefore made active for the length of the lookup.
const TClassInfo* FindInGroup(std::string_view AName, TClassGroup AGroup)
{
    const TScopedClassGroup active(AGroup);
    return FindClass(AName);
}

// Serves the error message alone: it tells a misspelled name from one that exists in another
// framework. The module's own group is left out, as it was searched before. Null when there is
// none.
const TClassInfo* FindClassInOtherGroups(std::string_view AShortName, TClassGroup AModuleGroup)
{
    for (const auto group : {cgVcl, cgFmx})
        if (group != AModuleGroup)
            if (const auto* found = FindInGroup(AShortName, group))
                return found;
    return nullptr;
}

// Returns a class of the module's group that can be created, or throws a refusal that says why
// there is none. An unqualified name leads to OtherFramework or CheckSpelling, a qualified one to
// LoadedInGroup or NotLoaded.
const TClassInfo& ResolveComponentClass(const std::string& ATypeName, TClassGroup AGroup)
{
    // Splits at the last point, since unit names contain points: "Vcl.ExtCtrls.TPanel" gives the
    // unit "Vcl.ExtCtrls" and the short name "TPanel". Without a point the unit stays empty and
    // any unit will do.
    const auto point = ATypeName.rfind('.');
    const auto shortName = point == ATypeName.npos ? ATypeName : ATypeName.substr(point + 1);
    const auto unit = point == ATypeName.npos ? std::string() : ATypeName.substr(0, point);
    if (shortName.empty() || (point != ATypeName.npos && (unit.empty() || unit.ends_with('.'))))
        throw EToolRefusal(Format(DesignerErrors::NotAClassName.English, ATypeName));
    // The lookup uses the short name even when a unit was given; the unit is compared afterwards.
    // So "FMX.StdCtrls.TPanel" on a VCL form finds the VCL class, fails the comparison and is
    // refused as WrongGroup instead of being swapped silently.
    const auto* found = FindInGroup(shortName, AGroup);
    if (found && (unit.empty() || SameText(found->UnitName, unit))) {
        // Being registered is not enough: the class must descend from TComponent and have a way to
        // create an instance.
        if (!found->InheritsFrom("TComponent") || !found->Create)
            throw EToolRefusal(Format(DesignerErrors::NotAComponentClass.English, found->QualifiedName()));
        return *found;
    }
    const auto group = ClassGroupName(AGroup);
    const auto noClass = Format(DesignerErrors::NoClassInGroup.English, shortName, group);
    if (unit.empty()) {
        if (const auto* other = FindClassInOtherGroups(shortName, AGroup))
            throw EToolRefusal(Format(DesignerErrors::OtherFramework.English, noClass, shortName,
                                      other->QualifiedName(), ClassGroupName(GroupOf(*other))));
        throw EToolRefusal(Format(DesignerErrors::CheckSpelling.English, noClass));
    }
    // Two beginnings for the message: the group has a class of that short name in another unit, or
    // it has none at all.
    const auto error =
        found ? Format(DesignerErrors::WrongGroup.English, ATypeName, group, shortName, found->QualifiedName())
              : noClass;
    // Looks for the full name without switching the group, to say whether the class asked for is
    // loaded somewhere in the IDE and to which group it belongs.
    if (const auto* loaded = FindClass(ATypeName))
        throw EToolRefusal(Format(DesignerErrors::LoadedInGroup.English, error, loaded->QualifiedName(),
                                  ClassGroupName(GroupOf(*loaded))));
    throw EToolRefusal(Format(DesignerErrors::NotLoaded.English, error, ATypeName));
}

// A null component gives false, since a dynamic_cast of null is null.
bool IsMenuLike(const TComponent* AComponent)
{
    return dynamic_cast<const TMenu*>(AComponent) || dynamic_cast<const TMenuItem*>(AComponent);
}

// Whether the parent takes the new component as a child that is no control. That needs a parent
// that does not accept controls and a class that is no TControl. Page controls are left out so
// that PlacementMode can insist on a TTabSheet for them.
bool IsChildComponentParent(const TComponent& AParent, const TClassInfo& AClass)
{
    const auto* control = dynamic_cast<const TWinControl*>(&AParent);
    return !(control && control->AcceptsControls()) && !dynamic_cast<const TPageControl*>(&AParent) &&
           !AClass.InheritsFrom(TControl::StaticClass());
}

// Where the component is created and how it reaches its parent. Normal hands the parent to the
// designer at once; the other three create on the root, and Attach then joins the component to its
// menu, page control or parent component.
enum class TMode { Normal, MenuEntry, Page, Child };

/// Whether the component lies within its parent's client area, and the warning when it does not.
std::string ClippingWarning(const TControl& AControl)
{
    const auto* parent = AControl.Parent();
    if (!parent)
        return {};
    // The bounds are relative to the parent, and Right and Bottom lie just outside the control. In
    // a client area 200 wide, Left = 200 is wholly outside, while Left = 190 with a width of 75
    // ends at 265 and is partly clipped. The wholly outside case is tested first, because it would
    // meet the second test too.
    const int w = parent->ClientWidth(), h = parent->ClientHeight();
    const auto b = AControl.BoundsRect();
    if (b.Left >= w || b.Top >= h || b.Right <= 0 || b.Bottom <= 0)
        return fmt::format("Component lies outside the client area of \"{}\" ({}x{}) and is clipped - set x/y (and "
                           "width/height) to place it",
                           parent->Name(), w, h);
    if (b.Left < 0 || b.Top < 0 || b.Right > w || b.Bottom > h)
        return fmt::format("Component lies partly outside the client area of \"{}\" ({}x{}) and is partly clipped - "
                           "set x/y (and width/height) to place it",
                           parent->Name(), w, h);
    return {};
}

// JSON null rather than an empty string, so that "no page is active" differs from a page without a
// name.
TJson NameOrNull(const TComponent* AComponent)
{
    return AComponent ? TJson(AComponent->Name()) : TJson(nullptr);
}

/// Where the component goes under the parent that the call names.
TMode PlacementMode(const TComponent* AParent, const TClassInfo& AClass, const TRequest& ARequest)
{
    // An empty name also stands for the form itself, because FindPlace clears a name that turned
    // out to be the root.
    if (ARequest.ParentName.empty() || !AParent)
        return TMode::Normal;
    // Menus come before the general child test. A menu is no control that accepts children, so a
    // TTimer under a TMainMenu would otherwise pass as a child component.
    if (IsMenuLike(AParent)) {
        if (!AClass.InheritsFrom("TMenuItem"))
            throw EToolRefusal(Format(DesignerErrors::MenuHostsItems.English, ARequest.ParentName, ARequest.TypeName));
        return TMode::MenuEntry;
    }
    if (IsChildComponentParent(*AParent, AClass))
        return TMode::Child;
    const auto* control = dynamic_cast<const TWinControl*>(AParent);
    if (!control)
        throw EToolRefusal(Format(DesignerErrors::NotAContainer.English, ARequest.ParentName));
    // Asked before the page control test, so PagesOnly and the Page mode apply only where the page
    // control does not accept child controls.
    if (control->AcceptsControls())
        return TMode::Normal;
    if (!dynamic_cast<const TPageControl*>(control))
        throw EToolRefusal(Format(DesignerErrors::NoChildControls.English, ARequest.ParentName));
    if (!AClass.InheritsFrom("TTabSheet"))
        throw EToolRefusal(Format(DesignerErrors::PagesOnly.English, ARequest.TypeName));
    return TMode::Page;
}

/// One addition, on the main thread: finds where the component goes, creates it, names, attaches and positions it,
/// shows again the pages that its creation turned, and reads back where it ended up. A step after the creation that
/// fails becomes a warning, since the component exists by then.
class TAddition
{
public:
    explicit TAddition(TRequest ARequest) : R(std::move(ARequest)) {}

    // The order matters. Rename comes before Attach, whose warnings quote the final name. Attach
    // comes before Position, since Left and Top count from the parent. The pages are restored
    // last, because both creating and attaching can turn them.
    TMcpToolResult Run()
    {
        FindPlace();
        Create();
        Rename();
        Attach();
        Position();
        auto restored = RestoreShownPages();
        // Tells the designer about changes made directly on the objects, behind its back. There
        // may be no designer object, while the form editor is marked as modified in any case.
        if ((FReparented || restored.Count() > 0) && FDesigner)
            FDesigner->Modified();
        FEditor->MarkModified();
        return Answer(std::move(restored));
    }

private:
    // Reads and checks whatever can lead to a refusal while the form is still untouched. It also
    // records which pages are shown around the parent, which has to happen before the creation
    // turns them.
    void FindPlace()
    {
        FEditor = FormEditorOrRefusal(R.File, true);
        FDesigner = FindDesigner(*FEditor);
        FRoot = FEditor->GetRootComponent() ? FEditor->GetRootComponent()->GetComponentHandle() : nullptr;
        // The designer knows the group of its module best. Without a designer it is taken from the
        // root's class, and without a root it stays cgCommon.
        FGroup = FDesigner ? FDesigner->GetActiveClassGroup() : FRoot ? GroupOf(FRoot->ClassInfo()) : cgCommon;
        FClass = &ResolveComponentClass(R.TypeName, FGroup);
        FParentRef = FindDesignerComponent(*FEditor, R.ParentName);
        if (!FParentRef)
            throw EToolRefusal(R.ParentName.empty() ? std::string(DesignerErrors::NoRootToPlaceOn.English)
                                                    : Format(DesignerErrors::ParentNotFound.English, R.ParentName));
        FParent = FParentRef->GetComponentHandle();
        // From here on an empty ParentName means "on the form", so naming the form and naming
        // nothing behave alike. PlacementMode relies on this and has to run afterwards.
        if (FParent == FRoot)
            R.ParentName.clear();
        FMode = PlacementMode(FParent, *FClass, R);
        // Null when the parent is no windowed VCL control: a menu, an FMX object or a non-visual
        // component.
        FParentControl = dynamic_cast<TWinControl*>(FParent);
        FPages = PagesShownAround(FParentControl);
    }

    void Create()
    {
        // Menu entries, pages and child components cannot be created inside their target, so they
        // start on the root and are attached later.
        const auto container = FMode == TMode::Normal ? FParentRef : FEditor->GetRootComponent();
        try {
            // The IDE gets just the short class name, so the form's group has to be active during
            // the call, or it could create the class of the same name from another framework.
            const TScopedClassGroup active(FGroup);
            FCreated = FEditor->CreateComponent(container, FClass->Name, R.X, R.Y, R.W, R.H);
        } catch (const std::exception& error) {
            throw EToolRefusal(Format(DesignerErrors::CreateRefused.English, FClass->QualifiedName(),
                                      ClassGroupName(FGroup), error.what()));
        }
        if (!FCreated)
            throw EToolRefusal(
                Format(DesignerErrors::NothingCreated.English, FClass->QualifiedName(), ClassGroupName(FGroup)));
        FObject = FCreated->GetComponentHandle();
        if (!FObject)
            throw EToolRefusal(Format(DesignerErrors::CreatedNotAccessible.English, R.TypeName));
        // The same class may be described by two class infos, so a different address alone is no
        // mismatch; the qualified names decide. On a real mismatch the component stays on the
        // form, and the message says how to remove it.
        if (&FObject->ClassInfo() != FClass && !SameText(FObject->ClassInfo().QualifiedName(), FClass->QualifiedName()))
            throw EToolRefusal(Format(DesignerErrors::CreatedOther.English, FObject->ClassInfo().QualifiedName(),
                                      FObject->Name(), FClass->QualifiedName()));
        // Null for anything that is no VCL control. FVcl and FFmx then steer how parent and
        // position are set and read back.
        FVcl = dynamic_cast<TControl*>(FObject);
        FFmx = FObject->InheritsFrom("TFmxObject");
    }

    void Rename()
    {
        // The IDE has already given a name. If the new one is refused, for instance because it is
        // taken, the component keeps the generated one and the call still succeeds, with a
        // warning.
        if (!R.WantName.empty() && !SameText(R.WantName, FObject->Name())) {
            try {
                FObject->SetName(R.WantName);
            } catch (const std::exception& error) {
                Warn("Requested name \"" + R.WantName + "\" rejected (" + error.what() + "); kept auto-generated name");
            }
        }
        // Read back after the attempt, so that messages and answer use the name the component
        // really has.
        FName = FObject->Name();
    }

    // Joins the component to its parent where the designer has not done so. The first branch that
    // fits wins; a failed step becomes a warning here, and Answer then finds the wrong parent when
    // it compares.
    void Attach()
    {
        if (FMode == TMode::MenuEntry) {
            FReparented =
                Attempt([&] { FObject->SetParentComponent(FParent); }, "Adding the entry to \"" + R.ParentName + "\"");
        } else if (FMode == TMode::Page) {
            FReparented = Attempt(
                [&] { dynamic_cast<TTabSheet&>(*FObject).SetPageControl(dynamic_cast<TPageControl*>(FParentControl)); },
                "Inserting the page into \"" + FParentControl->Name() + "\"");
        } else if (FMode == TMode::Child && !FVcl && FObject->HasParent()) {
            // Set before the attempt and kept when it fails: ExpectedParent then still names the
            // parent asked for, and the failure ends as a misplaced component instead of passing
            // unnoticed.
            FAttachedAsChild = true;
            FReparented = Attempt([&] { FObject->SetParentComponent(FParent); },
                                  "Attaching \"" + FName + "\" to \"" + R.ParentName + "\"");
        } else if (FVcl && FParentControl && FVcl->Parent() != FParentControl) {
            FReparented = FMovedIntoParent =
                Attempt([&] { FVcl->SetParent(FParentControl); }, "Reparenting to \"" + FParentControl->Name() + "\"");
        } else if (FFmx && FMode != TMode::Child && R.ParentName.empty() && FRoot &&
                   FObject->GetParentComponent() != FRoot) {
            // Without parentName an FMX object belongs on the form, even if the designer chose the
            // selected container.
            FReparented =
                Attempt([&] { FObject->SetParentComponent(FRoot); }, "Reparenting to \"" + FRoot->Name() + "\"");
        } else if (!FVcl && !R.ParentName.empty() && FMode != TMode::MenuEntry) {
            // A TTimer for a TPanel ends here: the panel accepts controls, so the mode is Normal,
            // but a timer has no parent to set. Answer reports the request as ignored.
            FParentIgnored = true;
        }
    }

    // Applies x and y where they have a meaning and warns where they have none. After that, a
    // component that was moved into its parent without a full position is brought into view.
    void Position()
    {
        if (R.HasX || R.HasY) {
            if (FMode == TMode::Page)
                Warn("x/y do not apply to a page - its geometry belongs to \"" + FParentControl->Name() + "\"");
            else if (FAttachedAsChild)
                Warn("x/y do not apply to a child component - its place belongs to \"" + R.ParentName + "\"");
            else if (FVcl) {
                // Each coordinate is set on its own, so a call with x alone keeps the designer's
                // Top.
                if (R.HasX)
                    FVcl->SetLeft(R.X);
                if (R.HasY)
                    FVcl->SetTop(R.Y);
            } else if (FObject->HasParent())
                Warn("x/y do not apply to \"" + FName +
                     "\" - it has a parent but is no VCL control, so it has no "
                     "design icon to position");
            else {
                // A component without a parent shows as an icon on the form, and its place is kept
                // apart from any control position.
                if (R.HasX)
                    FObject->SetDesignLeft(R.X);
                if (R.HasY)
                    FObject->SetDesignTop(R.Y);
            }
        }
        // Left and Top still come from the container in which the designer had placed the control,
        // so they can lie far outside the new one. A coordinate that the call gave is not touched.
        if (FVcl && FMovedIntoParent && !(R.HasX && R.HasY) && FVcl->Parent()) {
            const auto* host = FVcl->Parent();
            // Moves the control just far enough to fit. With a client width of 200 and a control
            // 75 wide, a Left of 300 becomes 125. If the control is wider than its parent, the
            // difference is negative and the outer max puts it at 0.
            if (!R.HasX)
                FVcl->SetLeft(std::max(0, std::min(FVcl->Left(), host->ClientWidth() - FVcl->Width())));
            if (!R.HasY)
                FVcl->SetTop(std::max(0, std::min(FVcl->Top(), host->ClientHeight() - FVcl->Height())));
        }
        // An FMX control is placed by the designer among the form's controls before it joins its container.
        if (auto* fmx = dynamic_cast<Fmx::TControl*>(FObject); fmx && FAttachedAsChild && !(R.HasX && R.HasY))
            if (auto* host = dynamic_cast<Fmx::TControl*>(FParent)) {
                auto& place = fmx->Position();
                // The same limits in FMX's fractional units: a host 100.0 wide and a control 40.0
                // wide allow at most X = 60.0.
                if (!R.HasX)
                    place.X = std::max(0.0, std::min(place.X, host->Size().Width - fmx->Size().Width));
                if (!R.HasY)
                    place.Y = std::max(0.0, std::min(place.Y, host->Size().Height - fmx->Size().Height));
            }
    }

    /// The pages that show again, as the answer lists them. A new page of a control that showed none shows itself.
    TJson RestoreShownPages()
    {
        auto restored = TJson::Array();
        for (auto& state : FPages) {
            // A page control that has gone since it was recorded gives null and is skipped.
            auto* pageControl = state.Control.Get();
            if (!pageControl)
                continue;
            // The page control showed no page before, so there is no earlier state to return to.
            // The new page becomes the active one unless one is active already, and the control is
            // not listed as restored.
            if (FMode == TMode::Page && FReparented && pageControl == FParentControl && !state.Page) {
                if (!pageControl->ActivePage())
                    pageControl->SetActivePage(dynamic_cast<TTabSheet*>(FObject));
                continue;
            }
            // Only page controls that really had to be turned back are listed, with the page they
            // show now rather than the one that was recorded.
            if (ShowAgain(state)) {
                restored.Append(TJson::Object(
                    {{"pageControl", pageControl->Name()}, {"activePage", NameOrNull(pageControl->ActivePage())}}));
            }
        }
        return restored;
    }

    // The parent as the form has it now. Menu entries, child components and FMX objects know it as
    // their parent component, VCL controls as Parent; for the rest it is the owner. Empty when
    // there is none.
    std::string ActualParent() const
    {
        if ((FMode == TMode::MenuEntry && dynamic_cast<TMenuItem*>(FObject)) || FAttachedAsChild || FFmx)
            return FObject->GetParentComponent() ? FObject->GetParentComponent()->Name() : "";
        if (FVcl)
            return FVcl->Parent() ? FVcl->Parent()->Name() : "";
        return FObject->Owner() ? FObject->Owner()->Name() : "";
    }

    /// Empty where the call asked for no particular parent.
    std::string ExpectedParent() const
    {
        if (FMode == TMode::MenuEntry || FAttachedAsChild)
            return FParent ? FParent->Name() : "";
        // For a control on the form this is the form's own name, so landing in the wrong container
        // is noticed without a parentName as well.
        if (FParentControl)
            return FParentControl->Name();
        if (FFmx && R.ParentName.empty() && FRoot)
            return FRoot->Name();
        return {};
    }

    TMcpToolResult Answer(TJson ARestored)
    {
        const auto actual = ActualParent();
        const auto expected = ExpectedParent();
        // A non-visual component has no parent to compare, only an owner. Without this test a
        // TTimer requested for a panel would count as misplaced instead of getting parentIgnored.
        const bool placed = FVcl || FMode == TMode::MenuEntry || FAttachedAsChild || FFmx;
        if (placed && !expected.empty() && !SameText(actual, expected))
            return MisplacedAnswer(actual, expected);

        auto answer = TJson::Object({{"success", true},
                                     {"name", FName},
                                     {"type", FCreated->GetComponentType()},
                                     {"qualifiedType", FObject->ClassInfo().QualifiedName()},
                                     {"parent", actual}});
        // Goes by the object and not by the mode, so the index is also given for a sheet that came
        // here by another way.
        if (auto* sheet = dynamic_cast<TTabSheet*>(FObject)) {
            answer.Add("pageIndex", sheet->PageIndex());
            if (sheet->PageControl())
                answer.Add("activePage", NameOrNull(sheet->PageControl()->ActivePage()));
        }
        if (auto* item = dynamic_cast<TMenuItem*>(FObject))
            answer.Add("menuIndex", item->MenuIndex());
        if (FReparented)
            answer.Add("reparented", true);
        if (ARestored.Count() > 0)
            answer.Add("activePageRestored", std::move(ARestored));
        // Adds its warning here, once the actual owner is known. That has to happen before the
        // warnings are joined at the end.
        if (FParentIgnored) {
            answer.Add("parentRequested", R.ParentName);
            answer.Add("parentIgnored", true);
            Warn("parentName \"" + R.ParentName + "\" does not apply to the non-visual component \"" + FName +
                 "\" - it belongs to " + actual);
        }
        // The size and place the control really has, which may differ from the request.
        if (FVcl) {
            answer.Add("left", FVcl->Left());
            answer.Add("top", FVcl->Top());
            answer.Add("width", FVcl->Width());
            answer.Add("height", FVcl->Height());
            if (const auto clipped = ClippingWarning(*FVcl); !clipped.empty())
                Warn(clipped);
        } else if (!FObject->HasParent()) {
            // The place of the design icon. A component that has a parent but is no VCL control
            // has no such icon, so left and top are left out.
            answer.Add("left", FObject->DesignLeft());
            answer.Add("top", FObject->DesignTop());
        }
        // All warnings share one field. Nothing may call Warn after this, as the text would be
        // lost.
        if (!FWarnings.empty())
            answer.Add("warning", Join(FWarnings, "; "));
        return JsonResult(answer);
    }

    // The answer for a component that exists but sits elsewhere. It counts as an error, yet it
    // gives the name and the actual parent, because a plain retry would create a second component
    // beside the first.
    TMcpToolResult MisplacedAnswer(const std::string& AActual, const std::string& AExpected) const
    {
        auto answer = TJson::Object(
            {{"error", "Component \"" + FName + "\" was created but could not be placed in \"" + AExpected + "\" - " +
                           (AActual.empty() ? std::string("it has no parent at all") : "it is in \"" + AActual + "\"") +
                           "."},
             {"name", FName},
             {"type", FCreated->GetComponentType()},
             {"qualifiedType", FObject->ClassInfo().QualifiedName()},
             {"requestedParent", AExpected},
             {"actualParent", AActual},
             {"hint", "The component still exists. Remove it with designer_delete_component(file, \"" + FName +
                          "\") before retrying."}});
        if (!FWarnings.empty())
            answer.Add("warning", Join(FWarnings, "; "));
        return JsonResult(answer, true);
    }

    void Warn(std::string AText) { FWarnings.push_back(std::move(AText)); }

    /// Whether the step of the placement succeeded; a failure becomes the warning "<AStep> failed: <reason>".
    bool Attempt(const std::function<void()>& AAction, const std::string& AStep)
    {
        // For steps after the creation. The exception stops here, so the steps that follow still
        // run and the answer can describe the component.
        try {
            AAction();
            return true;
        } catch (const std::exception& error) {
            Warn(AStep + " failed: " + error.what());
            return false;
        }
    }

    // A copy of its own: FindPlace clears ParentName when it names the form.
    TRequest R;
    TRef<IOTAFormEditor> FEditor;
    TRef<IDesigner> FDesigner;
    // This and the other component pointers are borrowed: nothing here frees them, and they serve
    // for one Run.
    TComponent* FRoot = nullptr;
    TClassGroup FGroup = cgCommon;
    const TClassInfo* FClass = nullptr;
    TRef<IOTAComponent> FParentRef;
    TComponent* FParent = nullptr;
    TWinControl* FParentControl = nullptr;
    TMode FMode = TMode::Normal;
    std::vector<TPageState> FPages;
    TRef<IOTAComponent> FCreated;
    TComponent* FObject = nullptr;
    TControl* FVcl = nullptr;
    bool FFmx = false;
    std::string FName;
    bool FReparented = false;
    // Set only where a VCL control changed its parent, a narrower case than FReparented. It
    // decides whether Position has to bring the control into the client area.
    bool FMovedIntoParent = false;
    bool FAttachedAsChild = false;
    bool FParentIgnored = false;
    std::vector<std::string> FWarnings;
};

// Reads the arguments on the calling thread and leaves all work on the form to the main thread.
// The lock is taken first and held until the answer is there.
TMcpToolResult AddComponent(const TAddComponentArgs& AArgs)
{
    const TIdeLock lock;
    TRequest request{.TypeName = RequiredNameArg(AArgs.TypeName),
                     .ParentName = NameArg(AArgs.ParentName),
                     .WantName = NameArg(AArgs.Name),
                     .HasX = !Trim(ArgString(AArgs.X)).empty(),
                     .HasY = !Trim(ArgString(AArgs.Y)).empty()};
    // Positions may be negative, so the whole int range is allowed. Sizes start at 0, which leaves
    // the size to the component.
    request.X = ArgInt(AArgs.X, 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    request.Y = ArgInt(AArgs.Y, 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    request.W = ArgInt(AArgs.Width, 0, 0, std::numeric_limits<int>::max());
    request.H = ArgInt(AArgs.Height, 0, 0, std::numeric_limits<int>::max());
    request.File = DesignerNameArg(AArgs.File);
    // TAddition receives a copy of the request, so clearing the parent name there does not reach
    // back to this one.
    return AnswerOnMainThread([&] { return TAddition(request).Run(); });
}

} // namespace

void RegisterAddComponentTool(TToolRegistry& ARegistry)
{
    // Links the tool with DesignerErrorText, through which its English refusals get their text in
    // the Kelm tab's language.
    const TToolFamily family(ARegistry, DesignerErrorText);
    ARegistry.Add({.Name = "designer_add_component", .Description = Description, .ReturnType = mrtJson}, AddComponent,
                  {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
