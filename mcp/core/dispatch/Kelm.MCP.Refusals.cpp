/*
 * Builds the answers given in place of a tool's result, and puts error texts into the language of
 * the Kelm tab. The argument checks read the running call from TCallScope and return nothing when
 * the call may go on, otherwise a TRefusal, which ToResult writes as text or JSON. Refusals over a
 * dialog or a held lock differ mainly in Busy: set when waiting helps, clear when somebody has to
 * answer first. The display half asks the tool for its own wording of a text, falls back on the
 * server's, and keeps the English beside the result.
 */
#include "mcp/core/dispatch/Kelm.MCP.Refusals.h"

#include "mcp/core/dispatch/Kelm.MCP.IdeLock.h"
#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.TextArgs.h"
#include "mcp/core/windows/Kelm.MCP.Window.Dialogs.h"
#include "platform/mcp/SchemaTypes.h"
#include "platform/runtime/TimeLimits.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

namespace Wordings = RefusalWordings;

constexpr char ReadItHint[] = "Read it with ide_list_dialogs, answer it with ide_click_dialog(handle, button) - both "
                              "work while the IDE is blocked - then retry.";

constexpr char RetryHint[] =
    "Retry once that work has ended - the dialog is normally part of it and closes with it (project_compile and "
    "project_clean acknowledge their own progress dialog). Only if it stays open after the work should have ended, "
    "read it with ide_list_dialogs and answer it with ide_click_dialog(handle, button).";

constexpr char WorkWindowHint[] =
    "Wait and retry once that work has ended - the window closes by itself. Do not answer it with ide_click_dialog: "
    "it is not a question, and its button cancels the work.";

/// The work that keeps the IDE.
struct THolder
{
    // May be empty when the holder has no tool name; AddTo then leaves out "runningTool".
    std::string Tool;
    int64_t ElapsedMs = 0;
    bool ContinuesAfterCall = false;

    // Works on its own copy, so the caller has to use the returned object. Optional members are
    // left out rather than written as empty or false.
    TJson AddTo(TJson ADetails) const
    {
        if (!Tool.empty())
            ADetails.Add("runningTool", Tool);
        ADetails.Add("elapsedMs", ElapsedMs);
        if (ContinuesAfterCall)
            ADetails.Add("continuesAfterCall", true);
        return ADetails;
    }
};

TJson DescribeBlockingDialog(const TDialogInfo& ADialog)
{
    auto json = DialogHeadJson(ADialog);
    if (ADialog.WorkWindow)
        json.Add("workWindow", true).Add("workWindowBy", WorkWindowKind(ADialog));
    if (ADialog.MarkWithdrawn)
        json.Add("markWithdrawn", true);
    return json.Add("buttons", TJson::ArrayOf(ADialog.Buttons, &TDialogButton::Caption));
}

std::string Elapsed(int64_t AMs)
{
    return std::to_string(AMs);
}

// Busy stays false here: waiting does not close such a dialog, so the agent must not simply retry.
TRefusal Blocked(const TDialogInfo& ADialog, std::string AText)
{
    return {std::move(AText), TJson::Object({{"dialogOpen", true}, {"dialog", DescribeBlockingDialog(ADialog)}}),
            ReadItHint};
}

TRefusal Blocked(const TDialogInfo& ADialog)
{
    return Blocked(ADialog, Wordings::English(Wordings::Blocked, ADialog.Label(), CurrentToolName()));
}

// The lock is held, yet this is not reported as busy, because the holder itself waits for the
// answer to the dialog. The holder's members are added to those of Blocked, so the agent sees both
// the question and the work behind it.
TRefusal BlockedByQuestionOf(const THolder& AHolder, const TDialogInfo& ADialog)
{
    auto refusal = Blocked(
        ADialog, AHolder.Tool.empty() ? Wordings::English(Wordings::BlockedWaiting, ADialog.Label(), CurrentToolName())
                                      : Wordings::English(Wordings::BlockedWaitingTool, ADialog.Label(),
                                                          CurrentToolName(), AHolder.Tool, Elapsed(AHolder.ElapsedMs)));
    refusal.Details = AHolder.AddTo(refusal.Details);
    return refusal;
}

