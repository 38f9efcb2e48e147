#include "mcp/core/dispatch/Kelm.MCP.Tools.TextArgs.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

[[noreturn]] void RefuseMissing(const TArgBase& AArg)
{
    throw EToolRefusal(fmt::format("Error: {} is required", AArg.Name()));
}

} // namespace

std::string NonEmptyArg(const TArg<std::string>& AArg)
{
    auto value = ArgString(AArg);
    if (value.empty())
        RefuseMissing(AArg);
    return value;
}

std::string NonBlankArg(const TArg<std::string>& AArg, std::string_view ARefusal)
{
    auto value = ArgString(AArg);
    if (TrimView(value).empty())
        throw EToolRefusal(std::string(ARefusal));
    return value;
}

std::string TrimmedNonBlankArg(const TArg<std::string>& AArg)
{
    auto value = Trim(ArgString(AArg));
    if (value.empty())
        RefuseMissing(AArg);
    return value;
}

} // namespace Kelm::Mcp
