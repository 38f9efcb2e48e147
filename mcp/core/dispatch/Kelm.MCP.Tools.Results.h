// The forms in which tools answer and fail. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/transport/Kelm.MCP.HostContract.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/Json.h"

#include <exception>

namespace Kelm::Mcp {

/// Compact JSON.
TMcpToolResult JsonResult(const TJson& AAnswer, bool AIsError = false);
/// The same, handing the answer itself to the transport as well, so that a large answer is not parsed again there.
TMcpToolResult JsonResult(TJson&& AAnswer, bool AIsError = false);

// Each of these appends `KnownIdeIssueHint` to the message.

/// {"error": AMessage}
TMcpToolResult JsonErrorResult(std::string_view AMessage);
/// The same, followed by the members of AExtra.
TMcpToolResult JsonErrorResultWith(std::string_view AMessage, const TJson& AExtra);
/// The message, after "Error: " unless it starts so.
TMcpToolResult TextErrorResult(std::string_view AMessage);
/// Whichever of the two forms the current tool answers in.
TMcpToolResult ErrorResult(std::string_view AMessage);

/// "Error: " and the message of an error that a tool caught to answer with it; the German form that the error carries
/// is kept for the call's line in the Kelm tab.
std::string CaughtErrorText(const std::exception& AError);
/// Keeps only the German form, for a tool that words the message itself.
void NoteCaughtError(const std::exception& AError);
/// The same for a message that came as text in both languages, such as the IDE's reason for a result.
void NoteCaughtError(Loc::TBilingual AMessage);

/// {"x", "y", "w", "h"}: how answers give a rectangle.
TJson RectJson(const TRect& ARect);

/// Advice for two misbehaviours of the IDE that agents misread; empty for every other message.
std::string KnownIdeIssueHint(std::string_view AMessage);

/// The reply of another plug-in's service as a result: an error if it has an "error" member or is no JSON object.
TMcpToolResult ServiceJsonResult(std::string_view AServiceName, std::string AJson);

/// Ends a call from any depth, also from its main-thread work, with exactly this answer. Any other exception ends
/// it with "Error: " and its message.
class EToolRefusal : public Exception
{
public:
    /// The answer is `ErrorResult(AMessage)`; `what()` is the message itself.
    explicit EToolRefusal(const std::string& AMessage);
    explicit EToolRefusal(const char* AMessage) : EToolRefusal(std::string(AMessage)) {}
    explicit EToolRefusal(TMcpToolResult AResult);

    const TMcpToolResult& Result() const { return FResult; }

private:
    TMcpToolResult FResult;
};

} // namespace Kelm::Mcp
