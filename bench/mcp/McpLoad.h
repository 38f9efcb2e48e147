// Puts load on an MCP server's tool, and measures the yardstick for it: an echo tool on the official SDK's server.
#pragma once

#include "platform/mcp/testing/McpClient.h"

namespace Kelm::Bench {

struct TToolCall
{
    std::string Name;
    Testing::TJsonArgument Arguments{};
};

struct TToolSpeed
{
    double CallsPerSecond = 0;     ///< On 8 connections.
    double MedianMicroseconds = 0; ///< On one.
};

/// What the yardstick is asked.
TToolCall EchoCall();

/// Makes the calls, spread over the connections, each with a session of its own. Throws when one fails.
void CallRepeatedly(int APort, const TToolCall& ACall, int AConnections, int ACalls);

/// Warms the server up and measures it for a few seconds. The calls come from other threads than the calling one.
TToolSpeed MeasureTool(int APort, const TToolCall& ACall);

struct TYardstick
{
    TToolSpeed Speed;
    double IdleMiB = 0;
};

/// Needs `npm ci` in tests/peers.
TYardstick MeasureSdkEcho();

} // namespace Kelm::Bench
