// What crosses between the MCP plug-in and Kelm_McpTransport: records, callables, error codes and the exports.
// Both modules compile this header; any change to a layout or an enumerator's order, here or in
// platform/mcp/Records.h, needs a new contract version.
//
// The exports are called on the IDE main thread; McpSessionProtocol, McpIsRunning and McpActiveCalls on any thread.
// The callables run on the transport's worker threads, several at once.
#pragma once

#include "platform/mcp/Records.h"
#include "platform/runtime/Json.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kelm::Mcp {

constexpr std::int32_t McpContractVersion = 14;

constexpr std::int32_t McpErrorResourceNotFound = -32002;
constexpr std::int32_t McpErrorResourceUnreadable = -32004;
constexpr std::int32_t McpErrorMethodNotFound = -32601;
constexpr std::int32_t McpErrorInvalidParams = -32602;
constexpr std::int32_t McpErrorInternal = -32603;

// From protocol 2026-07-28 on, a missing resource is reported as invalid parameters.
constexpr std::int32_t ResourceErrorCode(std::int32_t ACode, bool ANewestProtocol)
{
    return ACode == McpErrorResourceNotFound && ANewestProtocol ? McpErrorInvalidParams : ACode;
}

enum TMcpResourceKind { mrkText, mrkBlob };

struct TMcpToolResult
{
    std::string Text;
    bool IsError = false;
    /// A JSON tool's answer as it was built, when Text is its compact form; the transport then need not parse Text.
    std::optional<TJson> Json{};

    TMcpToolResult() = default;
    TMcpToolResult(std::string AText, bool AIsError = false) : Text(std::move(AText)), IsError(AIsError) {}
    TMcpToolResult(const char* AText) : Text(AText) {}
};

struct TMcpResourceResult
{
    std::string Data; // The text, the Base64 of a blob, or the message when ErrorCode is not 0.
    TMcpResourceKind Kind = mrkText;
    std::int32_t ErrorCode = 0;

    TMcpResourceResult() = default;
    TMcpResourceResult(std::string AData, TMcpResourceKind AKind = mrkText) : Data(std::move(AData)), Kind(AKind) {}
    TMcpResourceResult(const char* AText) : Data(AText) {}

    static TMcpResourceResult FromError(std::int32_t ACode, std::string AMessage)
    {
        TMcpResourceResult result(std::move(AMessage));
        result.ErrorCode = ACode;
        return result;
    }
};

struct TMcpMethodResult
{
    std::string Data; // The text of a JSON object, or the message when ErrorCode is not 0.
    std::int32_t ErrorCode = 0;

    static TMcpMethodResult FromJson(std::string AJson) { return {std::move(AJson), 0}; }
    static TMcpMethodResult FromError(std::int32_t ACode, std::string AMessage) { return {std::move(AMessage), ACode}; }
};

// Argument and parameter texts are "{}" when the request has none; the session id and client name may be empty.
using TMcpToolCall = std::function<TMcpToolResult(const std::string& AArgsJson, const std::string& ASessionId,
                                                  const std::string& AClientName)>;
using TMcpResourceFunc = std::function<TMcpResourceResult(const std::string& AUri)>;
using TMcpMethodFunc = std::function<TMcpMethodResult(const std::string& AParamsJson, const std::string& ASessionId)>;
using TMcpLogMsgProc = std::function<void(const std::string& AMsg)>;

// The records of Records.h with the plug-in's callables; the transport passes them on to its server as they stand.
// The callable directly follows the record, as it followed the record's last member in earlier builds.
struct TMcpToolDef : TMcpToolInfo
{
    TMcpToolCall Func{};
};
static_assert(sizeof(TMcpToolDef) == sizeof(TMcpToolInfo) + sizeof(TMcpToolCall));

struct TMcpResourceDef : TMcpResourceInfo
{
    TMcpResourceFunc Loader{};
};
static_assert(sizeof(TMcpResourceDef) == sizeof(TMcpResourceInfo) + sizeof(TMcpResourceFunc));

// Lines of a level whose sink is empty are dropped.
struct TMcpLogSinks
{
    TMcpLogMsgProc Debug{};
    TMcpLogMsgProc Info{};
    TMcpLogMsgProc Warning{};
    TMcpLogMsgProc Error{};
};

// The type of each export, named after it.
using TMcpInit = bool(const TMcpLogSinks& ALog, std::int32_t AContractVersion);
using TMcpAddTool = void(const TMcpToolDef& ADef);
using TMcpAddResource = void(const TMcpResourceDef& ADef);
using TMcpRemoveResource = bool(const std::string& AUri);
using TMcpStartServer = bool(std::int32_t APort, const std::string& AEndpoint);
using TMcpStopServer = void();
using TMcpIsRunning = bool();
using TMcpBroadcast = void(const std::string& AMethod, const std::string& AParamsJson);
using TMcpClear = void();
using TMcpSetServerVersion = void(const std::string& AVersion);
using TMcpRegisterExtension = void(const std::string& AId, const std::string& AConfigJson);
using TMcpAddMethod = void(const std::string& AMethod, const TMcpMethodFunc& AFunc);

// The exports from here on are optional for the caller.
using TMcpSetInstructions = void(const std::string& AInstructions);
using TMcpShutdown = void();
using TMcpSessionProtocol = std::string(const std::string& ASessionId);
// Running tool and method calls; resource reads are not counted.
using TMcpActiveCalls = std::int32_t();
// True once McpShutdown has run, every request of any kind has ended and all callables and sinks are destroyed.
// The transport keeps itself mapped until then; a caller waits for this before its own code or data goes away.
using TMcpCanUnload = bool();

} // namespace Kelm::Mcp
