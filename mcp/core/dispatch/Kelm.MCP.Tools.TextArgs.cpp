#include "mcp/core/dispatch/Kelm.MCP.Tools.TextArgs.h"

#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"

#include "platform/runtime/Unicode.h"

#include <algorithm>

namespace Kelm::Mcp {

namespace {

[[noreturn]] void RefuseMissing(const TArgBase& AArg)
{
    throw EToolRefusal(RefusalWordings::English(RefusalWordings::RequiredParam, AArg.Name()));
}

/// A refusal's sentence without its full stop, as a list of problems quotes it.
template <typename... TArguments>
std::string Clause(const Loc::TWording& AWording, const TArguments&... AArguments)
{
    auto text = RefusalWordings::English(AWording, AArguments...);
    text.pop_back();
    return text;
}

bool IsBlank(char AChar)
{
    return AChar == ' ' || AChar == '\t' || AChar == '\r' || AChar == '\n';
}

} // namespace

std::string NameProblem(std::string_view AWhat, std::string_view AName)
{
    if (auto problem = TextLengthProblem(AWhat, AName, LongestName); !problem.empty())
        return problem;
    if (std::ranges::any_of(AName, [](unsigned char AChar) { return AChar < ' '; }))
        return Clause(RefusalWordings::ControlCharacter, AWhat);
    return "";
}

std::string TextLengthProblem(std::string_view AWhat, std::string_view AText, std::size_t ALimit)
{
    // Most texts are far below the limit in bytes already; only those near it are counted.
    if (AText.size() <= ALimit || Utf16Length(AText) <= ALimit)
        return "";
    return Clause(RefusalWordings::TooLong, AWhat, std::to_string(Utf16Length(AText)), std::to_string(ALimit));
}

std::string NameArg(const TArg<std::string>& AArg)
{
    auto name = ArgString(AArg);
    const auto start = std::ranges::find_if_not(name, IsBlank) - name.begin();
    const auto end = std::find_if_not(name.rbegin(), name.rend(), IsBlank).base() - name.begin();
    name = start < end ? name.substr(start, end - start) : "";
    if (auto problem = NameProblem(AArg.Name(), name); !problem.empty())
        throw EToolRefusal("Error: " + problem + ".");
    return name;
}

std::string RequiredNameArg(const TArg<std::string>& AArg)
{
    auto name = NameArg(AArg);
    if (name.empty())
        RefuseMissing(AArg);
    return name;
}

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
