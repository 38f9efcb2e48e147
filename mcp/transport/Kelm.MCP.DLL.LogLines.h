// The lines that the transport logs. It writes them in English, which mcp.log keeps; they reach the plug-in through
// the contract's log sinks as plain text, and the plug-in shows them in the windows' language by reading their values
// back out of them.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Mcp::TransportLines {

// A wording pairs a key with its English pattern. Format fills each %s in the order of the
// arguments, numbers included, so a change to the placeholders must be matched where the line is
// logged.
inline constexpr Loc::TWording Initialized{"Transport.Initialized", "Kelm_McpTransport.dll initialized (contract v%s)"};
// The transport's own version comes first, the plug-in's second.
inline constexpr Loc::TWording ContractMismatch{"Transport.ContractMismatch",
                                                "Contract version mismatch: host=%s caller=%s - DLL unusable"};
// The single value is port and endpoint in one piece, such as "8080/mcp".
inline constexpr Loc::TWording Started{"Transport.Started", "Server started on port %s"};
inline constexpr Loc::TWording RegisteredTool{"Transport.RegisteredTool", "Registered tool: %s"};
// The value is the resource's name, whereas the line for a removed resource carries its URI. The
// two cannot be matched by value.
inline constexpr Loc::TWording RegisteredResource{"Transport.RegisteredResource", "Registered resource: %s"};
inline constexpr Loc::TWording RemovedResource{"Transport.RemovedResource", "Removed resource: %s"};
inline constexpr Loc::TWording DeclaredExtension{"Transport.DeclaredExtension", "Declared extension: %s"};
inline constexpr Loc::TWording RegisteredMethod{"Transport.RegisteredMethod", "Registered method: %s"};
// This line and the next two have no placeholder, so they are logged as they stand, without
// Format.
inline constexpr Loc::TWording ExtensionWithoutId{"Transport.ExtensionWithoutId",
                                                  "Extension without an identifier ignored"};
inline constexpr Loc::TWording MethodWithoutName{"Transport.MethodWithoutName",
                                                 "Method without a name or implementation ignored"};
// The quoted word repeats UnknownVersion from the host's code; change both together. The raw
// string is there for the quotes.
inline constexpr Loc::TWording NoServerVersion{
    "Transport.NoServerVersion", R"(Server version not set by the plugin; serverInfo.version reads "unknown")"};
// The identifier comes first, then the reason, as in "Extension x not declared: the configuration
// is no JSON object".
inline constexpr Loc::TWording ExtensionNotDeclared{"Transport.ExtensionNotDeclared", "Extension %s not declared: %s"};
inline constexpr Loc::TWording MethodNotRegistered{"Transport.MethodNotRegistered", "Method %s not registered: %s"};
inline constexpr Loc::TWording StartFailed{"Transport.StartFailed", "Start failed: %s"};
inline constexpr Loc::TWording StopFailed{"Transport.StopFailed", "Stop failed: %s"};
inline constexpr Loc::TWording BroadcastFailed{"Transport.BroadcastFailed", "Broadcast failed: %s"};
// Stands for what fails beyond the stop itself, which has a line of its own.
inline constexpr Loc::TWording ShutdownFailed{"Transport.ShutdownFailed", "McpShutdown: %s"};
inline constexpr Loc::TWording ConnectionEnded{"Transport.ConnectionEnded", "Client connection ended: %s"};
inline constexpr Loc::TWording ServerError{"Transport.Error", "Error: %s"};
inline constexpr Loc::TWording ToolNotJson{"Transport.ToolNotJson", "Tool %s returned an unparsable JSON payload"};
inline constexpr Loc::TWording ToolFailed{"Transport.ToolFailed", "Tool %s failed: %s"};
// Carries the URI but no error text, because the handler catches exceptions of any type.
inline constexpr Loc::TWording ResourceRaised{"Transport.ResourceRaised",
                                              "Resource %s: the loader raised an exception (contract violation)"};
// Also sent to the client as the message of the internal error, so a new wording shows there too.
inline constexpr Loc::TWording MethodNotJson{"Transport.MethodNotJson", "Method %s returned no JSON object"};
inline constexpr Loc::TWording MethodRaised{"Transport.MethodRaised",
                                            "Method %s: the handler raised an exception (contract violation)"};
inline constexpr Loc::TWording ProbeFailed{"Transport.ProbeFailed", "client probe failed: %s"};
// Written only when an unparsable message contains the text "clientInfo"; the value is the parse
// error.
inline constexpr Loc::TWording NameUnreadable{"Transport.NameUnreadable", "client name not readable: %s"};
// A tools/list request without session, parameters or metadata gives "client probe [stateless]
// first message: method=tools/list protocol=- client=- extensions=none meta=none".
inline constexpr Loc::TWording FirstMessage{
    "Transport.FirstMessage", "client probe [%s] first message: method=%s protocol=%s client=%s extensions=%s meta=%s"};
// For progressToken and task the line says "present" or "absent", not their values.
inline constexpr Loc::TWording FirstCall{"Transport.FirstCall",
                                         "client probe [%s] tools/call: tool=%s progressToken=%s task=%s meta=%s"};

// Holds every wording above. A new one must be entered here as well, or code that walks this array
// will miss it. The array copies its elements, so it has to follow their definitions.
inline constexpr Loc::TWording All[] = {Initialized,         ContractMismatch,  Started,           RegisteredTool,
                                        RegisteredResource,  RemovedResource,   DeclaredExtension, RegisteredMethod,
                                        ExtensionWithoutId,  MethodWithoutName, NoServerVersion,   ExtensionNotDeclared,
                                        MethodNotRegistered, StartFailed,       StopFailed,        BroadcastFailed,
                                        ShutdownFailed,      ConnectionEnded,   ServerError,       ToolNotJson,
                                        ToolFailed,          ResourceRaised,    MethodNotJson,     MethodRaised,
                                        ProbeFailed,         NameUnreadable,    FirstMessage,      FirstCall};

} // namespace Kelm::Mcp::TransportLines