TRefusal BusyWithDialog(const THolder& AHolder, const TDialogInfo& ADialog)
{
    // The wording is built in two steps: first the phrase for who works, then the sentence that
    // contains it.
    const auto elapsed = Elapsed(AHolder.ElapsedMs);
    const auto who = AHolder.ContinuesAfterCall ? Wordings::English(Wordings::WorkAfterCall, AHolder.Tool, elapsed)
                                                : Wordings::English(Wordings::ToolRunning, AHolder.Tool, elapsed);
    return {Wordings::English(Wordings::BusyWithDialog, who, ADialog.Label(), CurrentToolName()),
            AHolder.AddTo(TJson::Object({{"busy", true}})).Add("dialog", DescribeBlockingDialog(ADialog)), RetryHint,
            true};
}

TRefusal BusyInWorkWindow(const TDialogInfo& ADialog)
{
    // Only a window that offers nothing but Cancel gets the extra sentence, because the time limit
    // that turns it from work into a question applies to that kind. With the limit of 30 s the
    // hint names 30 s.
    std::string hint = WorkWindowHint;
    if (WorkWindowKind(ADialog) == CancelOnlyButtonKind)
        hint += fmt::format(" Should it still be open after {} s, it is reported as an open dialog instead, and "
                            "cancelling it is up to you.",
                            TimeLimits::Mcp::CancelOnlyWork.SecondsText());
    // The text gets whole seconds, rounded down, while the details keep milliseconds: 12900 ms
    // reads as "12" beside an elapsedMs of 12900.
    return {Wordings::English(Wordings::BusyInWorkWindow, std::to_string(ADialog.OpenMs / 1000), ADialog.Label(),
                              CurrentToolName()),
            TJson::Object({{"busy", true}, {"elapsedMs", ADialog.OpenMs}, {"dialog", DescribeBlockingDialog(ADialog)}}),
            hint, true};
}

/// Whether a value, or an item of an array, is of the schema's type; JSON numbers are taken for integers as they are,
/// and the getter judges whether one is whole.
bool FitsSchemaName(std::string_view ASchemaName, const TJson& AValue)
{
    // A schema type without a name accepts any value.
    if (ASchemaName.empty())
        return true;
    if (ASchemaName == "string")
        return AValue.IsString();
    if (ASchemaName == "integer" || ASchemaName == "number")
        return AValue.IsNumber();
    if (ASchemaName == "boolean")
        return AValue.IsBool();
    // Every name not handled above is taken for an object, so a new schema type needs a branch of
    // its own before this line.
    return AValue.IsObject();
}

bool FitsSchema(TMcpParamType AType, const TJson& AValue)
{
    const auto& schema = SchemaTypeOf(AType);
    if (!schema.IsArray)
        return FitsSchemaName(schema.Name, AValue);
    // An empty array fits every array type, since no item contradicts it. For an array of
    // integers, [1, 2] fits and [1, "a"] does not.
    return AValue.IsArray() &&
           std::ranges::all_of(AValue.Items(), [&](const TJson& AItem) { return FitsSchemaName(schema.Name, AItem); });
}

/// The type that a parameter must have, in the order of TMcpParamType; the one of any JSON is never asked for.
constexpr const Loc::TWording* TypeWordings[] = {
    &Wordings::AnInteger,       &Wordings::AString,        &Wordings::ANumber,
    &Wordings::ABoolean,        &Wordings::ADateTime,      nullptr,
    &Wordings::AnObject,        &Wordings::ArrayOfObjects, &Wordings::ArrayOfStrings,
    &Wordings::ArrayOfIntegers, &Wordings::ArrayOfNumbers, &Wordings::ArrayOfBooleans};
// Checks the number of entries only. An entry in the wrong place still compiles and names the
// wrong type in the refusal.
static_assert(std::size(TypeWordings) == std::size(McpSchemaTypes));

std::string_view KindOfValue(const TJson& AValue)
{
    if (AValue.IsString())
        return Wordings::AString.English;
    if (AValue.IsNumber())
        return Wordings::ANumber.English;
    if (AValue.IsBool())
        return Wordings::ABooleanValue.English;
    if (AValue.IsObject())
        return Wordings::AnObject.English;
    // Only an array's item: a null argument counts as not given.
    if (AValue.IsNull())
        return Wordings::ANull.English;
    return Wordings::AnArray.English;
}

