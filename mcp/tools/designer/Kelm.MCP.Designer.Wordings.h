// How the designer tools word their errors. Agents read the English that `Format` makes of a wording; the Kelm tab
// reads it back in its own language (`DesignerErrorText`). Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Wordings.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wordings.h"

namespace Kelm::Mcp {

namespace DesignerErrors {

/// The component's name as the call gave it.
inline constexpr Loc::TWording ComponentNotFound{"Designer.ComponentNotFound", "Component not found: %s"};
// One argument, after the colon. NoComponentObjectOf puts its argument in quotes after "the
// component object of", so neither wording fits a text made from the other.
inline constexpr Loc::TWording NoComponentObject{"Designer.NoComponentObject", "Cannot access component object: %s"};
// The argument ends the text in quotes: Edit1 gives `Cannot access the component object of
// "Edit1"`.
inline constexpr Loc::TWording NoComponentObjectOf{"Designer.NoComponentObjectOf",
                                                   "Cannot access the component object of \"%s\""};
// INTAFormEditor is the ToolsAPI interface that hands out the form's IDesigner, so this names the
// step before the one in NoDesigner.
inline constexpr Loc::TWording NoNativeEditor{"Designer.NoNativeEditor", "INTAFormEditor not available"};
// NoFormDesigner reports a missing designer in other words. Texts that differ need entries of
// their own, because the English text alone selects the wording on the way back.
inline constexpr Loc::TWording NoDesigner{"Designer.NoDesigner", "Form designer (IDesigner) not available"};

/// The line.
inline constexpr Loc::TWording StringNotClosed{"Designer.StringNotClosed", "Invalid DFM: string not closed in line %s"};
/// The character's code ("00E4") and the line.
inline constexpr Loc::TWording NonAsciiOutsideString{
    "Designer.NonAsciiOutsideString",
    "Invalid DFM: character U+%s outside a string in line %s - only string values can carry characters beyond ASCII"};
// `inherited` opens the root of a form that descends from another form, `object` that of a form
// without such an ancestor.
inline constexpr Loc::TWording DfmStart{"Designer.DfmStart", "Invalid DFM: must start with 'object' or 'inherited'"};
// `dfmText` is the name of a parameter: the agent has to find it again in its call, so it must
// stay spelled as the tool declares it.
inline constexpr Loc::TWording DfmTextRequired{"Designer.DfmTextRequired", "dfmText is required"};
/// Why the form text does not read, saying at which line.
inline constexpr Loc::TWording DfmDoesNotRead{"Designer.DfmDoesNotRead", "Invalid DFM: %s - nothing was written"};
// The argument ends the text and no fixed words follow it, so blanks or punctuation within it
// leave the text readable.
inline constexpr Loc::TWording NoSnapshot{"Designer.NoSnapshot", "No snapshot available for %s"};

/// Component, event, class.
inline constexpr Loc::TWording NoEventProperty{"Designer.NoEventProperty",
                                               "Event property not found: %s.%s (not a published property of %s)"};
// The two wordings below begin with this same text and go on after the property. Theirs would fit
// here too, with the advice taken for part of the name: "Caption (use designer_set_property ...)".
// Own therefore lists this one after both.
inline constexpr Loc::TWording NotAnEvent{"Designer.NotAnEvent", "Property is not an event (method) property: %s"};
// Adds the tool to use instead, for properties that hold a value. It must stand before NotAnEvent
// in Own, whose pattern also fits this text.
inline constexpr Loc::TWording NotAnEventSetIt{
    "Designer.NotAnEventSetIt",
    "Property is not an event (method) property: %s (use designer_set_property for value properties)"};
// For a property that points to a component. The advice differs from NotAnEventSetIt because such
// a reference is taken away by setting an empty value. It too must precede NotAnEvent in Own.
inline constexpr Loc::TWording NotAnEventReference{
    "Designer.NotAnEventReference",
    "Property is not an event (method) property: %s - it references a component; remove the reference with "
    "designer_set_property and an empty value"};
/// Component, event, the handler it keeps.
inline constexpr Loc::TWording StillBound{"Designer.StillBound", "%s.%s is still bound to \"%s\" after clearing"};
/// Event type, event.
inline constexpr Loc::TWording UnknownEventType{"Designer.UnknownEventType", "The event type %s of %s is not known"};
/// Handler, form class, handler.
inline constexpr Loc::TWording NoHandlerStub{
    "Designer.NoHandlerStub",
    "The IDE did not create the handler stub \"%s\" in the form class. The binding would be dropped when the form is "
    "saved. Declare the method in the published section of %s first (procedure %s(Sender: TObject);) and call again."};
/// Component, event, the handler bound, the one asked for.
inline constexpr Loc::TWording BoundElsewhere{"Designer.BoundElsewhere",
                                              "Event %s.%s is bound to \"%s\", not to the requested \"%s\""};

// Takes the whole name as the call gave it. ResolveComponentClass uses it when a part around the
// last point is empty: "TButton.", ".TButton" or "Vcl..TButton".
inline constexpr Loc::TWording NotAClassName{"Designer.NotAClassName", "\"%s\" is not a class name"};
// Takes the qualified name of the class that was found, not the name asked for.
// ResolveComponentClass also uses it for a TComponent class that cannot be created.
inline constexpr Loc::TWording NotAComponentClass{"Designer.NotAComponentClass",
                                                  "%s is registered, but it is not a component (TComponent)"};
/// The class, the module's class group.
inline constexpr Loc::TWording NoClassInGroup{
    "Designer.NoClassInGroup",
    "no component class \"%s\" is registered for this module (this module uses class group %s)"};
/// What follows NoClassInGroup: the class, the class found, its class group.
inline constexpr Loc::TWording OtherFramework{
    "Designer.OtherFramework",
    "%s; \"%s\" is %s of class group %s, another framework that does not apply to this module"};
// The argument is a finished NoClassInGroup text, to which the advice is added. As the frame it
// comes before NoClassInGroup in Own; otherwise the inner wording could be tried on the whole text
// first.
inline constexpr Loc::TWording CheckSpelling{
    "Designer.CheckSpelling",
    "%s; check the spelling and whether a loaded design package registers it (pkg_list_with_components)"};
/// The name as given, the module's class group, the short name, the class found.
inline constexpr Loc::TWording WrongGroup{
    "Designer.WrongGroup",
    "%s cannot be placed on this module: this module uses class group %s, and there \"%s\" is %s"};
/// What went before, the class loaded, its class group.
inline constexpr Loc::TWording LoadedInGroup{"Designer.LoadedInGroup", "%s; %s belongs to class group %s"};
/// What went before, the class.
inline constexpr Loc::TWording NotLoaded{"Designer.NotLoaded", "%s; no class %s is loaded in the IDE"};
/// The parent, the class.
inline constexpr Loc::TWording MenuHostsItems{
    "Designer.MenuHostsItems", "\"%s\" is a menu - it hosts TMenuItem entries only, and \"%s\" is not one"};
// Takes parentName. PlacementMode reaches it for a VCL control whose parent is no TWinControl,
// such as a TButton that is to go into a TTimer. A class that is no control takes the child route
// there and does not get this text.
inline constexpr Loc::TWording NotAContainer{"Designer.NotAContainer",
                                             "Parent is not a visual container (cannot host child controls): %s"};
// The parent is a windowed control here, but it takes no children and is no page control. That
// last case has its own text in PagesOnly, since a page control does take pages.
inline constexpr Loc::TWording NoChildControls{"Designer.NoChildControls", "Parent does not accept child controls: %s"};
// Takes the class asked for, not the parent. The second sentence gives the way out: a TButton goes
// onto a sheet, so parentName has to be the sheet's name and not that of the page control.
inline constexpr Loc::TWording PagesOnly{
    "Designer.PagesOnly",
    "A TPageControl hosts TTabSheet pages only - \"%s\" is not one. To place it ON a page, pass that page as "
    "parentName."};
// For a call without parentName, where there is no name to report. With a name, the same failed
// search is worded by ParentNotFound.
inline constexpr Loc::TWording NoRootToPlaceOn{"Designer.NoRootToPlaceOn", "The form has no root component"};
// Takes parentName as the call gave it. A name equal to that of the form is no error: it means the
// form itself.
inline constexpr Loc::TWording ParentNotFound{"Designer.ParentNotFound", "Parent not found: %s"};
/// The class, its class group, the IDE's message.
inline constexpr Loc::TWording CreateRefused{"Designer.CreateRefused",
                                             "the IDE refused to create %s on this module (class group %s): %s"};
// The class and the module's class group. CreateRefused covers the case where the IDE raises an
// exception; this one covers a call that returns normally, but without a component.
inline constexpr Loc::TWording NothingCreated{
    "Designer.NothingCreated",
    "CreateComponent returned no component for %s, which is registered for this module (class group %s)"};
// Takes typeName as given. The component exists by then, so the text says "was created" and must
// not sound as if nothing had happened.
inline constexpr Loc::TWording CreatedNotAccessible{
    "Designer.CreatedNotAccessible",
    "Component of type \"%s\" was created but its object is not accessible - cannot verify name, parent or position"};
/// The class created, its name, the class asked for.
inline constexpr Loc::TWording CreatedOther{
    "Designer.CreatedOther", "the IDE created %s \"%s\" instead of %s - remove it with designer_delete_component"};

// One argument, the root's name. The root is the form itself, so removing it would leave no form
// to edit.
inline constexpr Loc::TWording DeleteRoot{"Designer.DeleteRoot",
                                          "Refusing to delete the root component (the form itself): %s"};
/// Name, type.
inline constexpr Loc::TWording Inherited{
    "Designer.Inherited", "\"%s\" (%s) is introduced in an ancestor form or an embedded frame - delete it there"};
/// Name, type, the number selected instead.
inline constexpr Loc::TWording NotSelected{
    "Designer.NotSelected",
    "The form designer did not take \"%s\" (%s) into its selection (%s item(s) selected instead) - nothing was "
    "deleted"};
// Name and type, then two more arguments separated by a colon. DeletingFailed differs in just one
// word, "deleting", and that word alone tells the failed step when the text is read back.
inline constexpr Loc::TWording SelectingFailed{"Designer.SelectingFailed",
                                               "The form designer failed while selecting \"%s\" (%s): %s: %s"};
// The same four arguments in the same order as SelectingFailed; the order must stay alike in the
// translations, since the arguments carry no names.
inline constexpr Loc::TWording DeletingFailed{"Designer.DeletingFailed",
                                              "The form designer failed while deleting \"%s\" (%s): %s: %s"};
// Name, type. For a deletion that raised no error and yet had no effect, where DeletingFailed
// would have no reason to report.
inline constexpr Loc::TWording NotDeleted{
    "Designer.NotDeleted", "The form designer returned without deleting \"%s\" (%s) - it is still on the form"};

/// Index, count, count.
inline constexpr Loc::TWording InsertOutOfRange{
    "Designer.InsertOutOfRange",
    "index %s is out of range - the collection holds %s item(s), so 0..%s are valid insert positions"};
// Index, count, highest index that can be removed, which is the count less one. With 3 items the
// text offers 0..2, where InsertOutOfRange offers 0..3, because an insertion may also go behind
// the last item. For no items there is no such range, hence EmptyCollection.
inline constexpr Loc::TWording DeleteOutOfRange{
    "Designer.DeleteOutOfRange", "index %s is out of range - the collection holds %s item(s), so 0..%s can be removed"};
/// The collection, the index.
inline constexpr Loc::TWording EmptyCollection{"Designer.EmptyCollection",
                                               "%s is empty - there is no item %s to remove"};
/// What went before, the component.
inline constexpr Loc::TWording ItemsAreComponents{
    "Designer.ItemsAreComponents",
    "%s. If its items are components (the columns of a grid view or a tree list, for example), add them with "
    "designer_add_component: typeName = the item class, parentName = \"%s\""};
// "Error: " belongs to the text itself here and in IndexNotANumber, while other wordings of this
// list get it from the server's frame. Own comes before RefusalWordings in All, so the whole text
// has its own entry ahead of that frame.
inline constexpr Loc::TWording IndexRequired{"Designer.IndexRequired",
                                             "Error: index is required - it names the item to remove"};
// Takes what the call gave as index. IndexRequired is for a call that gave none, so the two tell a
// missing value from an unreadable one.
inline constexpr Loc::TWording IndexNotANumber{"Designer.IndexNotANumber", "Error: index is not a number: %s"};

// NoRootToPlaceOn, FormNoRoot and this one say nearly the same in three texts. Since reading back
// goes by the text, a change to one does not carry over to the others.
inline constexpr Loc::TWording NoRoot{"Designer.NoRoot", "No root component"};
// The root exists as a designer entry, but the object behind it cannot be reached; NoRoot is for a
// form without such an entry.
inline constexpr Loc::TWording RootNotAccessible{"Designer.RootNotAccessible",
                                                 "Root component object is not accessible"};
// No argument, since without a module there is no name to report.
inline constexpr Loc::TWording NoModule{"Designer.NoModule", "No module active"};
// A module is there, but it shows no designer, unlike NoModule.
inline constexpr Loc::TWording NoFormDesigner{"Designer.NoFormDesigner", "No form designer found for current module"};
// Begins with "Form", where NoRootToPlaceOn begins with "The form"; the two are separate entries
// with separate keys.
inline constexpr Loc::TWording FormNoRoot{"Designer.FormNoRoot", "Form has no root component"};
// The data module is offered as a guess because TDataModule descends from TComponent and not from
// a windowed control: it has no window of its own from which an image could be taken.
inline constexpr Loc::TWording NotWindowed{
    "Designer.NotWindowed", "Designer root is not a windowed control (data module?) - nothing to capture"};
// For a window that was there earlier, whereas NoWindowHandle says that no handle could be had.
inline constexpr Loc::TWording WindowGone{"Designer.WindowGone", "the designer's window is gone"};
// Names the handle, not the window, so that an agent can tell it from WindowGone.
inline constexpr Loc::TWording NoWindowHandle{"Designer.NoWindowHandle", "designer window handle not available"};
/// Width and height shown, width and height of the form.
inline constexpr Loc::TWording PartlyShown{
    "Designer.PartlyShown",
    "only %sx%s of the form's %sx%s pixels lie inside the designer area that shows it - cannot capture a reliable "
    "image (give the designer more room by hiding a docked window beside it, such as the message view, with "
    "ide_close_window; or make the form smaller)"};
/// Seconds.
inline constexpr Loc::TWording NotUncovered{
    "Designer.NotUncovered",
    "designer window did not become visible and uncovered within %ss - cannot capture a reliable image (is another "
    "window overlapping the IDE designer?)"};
// One argument that ends the text, with no reason given; SelectingFailed is the wording that
// carries one.
inline constexpr Loc::TWording CouldNotSelect{"Designer.CouldNotSelect", "Could not select %s"};

// Without a subject: the text does not say which file has no source editor. NoDfmEditor is the one
// that speaks of the DFM.
inline constexpr Loc::TWording NoSourceEditor{"Designer.NoSourceEditor", "No source editor found"};
// The form editor is what gives access to the designer and the components, so it is a step before
// NoFormDesigner.
inline constexpr Loc::TWording NoFormEditor{"Designer.NoFormEditor", "No form editor found"};
// The same missing IDE action has three wordings, which differ in the state they report. Here the
// form shows its text view already; with NoSwapBack it stays there after a switch; with
// NoSwapToText it never left the designer and nothing was written.
inline constexpr Loc::TWording NoSwapFromText{
    "Designer.NoSwapFromText",
    "the form shows its text view, and the IDE action ViewSwapSourceFormCommand is not available"};
// The quoted values are what the agent has to send, so they stay the same in a translation.
inline constexpr Loc::TWording ViewValues{"Designer.ViewValues", "view must be \"form\" or \"code\""};
/// The reason.
inline constexpr Loc::TWording SwitchedButUnread{
    "Designer.SwitchedButUnread", "the switch back to the designer was requested, but reading back says: %s"};

/// The step, seconds, advice.
inline constexpr Loc::TWording StepWithdrawn{
    "Designer.StepWithdrawn",
    "the IDE did not complete %s within %s s. The step was withdrawn: if it had not started yet, it is skipped; if it "
    "had, it still completes, and the IDE stays reserved for other calls until then. %s"};
// Fills the first argument of StepWithdrawn and must read on from "did not complete": "the IDE did
// not complete switching back to the form designer within 30 s". AdviceSwitchBack is the advice
// that suits it.
inline constexpr Loc::TWording StepSwitchBack{"Designer.StepSwitchBack", "switching back to the form designer"};
// A step for StepWithdrawn too, with AdviceToText as the advice. It comes before the write, so
// that advice can say that nothing was written.
inline constexpr Loc::TWording StepToText{"Designer.StepToText", "switching the form to its text view"};
// The step after StepToText. A write that was withdrawn may still complete, so AdviceWrite asks
// for the form to be checked before a retry.
inline constexpr Loc::TWording StepWrite{"Designer.StepWrite", "writing the DFM text"};
// Advice is the last argument of StepWithdrawn and follows a full stop, so it is made of whole
// sentences. The condition "if the form still shows its text view" is needed because the withdrawn
// step may have completed after all.
inline constexpr Loc::TWording AdviceSwitchBack{
    "Designer.AdviceSwitchBack",
    "Once the IDE is free again, switch back with designer_toggle_view view=form if the form still shows its text "
    "view."};
// Says "if the switch still happens" for the same reason as StepWithdrawn: a step that had started
// completes later, and the form then stands in its text view without any call having asked for it
// again.
inline constexpr Loc::TWording AdviceToText{
    "Designer.AdviceToText",
    "Nothing was written. If the switch still happens, the form shows its text view - switch back with "
    "designer_toggle_view."};
// The check comes before the retry because the first write may have taken effect. The form is in
// its text view at this step, so switching back is stated without a condition.
inline constexpr Loc::TWording AdviceWrite{
    "Designer.AdviceWrite",
    "Once the IDE is free again, check the form with designer_get_dfm_text before retrying. The form shows its text "
    "view; switch back with designer_toggle_view view=form."};
// IOTAEditorServices is the ToolsAPI service that gives access to the editor's views; without it
// the text view cannot be found.
inline constexpr Loc::TWording NoEditorServices{"Designer.NoEditorServices", "IOTAEditorServices not available"};
// The switch was made, but no editor view can be found behind it, so there is no text to read or
// write.
inline constexpr Loc::TWording NoViewAfterToggle{"Designer.NoViewAfterToggle", "No editor view after toggle"};
// Takes what the editor shows instead, which tells the agent which file came to the front.
inline constexpr Loc::TWording NotShowingDfm{"Designer.NotShowingDfm", "Editor not showing DFM (showing: %s)"};
// The view may be there and still have no source editor for the DFM, so this is apart from
// NoViewAfterToggle.
inline constexpr Loc::TWording NoDfmEditor{"Designer.NoDfmEditor", "DFM source editor not found"};
// In the ToolsAPI, text is put into an editor buffer through a writer object. Without one, no text
// can be written.
inline constexpr Loc::TWording NoWriter{"Designer.NoWriter", "Could not create editor writer"};
/// The text file expected in front, the one in front.
inline constexpr Loc::TWording TextNotInFront{
    "Designer.TextNotInFront",
    "the text view of %s is not in front (in front: \"%s\"), so nothing was switched - switch back with "
    "designer_toggle_view view=form"};
// The text ends with the call that the agent has to make, because the form is left in its text
// view.
inline constexpr Loc::TWording NoSwapBack{
    "Designer.NoSwapBack",
    "the IDE action ViewSwapSourceFormCommand is not available, the form stays in its text view - switch back with "
    "designer_toggle_view view=form"};
// The switch was requested and the IDE stayed in the text view. The place of the mistake is not
// repeated, as the IDE lists it in its message view.
inline constexpr Loc::TWording TextDoesNotRead{
    "Designer.TextDoesNotRead",
    "the form still shows its text view after the switch back: its text does not read as a form (the message view "
    "says where) - correct it, then switch back with designer_toggle_view view=form"};
// The same cause as TextDoesNotRead, but without a call to make: it asks for the text to be
// corrected in the view itself. The texts part after "text view", so neither fits the other.
inline constexpr Loc::TWording ToggledTextDoesNotRead{
    "Designer.ToggledTextDoesNotRead",
    "the form still shows its text view, because its text does not read as a form (the message view says where) - "
    "the text must be corrected in that view before the form can show in the designer"};
// The reason stands between two fixed parts, so it can be any text. The advice is repeated here
// because the form may still be in its text view.
inline constexpr Loc::TWording SwitchBackFailed{
    "Designer.SwitchBackFailed",
    "switching back to the form designer failed: %s - switch back with designer_toggle_view view=form"};
// Longer than the other texts about this action, as it has to make clear that form and text are
// unchanged.
inline constexpr Loc::TWording NoSwapToText{
    "Designer.NoSwapToText",
    "the IDE action ViewSwapSourceFormCommand (switch between form and text view) is not available - the form was "
    "not switched to its text view, nothing was written"};
/// The write's error, and what the switch back then did.
inline constexpr Loc::TWording SwitchedBack{"Designer.SwitchedBack",
                                            "%s - the form was switched back to the designer."};
// Its fixed part is merely " - and ", so it fits many texts. It therefore stands last among the
// wordings of Own that begin with an argument; the more specific ones are tried before it.
inline constexpr Loc::TWording AndThen{"Designer.AndThen", "%s - and %s"};

/// The property's type, the value.
inline constexpr Loc::TWording NotAnInteger{"Designer.NotAnInteger",
                                            "not a valid integer or known identifier for %s: %s"};
// Type, value. The value stands last, so that a long or odd one does not push the fixed words out
// of sight.
inline constexpr Loc::TWording NotAnInt64{"Designer.NotAnInt64", "not a valid 64-bit integer for %s: %s"};
// Type, value. Apart from the numeric wordings because a text of two characters, such as "ab", is
// refused here for its length and not for its content.
inline constexpr Loc::TWording NotAChar{"Designer.NotAChar", "not a single character for %s: %s"};
// Only the value, without the type, unlike the number and date wordings around it.
inline constexpr Loc::TWording InvalidEnum{"Designer.InvalidEnum", "Invalid enum value: %s"};
/// The type, the form expected, the value.
inline constexpr Loc::TWording NotADate{"Designer.NotADate", "not a valid value for %s (expected %s): %s"};
// Type, value. The example shows the point because numbers are exchanged in that form whatever the
// IDE's language: FloatToTextInvariant writes 1.5, and TryTextToFloatInvariant reads it back. A
// lone comma, as in 1,5, is read as well.
inline constexpr Loc::TWording NotANumber{"Designer.NotANumber",
                                          "not a valid number for %s (expected a decimal point, e.g. 1.5): %s"};
// Takes the type, not the value: no other value would help.
inline constexpr Loc::TWording UnsupportedType{"Designer.UnsupportedType", "Unsupported property type: %s"};
// Takes the one element that does not belong to the set, not the whole value.
inline constexpr Loc::TWording InvalidSetElement{"Designer.InvalidSetElement", "Invalid set element: %s"};
// A property path is cut at its points. "Columns[0].Caption" has the segments "Columns[0]" and
// "Caption", one of each form named here.
inline constexpr Loc::TWording MalformedSegment{"Designer.MalformedSegment",
                                                "malformed path segment \"%s\" - expected \"Name\" or \"Name[Index]\""};
/// The property, the class that is not installed.
inline constexpr Loc::TWording NotInstalledProperty{
    "Designer.NotInstalledProperty",
    "Property not found: %s - the class %s is not installed here, so the designer keeps what its text says of it as "
    "written and sets only its Name and Tag and a control's Left, Top, Width, Height, Align and TabOrder; change the "
    "rest with designer_set_dfm_text"};
// NotInstalledProperty begins with this text and goes on after the name. It precedes this one in
// Own, otherwise the property would be read as "Foo - the class TFoo is not installed here ...".
inline constexpr Loc::TWording PropertyNotFound{"Designer.PropertyNotFound", "Property not found: %s"};
// One argument. ItemsAreComponents can follow such a text with its own advice, which is why that
// frame comes first in Own.
inline constexpr Loc::TWording NotACollection{
    "Designer.NotACollection",
    "%s is not a collection (indexing applies to TCollection properties such as Columns or Panels)"};
/// The step, twice.
inline constexpr Loc::TWording ItemNotAValue{
    "Designer.ItemNotAValue", "%s names a collection item, not a value - append the property to set (e.g. %s.Caption)"};
// The examples are paths that end in a simple value. Setting Font as a whole has no text form,
// while Font.Color does.
inline constexpr Loc::TWording ObjectProperty{
    "Designer.ObjectProperty", "%s is an object property; set a leaf via a dotted path (e.g. Font.Color, Font.Style)"};
// The property is of a collection type but holds no object, so there is nothing to index;
// NotACollectionObject is for an object of another class.
inline constexpr Loc::TWording CollectionNil{"Designer.CollectionNil", "collection is nil: %s"};
/// The property, its class.
inline constexpr Loc::TWording NotACollectionObject{"Designer.NotACollectionObject",
                                                    "%s is a %s, not a TCollection - cannot index into it"};
/// Property, index, count.
inline constexpr Loc::TWording ItemOutOfRange{"Designer.ItemOutOfRange",
                                              "%s[%s] is out of range - the collection holds %s item(s)"};
// For a path that goes on behind a simple value, as in Caption.Color. Compare SubObjectNil, where
// the type fits but the object is missing.
inline constexpr Loc::TWording NotNavigable{"Designer.NotNavigable",
                                            "%s is not an object property (cannot navigate into it)"};
// The counterpart of CollectionNil for a step without an index.
inline constexpr Loc::TWording SubObjectNil{"Designer.SubObjectNil", "sub-object is nil: %s"};
// The property was found and its type is not the problem, so neither another spelling nor another
// value helps.
inline constexpr Loc::TWording ReadOnly{"Designer.ReadOnly", "Property is read-only: %s"};
// Reported after the setting, from reading the property again. LinesReadBack is for a list that is
// there but holds other lines.
inline constexpr Loc::TWording NoStringList{"Designer.NoStringList", "%s holds no string list after setting it"};
/// The property, the lines read back, the number of lines set.
inline constexpr Loc::TWording LinesReadBack{"Designer.LinesReadBack",
                                             "%s reads back as %s, not as the %s line(s) that were set"};
/// The name, the property, the class it expects, the candidates.
inline constexpr Loc::TWording NoSuchReference{"Designer.NoSuchReference",
                                               "no component named \"%s\" - %s expects a %s - %s"};
/// The name, its class, the property, the class it expects, the candidates.
inline constexpr Loc::TWording WrongReferenceClass{"Designer.WrongReferenceClass",
                                                   "%s is a %s, but %s expects a %s - %s"};
// Stands as the last argument of NoSuchReference or WrongReferenceClass where there is no
// candidate to list. Its own argument is the class that the property expects.
inline constexpr Loc::TWording NoneOnForm{"Designer.NoneOnForm", "there is no %s on this form or in a linked module"};
// The other filling for that last argument. Its fixed part is just one word at the start, and it
// closes Own, so the other wordings are tried before it.
inline constexpr Loc::TWording Candidates{"Designer.Candidates", "candidates: %s"};
/// The names listed, how many more there are.
inline constexpr Loc::TWording MoreCandidates{"Designer.MoreCandidates", "%s (+%s more)"};
/// The property, what it reads, what it was set to.
inline constexpr Loc::TWording ReferenceReadBack{"Designer.ReferenceReadBack",
                                                 "%s reads back as \"%s\" after setting it to \"%s\""};

/// Each text is read by the first wording that fits: the frames around other texts first, then the longer before the
/// shorter, which a longer text could also fit.
inline constexpr Loc::TWording Own[] = {ItemsAreComponents,
                                        CheckSpelling,
                                        NotACollection,
                                        WrongGroup,
                                        OtherFramework,
                                        ItemNotAValue,
                                        ObjectProperty,
                                        NotAComponentClass,
                                        ItemOutOfRange,
                                        LinesReadBack,
                                        NotNavigable,
                                        NotACollectionObject,
                                        ReferenceReadBack,
                                        SwitchedBack,
                                        StillBound,
                                        EmptyCollection,
                                        NoStringList,
                                        NotLoaded,
                                        WrongReferenceClass,
                                        LoadedInGroup,
                                        MoreCandidates,
                                        AndThen,
                                        PartlyShown,
                                        NotInstalledProperty,
                                        NoHandlerStub,
                                        StepWithdrawn,
                                        TextDoesNotRead,
                                        AdviceWrite,
                                        NoSwapToText,
                                        NotUncovered,
                                        NotAnEventReference,
                                        NoSwapBack,
                                        TextNotInFront,
                                        AdviceToText,
                                        PagesOnly,
                                        AdviceSwitchBack,
                                        NotSelected,
                                        NonAsciiOutsideString,
                                        CreatedNotAccessible,
                                        NothingCreated,
                                        SwitchBackFailed,
                                        NotAnEventSetIt,
                                        InsertOutOfRange,
                                        NoSwapFromText,
                                        NoClassInGroup,
                                        Inherited,
                                        DeleteOutOfRange,
                                        CreatedOther,
                                        NotDeleted,
                                        NotWindowed,
                                        MenuHostsItems,
                                        SwitchedButUnread,
                                        MalformedSegment,
                                        NotANumber,
                                        NotAContainer,
                                        NoEventProperty,
                                        CreateRefused,
                                        SelectingFailed,
                                        BoundElsewhere,
                                        DeleteRoot,
                                        DeletingFailed,
                                        IndexRequired,
                                        DfmStart,
                                        NotAnInteger,
                                        NoneOnForm,
                                        NoSuchReference,
                                        NotAnEvent,
                                        NoComponentObjectOf,
                                        NotADate,
                                        StringNotClosed,
                                        NoChildControls,
                                        NoFormDesigner,
                                        NoDesigner,
                                        RootNotAccessible,
                                        NotAnInt64,
                                        UnknownEventType,
                                        NoWindowHandle,
                                        NotShowingDfm,
                                        StepSwitchBack,
                                        StepToText,
                                        NoComponentObject,
                                        ViewValues,
                                        NotAChar,
                                        IndexNotANumber,
                                        NoEditorServices,
                                        NoRootToPlaceOn,
                                        NoWriter,
                                        WindowGone,
                                        UnsupportedType,
                                        NoNativeEditor,
                                        NoSnapshot,
                                        NoViewAfterToggle,
                                        NoDfmEditor,
                                        NotAClassName,
                                        FormNoRoot,
                                        ReadOnly,
                                        ComponentNotFound,
                                        InvalidSetElement,
                                        NoSourceEditor,
                                        InvalidEnum,
                                        PropertyNotFound,
                                        CollectionNil,
                                        SubObjectNil,
                                        ParentNotFound,
                                        NoFormEditor,
                                        StepWrite,
                                        DfmTextRequired,
                                        DfmDoesNotRead,
                                        ToggledTextDoesNotRead,
                                        CouldNotSelect,
                                        NoRoot,
                                        NoModule,
                                        Candidates};
/// With the server's, whose "Error: %s" frames many of them.
inline constexpr auto All = Loc::Joined(Own, IdeErrors::All, WindowErrors::All, RefusalWordings::All);

} // namespace DesignerErrors

/// An error of a designer tool, as agents read it, in the Kelm tab's language beside the English.
Loc::TBilingual DesignerErrorText(std::string_view AEnglish);

} // namespace Kelm::Mcp
