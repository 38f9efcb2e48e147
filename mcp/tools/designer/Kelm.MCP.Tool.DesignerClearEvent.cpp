/*
 * Unbinds one event of a form-designer component and reports which handler it had. ClearEvent,
 * registered at the end, takes the IDE lock, normalises the arguments and gives AnswerOnMainThread
 * a call to ClearEventBody. The body reads the binding, replaces it only if there was one, and
 * reads it once more before building the JSON answer, so success rests on the designer's state and
 * not on the write having returned.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Events.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Component.h"
#include "platform/ui/core/EventTypes.h"

namespace Kelm::Mcp {
namespace {

// The text promises callers behaviour that ClearEventBody has to keep: cleared=false for an
// unbound event, the read-back, and previousHandler only after a removal. Change both together.
constexpr char Description[] =
    "Removes the event binding of a component in the form designer of the file given by the \"file\" parameter, the "
    "way the Object Inspector does when the event field is emptied: the DFM loses its \"OnXxx = Handler\" line. The "
    "counterpart of designer_set_event. The handler METHOD is not touched - it stays in the source, because only the "
    "caller knows whether its body is still needed. When a handler goes away for good, the order matters: clear every "
    "binding first, then remove the published method. The other way round the DFM points at a method that no longer "
    "exists, and the IDE blocks saving with a dialog. An event that is not bound is reported with cleared=false, so "
    "the call is idempotent. The result is READ BACK from the designer: the call fails if the event is still bound "
    "afterwards. Returns {component, event, cleared} plus previousHandler when a binding was removed.";

struct TClearEventArgs
{
    TPathArg File = FormFileArg("Full path or unit name of the form's .pas (must be open in the designer). Required - "
                                "the binding is removed on THIS form regardless of which editor is active.");
    TNameArg ComponentName = ComponentNameArg();
    TArg<std::string> EventName{"eventName",
                                "Name of the event property to clear (e.g. \"OnClick\", \"OnInfoTip\"). Must be a "
                                "method-type (event) property.",
                                Required};
};

TMcpToolResult ClearEventBody(const std::string& AFile, const std::string& AComponent, const std::string& AEvent)
{
    auto target = FindEventTarget(AFile, AComponent, AEvent, true);
    // A reference into target, so target has to stay alive for the whole body. Using the resolved
    // property's name means the answer shows that name and not the caller's text.
    const auto& event = target.Property->Name;
    const auto previous = GetMethodProp(*target.Component, event);
    // An unbound event skips both the write and the change mark, so repeating the call does not
    // mark the form as modified again.
    const bool wasBound = !previous.empty();
    if (wasBound) {
        // The empty method name is what makes this an unbinding: the property receives the method
        // value the designer returns for no name.
        SetMethodProp(*target.Component, event, target.Designer->CreateMethod("", {}));
        MarkFormChanged(*target.Editor);
    }
    if (const auto still = GetMethodProp(*target.Component, event); !still.empty())
        throw EToolRefusal(Format(DesignerErrors::StillBound.English, target.Component->Name(), event, still));
    // Clearing OnClick bound to Button1Click gives cleared=true and previousHandler=Button1Click;
    // a second call still succeeds, with cleared=false and neither previousHandler nor note.
    auto answer = TJson::Object(
        {{"success", true}, {"component", target.Component->Name()}, {"event", event}, {"cleared", wasBound}});
    if (wasBound) {
        answer.Add("previousHandler", previous);
        answer.Add("note", "The handler method " + previous +
                               " was left in the source. Remove it only if no other event uses it; an empty handler "
                               "that no event uses is removed by the IDE when the form is saved.");
    }
    return JsonResult(answer);
}

TMcpToolResult ClearEvent(const TClearEventArgs& AArgs)
{
    const TIdeLock lock;
    const auto component = DesignerNameArg(AArgs.ComponentName);
    const auto event = TrimmedNonBlankArg(AArgs.EventName);
    const auto file = DesignerNameArg(AArgs.File);
    return AnswerOnMainThread([&] { return ClearEventBody(file, component, event); });
}

} // namespace

void RegisterClearEventTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DesignerErrorText);
    // Idempotent holds because a second run finds nothing bound and changes nothing.
    ARegistry.Add({.Name = "designer_clear_event",
                   .Description = Description,
                   .Annotations = {.Destructive = true, .Idempotent = true},
                   .ReturnType = mrtJson},
                  ClearEvent, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
