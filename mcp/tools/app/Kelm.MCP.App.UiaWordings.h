// How the actions and reads over the accessibility bus word what they refuse, for the debugged program's windows and
// the IDE's own. Agents read the English; the Kelm tab reads it back in its language through the table of the tool's
// family, which takes these in. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Mcp::UiaErrors {

/// What was asked, the milliseconds waited.
inline constexpr Loc::TWording Busy{"UiaError.Busy", "UIA: %s - no answer within %s ms, the window's thread is busy"};
/// What was asked, what the bus said.
inline constexpr Loc::TWording RequestFailed{"UiaError.RequestFailed", "UIA: %s (%s)"};
/// What was asked.
inline constexpr Loc::TWording NotDone{"UiaError.NotDone", "UIA: %s (the control did not carry it out)"};
/// What the bus said.
inline constexpr Loc::TWording BusFailed{"UiaError.BusFailed", "UIA: %s"};
// The texts from here to NoWindowElement carry no "UIA: " and are shaped as parts: they fit the
// first %s of Busy, RequestFailed or NotDone. In Busy with 2000 ms this one gives "UIA: the search
// failed - no answer within 2000 ms, the window's thread is busy".
inline constexpr Loc::TWording SearchFailed{"UiaError.SearchFailed", "the search failed"};
inline constexpr Loc::TWording ClickFailed{"UiaError.ClickFailed", "the click failed"};
// Says that the state is unknown, neither checked nor unchecked, whereas ToggleFailed is about the
// attempt to change it.
inline constexpr Loc::TWording StateUnread{"UiaError.StateUnread", "the check state cannot be read"};
inline constexpr Loc::TWording ToggleFailed{"UiaError.ToggleFailed", "toggling failed"};
inline constexpr Loc::TWording SetTextFailed{"UiaError.SetTextFailed", "setting the text failed"};
inline constexpr Loc::TWording SelectFailed{"UiaError.SelectFailed", "selecting failed"};
inline constexpr Loc::TWording NoWindowElement{"UiaError.NoWindowElement",
                                               "could not resolve element from window handle"};
// The words of NoWindowElement as a whole message. NoWindowElement put into RequestFailed starts
// the same way but goes on with the bus's reason in brackets, so the two stay distinct texts.
inline constexpr Loc::TWording NoWindowElementAtAll{"UiaError.NoWindowElementAtAll",
                                                    "UIA: could not resolve element from window handle"};
inline constexpr Loc::TWording NoIdeMatch{
    "UiaError.NoIdeMatch", "UIA: no element matches the selector - read the names with ide_get_controls"};
// The quoted action names are fixed text, not slots. They repeat names that
// TAppUIA::ActOnIdeElement accepts, so renaming an action there means changing this hint too.
inline constexpr Loc::TWording NotClickable{
    "UiaError.NotClickable",
    "UIA: the element cannot be clicked (no InvokePattern) - for a check box use \"check\", for a tab or list entry "
    "\"select_tab\"/\"select_item\""};
// Also has the shape of RequestFailed, "UIA: %s (%s)", with "the element cannot be checked" and
// "no TogglePattern" as its parts. It therefore has to stand before RequestFailed in All, or it
// would be read back as a bus error. The same holds for NoText and NotSelectable.
inline constexpr Loc::TWording NotCheckable{"UiaError.NotCheckable",
                                            "UIA: the element cannot be checked (no TogglePattern)"};
// Tells of a state that is still not the wanted one, where NotCheckable tells of an element that
// has no check state to change.
inline constexpr Loc::TWording CheckStateMissed{"UiaError.CheckStateMissed",
                                                "UIA: the element did not reach the wanted check state"};
inline constexpr Loc::TWording Password{"UiaError.Password",
                                        "UIA: the element is a password field - a person enters passwords"};
inline constexpr Loc::TWording NoText{"UiaError.NoText", "UIA: the element takes no text (no ValuePattern)"};
inline constexpr Loc::TWording NotSelectable{"UiaError.NotSelectable",
                                             "UIA: the element cannot be selected (no SelectionItemPattern)"};