/// What was given instead, for an array down to the first item that does not fit.
std::string KindGiven(TMcpParamType AType, const TJson& AValue)
{
    const auto& schema = SchemaTypeOf(AType);
    // For an array of strings, ["a", 1] is described by its number, as "an array" alone would not
    // tell what is wrong. A value that is no array, or an array given for a single value, is
    // described as a whole.
    if (schema.IsArray && AValue.IsArray())
        for (const auto& item : AValue.Items())
            if (!FitsSchemaName(schema.Name, item))
                return Wordings::English(Wordings::ArrayHolding, KindOfValue(item));
    return std::string(KindOfValue(AValue));
}

std::string FirstLine(std::string_view AText)
{
    // Without a line break the search gives npos, and substr then takes the whole text.
    return std::string(AText.substr(0, AText.find_first_of("\r\n")));
}

} // namespace

TMcpToolResult TRefusal::ToResult(TMcpReturnType AForm) const
{
    // A text tool's answer has no place for Details, so whatever the agent must know belongs in
    // Text or Hint.
    if (AForm == mrtString)
        return {Hint.empty() ? Text : Text + " " + Hint, true};
    auto answer = TJson::Object({{"error", Text}});
    for (const auto& [name, value] : Details.Members())
        answer.Add(name, value);
    if (!Hint.empty())
        answer.Add("hint", Hint);
    return {answer.ToString(), true};
}

std::optional<TRefusal> RefuseUnknownParams()
{
    // This and the other parameter checks need a running call on this thread, since they use the
    // scope without testing it.
    const auto call = TCallScope::Current();
    const auto& params = call->Tool->Params;
    // Collects all unknown names instead of stopping at the first, so one retry can correct them
    // all. With the parameters unit and depth, the arguments unit and dept give "dept" as unknown
    // and both parameters as valid.
    TStringArray unknown;
    for (const auto& argument : call->Args.Members())
        if (std::ranges::find(params, argument.Name, &TToolParam::Name) == params.end())
            unknown.push_back(argument.Name);
    if (unknown.empty())
        return std::nullopt;

    TStringArray valid;
    std::ranges::transform(params, std::back_inserter(valid), &TToolParam::Name);
    return TRefusal{
        Wordings::English(Wordings::UnknownParams, CurrentToolName(), Join(unknown, ", "),
                          valid.empty() ? std::string(Wordings::NoParams.English) : Join(valid, ", ")),
        TJson::Object({{"unknownParameters", TJson::ArrayOf(unknown)}, {"validParameters", TJson::ArrayOf(valid)}})};
}

namespace {

/// Whether the argument is declared as a name or a path (`TNameArg`, `TPathArg`).
bool IsNameOrPath(const TToolCall& ACall, std::string_view AName)
{
    // Only a declared argument struct knows text kinds; without one, a blank string is never
    // counted as missing here.
    if (!ACall.Tool->Arguments)
        return false;
    const auto& params = ACall.Tool->Arguments->Params();
    const auto found = std::ranges::find(params, AName, &TToolParam::Name);
    // The position found in Params also indexes TextKinds, as both lists are filled together.
    return found != params.end() &&
           ACall.Tool->Arguments->TextKinds()[static_cast<size_t>(found - params.begin())] != TTextKind::Text;
}

/// Left out, null, or a name or path that is empty or blank: such a name names nothing, and a tool that looked it up
/// would answer as if "" were a name ("Todo not found: ").
bool IsMissing(const TToolCall& ACall, const TToolParam& AParam)
{
    const auto& value = ACall.Args[AParam.Name];
    if (value.IsNull())
        return true;
    // A blank value for an argument of any other kind passes as given. A value that is no string
    // passes too, and is left to RefuseMistypedParams.
    return value.IsString() && TrimView(value.AsString()).empty() && IsNameOrPath(ACall, AParam.Name);
}

} // namespace

std::optional<TRefusal> RefuseMissingParams()
{
    const auto call = TCallScope::Current();
    TStringArray missing;
    for (const auto& param : call->Tool->Params)
        if (param.Required && !param.AbsenceWordedByTool && IsMissing(*call, param))
            missing.push_back(param.Name);
    if (missing.empty())
        return std::nullopt;
    // A copy, because pop_back destroys the element. Of a, b and c missing, the wording gets "a,
    // b" and "c"; if only one is missing, the list is empty afterwards and the singular wording is
    // used.
    const auto last = missing.back();
    missing.pop_back();
    return missing.empty() ? TRefusal{Wordings::English(Wordings::RequiredParam, last)}
                           : TRefusal{Wordings::English(Wordings::RequiredParams, Join(missing, ", "), last)};
}

