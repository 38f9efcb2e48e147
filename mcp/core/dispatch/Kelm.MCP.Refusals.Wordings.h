// How the server words what it answers in place of a tool: the busy IDE, a blocking dialog, arguments that it refuses
// and a read that gets no turn. Agents read these texts in English; the Kelm tab reads them back in its language.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Mcp::RefusalWordings {

// BusyMessage takes this one when the owner's tool name is empty, so it has no blank for a name or
// a time.
inline constexpr Loc::TWording BusyAnyTool{"Refusal.BusyAnyTool",
                                           "IDE is busy: another tool is running. Retry shortly."};
// The tool's name comes first, then the time. BusyMessage passes the number as text, hence %s for
// both: "build" and 1500 give 'tool "build" has been running for 1500 ms'.
inline constexpr Loc::TWording BusyTool{"Refusal.BusyTool",
                                        "IDE is busy: tool \"%s\" has been running for %s ms. Retry shortly."};
// Takes the same two arguments as BusyTool in the same order; BusyMessage picks between them by
// AContinuesAfterCall.
inline constexpr Loc::TWording BusyAfterCall{
    "Refusal.BusyAfterCall",
    "IDE is busy: the work started by tool \"%s\" is still running (%s ms so far) although its call has already "
    "returned - it keeps the IDE until it ends. Retry shortly."};
// Used by EIdeBusy::CreateNested, with the name of the tool that is already at work, not of the
// call that was turned away.
inline constexpr Loc::TWording BusyNested{
    "Refusal.BusyNested", "IDE is busy: the IDE main thread is still working for tool \"%s\" (%s ms so far), and this "
                          "call would have run nested inside that work. Retry shortly."};

/// Who keeps the IDE, inside the busy refusal with an open dialog.
inline constexpr Loc::TWording ToolRunning{"Refusal.ToolRunning", "tool \"%s\" has been running for %s ms"};
// A clause like ToolRunning, without a capital or a full stop, because it stands in the middle of
// a sentence.
inline constexpr Loc::TWording WorkAfterCall{
    "Refusal.WorkAfterCall",
    "the work started by tool \"%s\" is still running (%s ms so far) although its call has already returned"};

// The blanks are the dialog, the refused tool, the tool whose work waits, and its milliseconds.
// Two of them are tool names, so swapping them would blame the wrong tool without any error.
inline constexpr Loc::TWording BlockedWaitingTool{
    "Refusal.BlockedWaitingTool",
    "IDE is blocked by a modal dialog: %s - refusing to run %s. The work started by tool \"%s\" (%s ms so far) waits "
    "for this answer and keeps the IDE until it ends."};
// The same case without a tool to name. Neither text advises a retry, since the IDE stays taken
// until the dialog is answered.
inline constexpr Loc::TWording BlockedWaiting{
    "Refusal.BlockedWaiting", "IDE is blocked by a modal dialog: %s - refusing to run %s. The running work waits for "
                              "this answer and keeps the IDE until it ends."};
// Its last blank could also swallow the tail of the two texts above: "run X. The running work
// waits for..." fits it with everything after "run" as the tool's name. That is why both stand
// before it in All.
inline constexpr Loc::TWording Blocked{"Refusal.Blocked", "IDE is blocked by a modal dialog: %s - refusing to run %s."};
// The first blank takes a whole clause. With ToolRunning for "build" and 1500 it begins: 'IDE is
// busy: tool "build" has been running for 1500 ms, and a modal dialog is open meanwhile'.
inline constexpr Loc::TWording BusyWithDialog{
    "Refusal.BusyWithDialog", "IDE is busy: %s, and a modal dialog is open meanwhile: %s - refusing to run %s."};
// The time comes first here and is in seconds, unlike the milliseconds of the other busy texts.
inline constexpr Loc::TWording BusyInWorkWindow{
    "Refusal.BusyInWorkWindow",
    "IDE is busy: work is running in a window of its own, open for %s s: %s - refusing to run %s."};

// The blanks are the tool, the names it does not know and the names it does.
inline constexpr Loc::TWording UnknownParams{
    "Refusal.UnknownParams",
    "Error: %s does not know the parameter(s) %s. Nothing was executed - an unknown parameter would be ignored and the "
    "call would silently run with defaults. Valid parameters: %s."};