// Starts with the same words as NotShownToAct but names no action and has no slot; the text after
// "not shown" tells the two apart.
inline constexpr Loc::TWording NotShown{
    "UiaError.NotShown",
    "UIA: the element is not shown: it is hidden, or on a tab page that is not in front - select that tab first"};
inline constexpr Loc::TWording PersonOnly{"UiaError.PersonOnly",
                                          "UIA: the control is changed only by a person, not by a tool"};
// These words are also the start of DisabledToAct, which goes on with the action. The longer text
// stands first in All, and that order has to stay.
inline constexpr Loc::TWording Disabled{"UiaError.Disabled", "UIA: the element is disabled"};
/// The action.
inline constexpr Loc::TWording UnknownIdeAction{"UiaError.UnknownIdeAction", "UIA: unknown action \"%s\""};
inline constexpr Loc::TWording IdeSelectorRequired{"UiaError.IdeSelectorRequired",
                                                   "UIA: a selector is required (automationId or caption)"};
/// The action.
inline constexpr Loc::TWording NotCarriedOut{"UiaError.NotCarriedOut",
                                             "UIA: the application did not carry out \"%s\" on the element"};
// The bracketed list repeats the actions of TAppUIA::InvokeElement, and
// AppErrors::InvokeActionRequired lists the same four. A new action has to be added in all three
// places.
inline constexpr Loc::TWording UnknownAction{"UiaError.UnknownAction",
                                             "UIA: unknown action \"%s\" (expected invoke|setvalue|toggle|select)"};
// The slot takes the action: with "invoke" the text ends in: did not carry out "invoke".
// NotCarriedOut is the wording that gives no cause.
inline constexpr Loc::TWording NotShownToAct{
    "UiaError.NotShownToAct",
    "UIA: the element is not shown (hidden, on a page behind another or scrolled out of view), so the application did "
    "not carry out \"%s\""};
inline constexpr Loc::TWording DisabledToAct{
    "UiaError.DisabledToAct", "UIA: the element is disabled, so the application did not carry out \"%s\""};
// This and the next three pair with the actions of UnknownAction: invoke, setvalue, toggle and
// select each need one pattern of the element.
inline constexpr Loc::TWording NoInvoke{"UiaError.NoInvoke", "UIA: element does not support InvokePattern"};
inline constexpr Loc::TWording NoValue{"UiaError.NoValue", "UIA: element does not support ValuePattern"};
inline constexpr Loc::TWording NoToggle{"UiaError.NoToggle", "UIA: element does not support TogglePattern"};
inline constexpr Loc::TWording NoSelection{"UiaError.NoSelection",
                                           "UIA: element does not support SelectionItemPattern"};
// Fits "UIA: %s (%s)" as well, so it too must stay ahead of RequestFailed in All.
inline constexpr Loc::TWording SelectorRequired{"UiaError.SelectorRequired",
                                                "UIA: selector required (automationId or name)"};
// Without brackets or slots, this text could otherwise be taken only by BusFailed, whose "UIA: %s"
// fits whatever starts with "UIA: ". That is why BusFailed has to remain the last entry of All.
inline constexpr Loc::TWording NoMatch{"UiaError.NoMatch", "UIA: no element matched the selector"};

/// Each text is read by the first wording that fits: the frames around other texts first, then the longer before the
/// shorter, which a longer text could also fit.
inline constexpr Loc::TWording All[] = {NotClickable,     NotShownToAct,
                                        NotShown,         NoIdeMatch,
                                        DisabledToAct,    UnknownAction,
                                        Password,         Busy,
                                        NotSelectable,    NotCarriedOut,
                                        PersonOnly,       NotCheckable,
                                        CheckStateMissed, IdeSelectorRequired,
                                        NoSelection,      NoWindowElementAtAll,
                                        NoText,           SelectorRequired,
                                        NoWindowElement,  NoInvoke,
                                        NoToggle,         NotDone,
                                        NoValue,          NoMatch,
                                        StateUnread,      Disabled,
                                        UnknownIdeAction, SetTextFailed,
                                        SearchFailed,     ClickFailed,
                                        SelectFailed,     ToggleFailed,
                                        RequestFailed,    BusFailed};

} // namespace Kelm::Mcp::UiaErrors