std::optional<TRefusal> RefuseMistypedParams()
{
    // Reports the first mistyped parameter only. Null is skipped, as RefuseMissingParams decides
    // whether it may be left out.
    const auto call = TCallScope::Current();
    for (const auto& param : call->Tool->Params)
        if (const auto& value = call->Args[param.Name]; !value.IsNull() && !FitsSchema(param.ParamType, value))
            return TRefusal{Wordings::English(Wordings::WrongType, param.Name, TypeWordings[param.ParamType]->English,
                                              KindGiven(param.ParamType, value))};
    return std::nullopt;
}

std::optional<TRefusal> RefuseBrokenNames()
{
    const auto call = TCallScope::Current();
    if (!call->Tool->Arguments)
        return std::nullopt;
    // Taken from the declaration rather than from the tool, because kinds[i] belongs to this
    // list's order.
    const auto& params = call->Tool->Arguments->Params();
    const auto& kinds = call->Tool->Arguments->TextKinds();
    for (size_t i = 0; i < params.size(); ++i) {
        const auto& value = call->Args[params[i].Name];
        // A name given as a number, for example, has no text to check and is the concern of
        // RefuseMistypedParams.
        if (kinds[i] == TTextKind::Text || !value.IsString())
            continue;
        const auto problem = kinds[i] == TTextKind::Name ? NameProblem(params[i].Name, value.AsString())
                                                         : PathProblem(params[i].Name, value.AsString());
        if (!problem.empty())
            return TRefusal{"Error: " + problem + "."};
    }
    return std::nullopt;
}

std::optional<TRefusal> RefuseOpenDialog()
{
    const auto dialog = FindBlockingDialog();
    if (!dialog)
        return std::nullopt;
    // A lock held by this very thread is not somebody else's work, so the dialog is then judged by
    // itself below.
    if (const auto lock = GetIdeLockState(); lock.Held && !IdeLockHeldByCurrentThread()) {
        const THolder holder{lock.OwnerTool, lock.ElapsedMs, lock.ContinuesAfterCall};
        // While another thread holds the lock, its dialog counts as part of that work and is worth
        // waiting for, unless MarkWithdrawn says that it has become a question.
        return dialog->MarkWithdrawn ? BlockedByQuestionOf(holder, *dialog) : BusyWithDialog(holder, *dialog);
    }
    return dialog->WorkWindow ? BusyInWorkWindow(*dialog) : Blocked(*dialog);
}

TRefusal RefuseBusy(const EIdeBusy& ABusy)
{
    const THolder holder{ABusy.OwnerTool, ABusy.ElapsedMs, ABusy.ContinuesAfterCall};
    // A withdrawn mark takes precedence over the plain busy answer, because retrying would not end
    // a wait for an answer. Other dialogs are not mentioned here.
    if (const auto dialog = FindBlockingDialog(); dialog && dialog->MarkWithdrawn)
        return BlockedByQuestionOf(holder, *dialog);
    auto details = holder.AddTo(TJson::Object({{"busy", true}}));
    if (ABusy.NestedCall)
        details.Add("nestedCall", true);
    return {.Text = ABusy.what(), .Details = details, .Busy = true};
}

std::string FirstErrorLine(std::string_view AResultText)
{
    // Text that is not JSON becomes null, which has no "error" and is no object, so its own first
    // line is returned.
    const auto json = TJson::TryParse(AResultText).value_or(nullptr);
    if (json["error"].IsString())
        return FirstLine(json["error"].AsString());
    // An answer without "error" that is written over several lines would leave only its opening brace.
    return FirstLine(json.IsObject() ? json.ToString() : std::string(AResultText));
}