// Fits the last blank of UnknownParams, which then ends in "Valid parameters: (none)."
inline constexpr Loc::TWording NoParams{"Refusal.NoParams", "(none)"};
// AnyError fits this text too, with "line is required" as its message, so this one has to come
// earlier in All.
inline constexpr Loc::TWording RequiredParam{"Refusal.Required", "Error: %s is required"};
/// A value of another JSON type than the schema's: the argument, the type it must have, the type it has.
inline constexpr Loc::TWording WrongType{"Refusal.WrongType", "Error: %s must be %s, not %s - nothing was executed."};
// The type names from here on carry their article, so that they fit both type blanks of WrongType:
// "Error: line must be an integer, not a string - nothing was executed."
inline constexpr Loc::TWording AString{"Refusal.AString", "a string"};
inline constexpr Loc::TWording AnInteger{"Refusal.AnInteger", "an integer"};
inline constexpr Loc::TWording ANumber{"Refusal.ANumber", "a number"};
inline constexpr Loc::TWording ABoolean{"Refusal.ABoolean", "true or false"};
// A second name for the same type: "not a Boolean" names a type, where "not true or false" would
// read as a pair of values.
inline constexpr Loc::TWording ABooleanValue{"Refusal.ABooleanValue", "a Boolean"};
inline constexpr Loc::TWording ADateTime{"Refusal.ADateTime", "a date and time as a string"};
inline constexpr Loc::TWording AnObject{"Refusal.AnObject", "an object"};
inline constexpr Loc::TWording AnArray{"Refusal.AnArray", "an array"};
inline constexpr Loc::TWording ANull{"Refusal.ANull", "null"};
inline constexpr Loc::TWording ArrayOfObjects{"Refusal.ArrayOfObjects", "an array of objects"};
inline constexpr Loc::TWording ArrayOfStrings{"Refusal.ArrayOfStrings", "an array of strings"};
inline constexpr Loc::TWording ArrayOfIntegers{"Refusal.ArrayOfIntegers", "an array of integers"};
inline constexpr Loc::TWording ArrayOfNumbers{"Refusal.ArrayOfNumbers", "an array of numbers"};
inline constexpr Loc::TWording ArrayOfBooleans{"Refusal.ArrayOfBooleans", "an array of true or false"};
// The blank takes another piece: with ANull it reads "an array that holds null".
inline constexpr Loc::TWording ArrayHolding{"Refusal.ArrayHolding", "an array that holds %s"};
// Its key is Refusal.BothRequired, so a search for the constant's name does not find uses of the
// key.
inline constexpr Loc::TWording RequiredParams{"Refusal.BothRequired", "Error: %s and %s are required"};

// The blanks are what was waiting and the seconds it waited. The text says that the read still
// runs later, so it suits only work that stays queued after the wait is given up. It also names
// two tools outright, and renaming either of them has to be followed here.
inline constexpr Loc::TWording NoTurn{
    "Refusal.NoTurn",
    "%s got no turn on the IDE main thread within %s s - the main thread is busy (with a halted process the debugger "
    "may be loading symbols, or a modal loop of the IDE is running). Nothing was cancelled: the read runs once the "
    "main thread is free. Retry later; ide_list_dialogs and ide_get_event_log answer meanwhile and show whether a "
    "dialog is waiting."};

// The blanks are the parameter, the value and the reason. The reason is built from the pieces
// below: Expected with WholeNumber gives 'Invalid value for "line": abc - expected a whole
// number.'
inline constexpr Loc::TWording InvalidValue{"Refusal.InvalidValue", "Invalid value for \"%s\": %s - %s."};
inline constexpr Loc::TWording Expected{"Refusal.Expected", "expected %s"};
inline constexpr Loc::TWording WholeNumber{"Refusal.WholeNumber", "a whole number"};
// Has the same English text as ABoolean under another key, and stands before it in All.
inline constexpr Loc::TWording TrueOrFalse{"Refusal.TrueOrFalse", "true or false"};
inline constexpr Loc::TWording ListOfStrings{"Refusal.ListOfStrings", "a list of strings"};
// Takes a limit from the pieces below, so texts can nest twice: Between with 1 and 10 inside
// MustBe gives "must be between 1 and 10".
inline constexpr Loc::TWording MustBe{"Refusal.MustBe", "must be %s"};
inline constexpr Loc::TWording AtMost{"Refusal.AtMost", "at most %s"};
inline constexpr Loc::TWording AtLeast{"Refusal.AtLeast", "at least %s"};
inline constexpr Loc::TWording Between{"Refusal.Between", "between %s and %s"};
// Unlike RequiredParam, this has no "Error: " in front.
inline constexpr Loc::TWording MissingValue{"Refusal.MissingValue",
                                            "Missing value for \"%s\" - this parameter is required."};
