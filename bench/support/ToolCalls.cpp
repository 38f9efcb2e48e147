/*
 * Makes one tool call and turns a refusal into an exception, quoting at most 300 characters so
 * that a long answer stays readable.
 */
#include "bench/support/ToolCalls.h"

#include <fmt/format.h>

namespace Kelm::Bench {

std::string Succeed(Testing::TMcpClient& AClient, std::string_view ATool, const Testing::TJsonArgument& AArguments)
{
    auto reply = AClient.CallTool(ATool, AArguments);
    if (reply.IsError)
        throw Exception(fmt::format("{} failed: {}", ATool, reply.Text.substr(0, 300)));
    return std::move(reply.Text);
}

} // namespace Kelm::Bench