// Tries the whole line with the tool first, then the part inside the server's frame, and last the
// server's own wordings. A translation counts as found when Shown differs from English.
Loc::TBilingual ShownToolError(const TToolDef& ATool, std::string_view AEnglish)
{
    if (!ATool.ShownError)
        return Wordings::Shown(AEnglish);
    const auto& frame = Wordings::AnyError;
    const auto whole = ATool.ShownError(AEnglish);
    // A wording that begins with a value, "%s is required", would take the frame's English for a part of it.
    const auto head = std::string_view(frame.English).substr(0, frame.English.find("%s"));
    // With a frame of "Error: %s" the head is "Error: ". If the tool's translation still starts
    // with it, the tool has matched the English frame as part of a value, and the inner text may
    // give a better result.
    const bool keptFrame = AEnglish.starts_with(head) && std::string_view(whole.Shown).starts_with(head);
    if (whole.Shown != whole.English && !keptFrame)
        return whole;
    // The value is translated by the tool and put into the frame's translation, so both halves end
    // up in one language.
    if (const auto inner = ReadFormatted(frame.English, AEnglish))
        if (const auto own = ATool.ShownError(inner->front()); own.Shown != own.English)
            return {Loc::Format(frame.Key, RuntimePattern(frame.English), own.Shown), std::string(AEnglish)};
    // A translation that kept the English frame is still better than none.
    return whole.Shown != whole.English ? whole : Wordings::Shown(AEnglish);
}

namespace {

std::string ShownLine(const TToolDef& ATool, std::string_view AEnglish)
{
    auto shown = ShownToolError(ATool, AEnglish).Shown;
    // Errors caught by the tool are known only to the running call; outside one the text stays as
    // it is.
    if (const auto call = TCallScope::Current())
        shown = call->CaughtErrors.Shown(std::move(shown));
    return shown;
}

/// A long answer, such as a build's with its messages, is read only as far as its line shows it.
void ShowTexts(const TToolDef& ATool, TJson& AValue, size_t& ARoom)
{
    // Room is tested before a text, not within it. With 8 left, a text of 20 is still translated
    // whole, and the texts after it stay English.
    if (ARoom == 0)
        return;
    if (AValue.IsString()) {
        AValue = TJson(ShownLine(ATool, AValue.AsString()));
        // The minimum keeps the unsigned room from wrapping around below zero. The text counted is
        // the translated one, which has just replaced the English.
        ARoom -= std::min(ARoom, AValue.AsString().size());
    } else if (AValue.IsArray()) {
        for (auto& item : AValue.EditItems())
            ShowTexts(ATool, item, ARoom);
    } else if (AValue.IsObject()) {
        AValue.EditMembers([&](std::vector<TJsonMember>& AMembers) {
            for (auto& member : AMembers) {
                // Names take up room in the shown line as well, but are not translated.
                ARoom -= std::min(ARoom, member.Name.size());
                ShowTexts(ATool, member.Value, ARoom);
            }
        });
    }
}

} // namespace

Loc::TBilingual ShownErrorLine(const TToolDef& ATool, std::string_view AResultText, size_t AShownLength)
{
    auto json = TJson::TryParse(AResultText).value_or(nullptr);
    if (!json.IsObject() || json["error"].IsString()) {
        auto english = FirstErrorLine(AResultText);
        // The braces evaluate from left to right, so ShownLine has read the English before it is
        // moved away.
        return {ShownLine(ATool, english), std::move(english)};
    }
    // Must be taken before ShowTexts, which edits json in place.
    auto english = json.ToString();
    ShowTexts(ATool, json, AShownLength);
    return {json.ToString(), std::move(english)};
}

Loc::TBilingual ShownAnswer(const TToolDef& ATool, std::string_view AResultText)
{
    auto json = TJson::TryParse(AResultText).value_or(nullptr);
    if (!json.IsObject()) {
        // Wordings are matched by line, so a text answer is split first. The translated lines are
        // joined with CrLf, while the English keeps its original line breaks.
        TStringArray lines;
        for (const auto& line : SplitLines(AResultText))
            lines.push_back(ShownLine(ATool, line));
        return {Join(lines, CrLf), std::string(AResultText)};
    }
    auto room = AResultText.size();
    ShowTexts(ATool, json, room);
    // JSON escapes line breaks within strings, so a raw one can only come from the layout. The
    // translated answer is laid out the same way.
    const bool indented = AResultText.find('\n') != AResultText.npos;
    return {indented ? json.Format() : json.ToString(), std::string(AResultText)};
}

Loc::TBilingual FirstLineOfError(std::string_view AResultText)
{
    // Asks only the server's wordings, as no tool is given here.
    return Wordings::Shown(FirstErrorLine(AResultText));
}

} // namespace Kelm::Mcp