/// A name or a text that a tool refuses, as the sentence of a refusal; a list of problems quotes it without the stop.
inline constexpr Loc::TWording ControlCharacter{"Refusal.ControlCharacter", "%s must not contain a control character."};
inline constexpr Loc::TWording LoneSurrogate{
    "Refusal.LoneSurrogate",
    "%s must not contain a lone surrogate or U+FFFD, which stands for a character that could not be read."};
// The actual length comes before the limit; both are %s, so a swap would go unnoticed.
inline constexpr Loc::TWording TooLong{"Refusal.TooLong", "%s has %s characters - at most %s are allowed."};
// The first blank is the text that contains the name, not the name itself.
inline constexpr Loc::TWording NameTooLong{"Refusal.NameTooLong",
                                           "%s holds a name of %s characters - at most %s are allowed."};
inline constexpr Loc::TWording ShuttingDown{"Refusal.ShuttingDown", "The IDE is shutting down."};

/// Another plug-in's service, and what it answered.
inline constexpr Loc::TWording ServiceNoJson{"Refusal.ServiceNoJson", "The %s service returned no JSON object: %s"};

/// Any error of a tool, whose message may itself be one of the texts above.
inline constexpr Loc::TWording AnyError{"Refusal.AnyError", "Error: %s"};

/// The more particular wording of two that a text could follow comes first.
inline constexpr Loc::TWording All[] = {BusyAnyTool,
                                        BusyTool,
                                        BusyAfterCall,
                                        BusyNested,
                                        ToolRunning,
                                        WorkAfterCall,
                                        BlockedWaitingTool,
                                        BlockedWaiting,
                                        Blocked,
                                        BusyWithDialog,
                                        BusyInWorkWindow,
                                        UnknownParams,
                                        NoParams,
                                        RequiredParam,
                                        RequiredParams,
                                        NoTurn,
                                        InvalidValue,
                                        MissingValue,
                                        ControlCharacter,
                                        LoneSurrogate,
                                        TooLong,
                                        NameTooLong,
                                        ShuttingDown,
                                        ServiceNoJson,
                                        Expected,
                                        WholeNumber,
                                        TrueOrFalse,
                                        ListOfStrings,
                                        MustBe,
                                        AtMost,
                                        AtLeast,
                                        Between,
                                        WrongType,
                                        AString,
                                        AnInteger,
                                        ANumber,
                                        ABoolean,
                                        ABooleanValue,
                                        ADateTime,
                                        AnObject,
                                        ArrayOfObjects,
                                        ArrayOfStrings,
                                        ArrayOfIntegers,
                                        ArrayOfNumbers,
                                        ArrayOfBooleans,
                                        ArrayHolding,
                                        AnArray,
                                        ANull,
                                        AnyError};

/// The English text of a wording, as agents read it.
template <typename... TArguments>
std::string English(TPatternFor<TArguments...> AWording, const TArguments&... AArguments)
{
    // The blanks are filled from left to right, so the arguments have to follow the order in the
    // pattern.
    return Kelm::Format(AWording, AArguments...);
}

/// An answer or a reason that agents read in English, beside its form in the Kelm tab's language when it is one of
/// the server's texts; else the same text twice.
inline Loc::TBilingual Shown(std::string_view AEnglish)
{
    // Works from the finished text alone: 'IDE is busy: tool "build" has been running for 1500 ms.
    // Retry shortly.' is recognised by the fixed words of BusyTool. A new wording therefore has to
    // be entered in All as well, or the Kelm tab shows it in English.
    return Loc::ReadBack(All, AEnglish);
}

} // namespace Kelm::Mcp::RefusalWordings
