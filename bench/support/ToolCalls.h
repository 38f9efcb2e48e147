// Tool calls of the benchmarks. A refused call ends the run, since a time measured on refusals says nothing. One
// thread at a time.
#pragma once

#include "platform/mcp/testing/McpClient.h"

namespace Kelm::Bench {

/// The answer's text. Throws, with the tool's name and the start of the answer, when the tool refuses.
std::string Succeed(Testing::TMcpClient& AClient, std::string_view ATool,
                    const Testing::TJsonArgument& AArguments = {});

} // namespace Kelm::Bench
