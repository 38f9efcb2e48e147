/*
 * Binds an event of a component to a handler method and makes sure that a new handler has a body
 * which survives saving. SetEvent reads the arguments and runs SetEventBody on the main thread;
 * that creates or reuses the method through the designer, binds it, and reads both facts back
 * before it answers. For a handler that did not exist before, EnsureHandlerBody then edits the
 * source buffer of the form unit. A failed binding fails the call, while a body that could not be
 * prepared is told in the answer's "note".
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Events.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Buffer.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Component.h"
#include "platform/ui/core/EventTypes.h"

namespace Kelm::Mcp {
namespace {

constexpr char Description[] =
    "Assigns an event handler to a component in the form designer of the file given by the \"file\" parameter "
    "NATIVELY - without editing the DFM text. Creates the handler method stub in the form's source code "
    "(IDesigner.CreateMethod) and binds the event property to it (e.g. Button1.OnClick). eventName must be a "
    "published method (event) property such as \"OnClick\" or \"OnExit\". If handlerName is empty, the IDE naming "
    "convention is used (component name + event name without the leading \"On\", e.g. \"Button1Click\"). An existing "
    "handler of the same name is reused (created=false), so the call is idempotent. Open the form in the designer "
    "first. The result is READ BACK from the designer, not assumed: if the form class does not know the method "
    "afterwards, the call FAILS instead of reporting success. A NEW handler is created with a \"// TODO: implement\" "
    "placeholder line and, if the IDE did not write one, with a full body derived from the event signature - because "
    "an EMPTY handler is removed by the IDE when the form is saved, and the DFM binding disappears with it (a button "
    "that silently does nothing). In an inherited form the IDE writes \"inherited;\" into the new body, which counts "
    "as empty just the same; the placeholder goes below that line. Replace the placeholder with real code. The "
    "placeholder is read back too: if the body still has no content afterwards, the \"note\" says that the body could "
    "NOT be prepared - treat that as a failure and put code into the handler before saving, or the binding is lost. "
    "Returns {component, event, handler, created} plus, for a newly created handler, a \"note\" saying what was put "
    "into the body; handler is the name read back from the designer.";

// A whole line, indented and with its line break, so it can be inserted at the start of any line.
// FindHandlerBody has to count it as content, or the check at the end of EnsureHandlerBody reports
// a failure.
constexpr char Placeholder[] = "  // TODO: implement\r\n";

struct TSetEventArgs
{
    TPathArg File = FormFileArg("Full path or unit name of the form's .pas (must be open in the designer). Required - "
                                "the event is assigned on THIS form regardless of which editor is active.");
    TNameArg ComponentName = ComponentNameArg();
    TArg<std::string> EventName{
        "eventName",
        "Name of the event property to assign (e.g. \"OnClick\", \"OnExit\"). Must be a method-type (event) property.",
        Required};
    TNameArg HandlerName{
        "handlerName",
        "Desired handler method name. If empty, the IDE convention <Component><Event-without-On> is used."};
};

// "Button1" and "OnClick" give "Button1Click". A name that does not start with "On", or is no
// longer than those two letters, is appended whole, so the part after the component's name does
// not become empty.
std::string DefaultHandlerName(const std::string& AComponent, const std::string& AEvent)
{
    if (AEvent.size() > 2 && StartsWithText(AEvent, "On"))
        return AComponent + AEvent.substr(2);
    return AComponent + AEvent;
}

struct TBodyResult
{
    std::string Error;
    std::string Note;
};

// Each case of the switch either returns an error or sets three things: where to write (at), up to
// where old text is dropped (blankUntil) and what to insert. The single edit below then serves all
// cases. Error and note exclude each other in the result.
TBodyResult EnsureHandlerBody(const TRef<IOTAModule>& AModule, const std::string& AQualified,
                              const TEventSignature& ASignature)
{
    const auto editor = FindSourceEditor(AModule);
    if (!editor)
        return {"source editor of the form unit not available", {}};
    const auto text = ReadEditorUtf8(editor);
    if (text.empty())
        return {"form unit buffer is empty", {}};
    std::size_t bodyStart = 0;
    std::size_t at = 0;
    std::string insert = Placeholder;
    std::string note;
    std::size_t blankUntil = 0;
    // bodyStart and NextLineStart count from 1, the string searches and the writer from 0; that is
    // the reason for each "- 1" and "+ 1" in the cases below.
    switch (FindHandlerBody(text, AQualified, bodyStart)) {
    case hbsHasContent:
        return {"the body found for " + AQualified +
                    " contains more than the IDE's stub (empty or \"inherited;\"), so "
                    "no placeholder was added - check the handler in the source",
                {}};
    case hbsNoBeginEnd:
        return {"handler body found, but it has no \"begin\"/\"end;\" pair", {}};
    case hbsNotFound: {
        // The offset is found in the lowered copy and used on the original text, so lowering must
        // not change the number of bytes. The last "end." is taken, and the new method goes
        // directly before it.
        const auto lower = LowerCase(text);
        const auto end = lower.rfind("end.");
        if (end == lower.npos)
            return {"could not find the unit's final \"end.\" to append the handler body", {}};
        at = end;
        blankUntil = at;
        // Here the whole method is missing, so heading, begin and end are inserted around the
        // placeholder. As blankUntil equals at, nothing is deleted.
        insert = MethodHeading(ASignature, AQualified) + ";\r\nbegin\r\n" + Placeholder + "end;\r\n\r\n";
        note = "body created";
        break;
    }
    case hbsInheritedOnly: {
        // The search starts at the body, so that an "inherited" in an earlier method is not taken
        // for this one. The placeholder goes to the start of the line after it.
        const auto inherited = LowerCase(text).find("inherited", bodyStart - 1);
        at = NextLineStart(text, inherited + 1) - 1;
        blankUntil = at;
        note = "placeholder comment added below \"inherited;\"";
        break;
    }
    case hbsEmpty: {
        at = NextLineStart(text, bodyStart) - 1;
        // The placeholder takes the place of the blank lines between begin and end.
        const auto end = text.find_first_not_of(" \t\r\n", at);
        // Finds the start of the line that holds "end", which keeps its indentation. With "begin"
        // at offset 100 followed by two blank CRLF lines, at is 107, "end" stands at 111 and the
        // last line break at 110, so 107 to 110 are deleted. Without blank lines the last break is
        // at 106, before at, and nothing is deleted.
        const auto endLine = end == text.npos ? at : text.find_last_of("\r\n", end);
        blankUntil = endLine == text.npos || endLine < at ? at : endLine + 1;
        note = "placeholder comment added";
        break;
    }
    }
    {
        // The writer moves forward through the buffer, so the order is copy, delete, insert. The
        // block ends its life before the buffer is read again, as an edit writer's changes count
        // as complete once it is released.
        const auto writer = editor->CreateUndoableWriter();
        writer->CopyTo(at);
        writer->DeleteTo(blankUntil);
        writer->Insert(insert);
    }
    // Judged by the same function that found the stub, on freshly read text, so a lost or
    // misplaced insert is reported and not taken for a success.
    if (FindHandlerBody(ReadEditorUtf8(editor), AQualified, bodyStart) != hbsHasContent)
        return {"the handler body was written but reads back without content", {}};
    return {{}, note};
}

TMcpToolResult SetEventBody(const std::string& AFile, const std::string& AComponent, const std::string& AEvent,
                            const std::string& AWanted)
{
    auto target = FindEventTarget(AFile, AComponent, AEvent, false);
    const auto& component = *target.Component;
    const auto handler = AWanted.empty() ? DefaultHandlerName(component.Name(), AEvent) : AWanted;
    // The signature is needed to create the method, so an unknown event type is refused here,
    // while the form is still unchanged.
    const auto* signature = FindEventSignature(target.Property->Type.Name);
    if (!signature)
        throw EToolRefusal(Format(DesignerErrors::UnknownEventType.English, target.Property->Type.Name, AEvent));
    // Has to be asked before CreateMethod; afterwards the method exists in either case, and
    // "created" could no longer be told.
    const bool existedBefore = target.Designer->MethodExists(handler);
    const auto method = target.Designer->CreateMethod(handler, *signature);
    SetMethodProp(*target.Component, target.Property->Name, method);
    MarkFormChanged(*target.Editor);
    // The handler is a method of the form's class, not of the component's, so the root's class
    // name qualifies it in the source. The component's own class steps in when the designer has no
    // root.
    const auto* root = target.Designer->GetRoot();
    const auto formClass = (root ? root : target.Component)->ClassName();
    if (!target.Designer->MethodExists(handler))
        throw EToolRefusal(Format(DesignerErrors::NoHandlerStub.English, handler, formClass, handler));
    // The property is read again because the method may exist while the event points elsewhere.
    // The answer then carries the name as read, not as requested.
    const auto bound = GetMethodProp(*target.Component, target.Property->Name);
    if (!SameText(bound, handler))
        throw EToolRefusal(Format(DesignerErrors::BoundElsewhere.English, component.Name(), AEvent, bound, handler));
    auto answer = TJson::Object({{"success", true},
                                 {"component", component.Name()},
                                 {"event", AEvent},
                                 {"handler", bound},
                                 {"created", !existedBefore}});
    if (!existedBefore) {
        // A reused handler is not touched, since its body belongs to the user. If preparing the
        // new body fails, the binding stands, and the note asks for code before the form is saved.
        const auto body = EnsureHandlerBody(target.Editor->GetModule(), formClass + "." + handler, *signature);
        answer.Add("note", !body.Error.empty()
                               ? "The handler body could not be prepared (" + body.Error +
                                     "). An EMPTY handler is removed again when the form is saved - and the binding "
                                     "goes with it. Put code into " +
                                     handler + " before saving."
                               : "New handler " + handler + " was created with a \"// TODO: implement\" placeholder (" +
                                     body.Note +
                                     ") - replace it with real code. The placeholder is not cosmetic: an empty "
                                     "handler is removed by the IDE on save, taking this binding with it.");
    }
    return JsonResult(answer);
}

TMcpToolResult SetEvent(const TSetEventArgs& AArgs)
{
    const TIdeLock lock;
    const auto component = DesignerNameArg(AArgs.ComponentName);
    const auto event = TrimmedNonBlankArg(AArgs.EventName);
    // A handler name of blanks trims to nothing and so picks the default name, as if it had been
    // omitted; a blank event name is not accepted.
    const auto handler = Trim(ArgString(AArgs.HandlerName));
    const auto file = DesignerNameArg(AArgs.File);
    return AnswerOnMainThread([&] { return SetEventBody(file, component, event, handler); });
}

} // namespace

void RegisterSetEventTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DesignerErrorText);
    ARegistry.Add({.Name = "designer_set_event",
                   .Description = Description,
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  SetEvent, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
