/*
 * Reads a tool's text arguments and checks names, paths and short texts. The problem functions
 * return an empty string or a sentence without its full stop, so that a caller can quote it in a
 * list, while the argument readers and RefuseNameProblem throw EToolRefusal. Lengths are counted
 * in UTF-16 units, although the texts are held as bytes.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tools.TextArgs.h"

#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"

#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelm::Mcp {

namespace {

[[noreturn]] void RefuseMissing(const TArgBase& AArg)
{
    throw EToolRefusal(RefusalWordings::English(RefusalWordings::RequiredParam, AArg.Name()));
}

/// A refusal's sentence without its full stop, as a list of problems quotes it.
template <typename... TArguments>
std::string Clause(TPatternFor<TArguments...> AWording, const TArguments&... AArguments)
{
    // The wording must end in a one-byte full stop, because pop_back drops the last byte whatever
    // it is.
    auto text = RefusalWordings::English(AWording, AArguments...);
    text.pop_back();
    return text;
}

bool IsBlank(char AChar)
{
    return AChar == ' ' || AChar == '\t' || AChar == '\r' || AChar == '\n';
}

/// Empty, or the problem of the first character that no name may hold.
std::string CharacterProblem(std::string_view AWhat, std::string_view AText)
{
    for (size_t offset = 0; offset < AText.size();) {
        // NextCodePoint moves offset past the character that it decodes; the loop has no step of
        // its own.
        const auto code = NextCodePoint(AText, offset);
        // Tabs and line breaks lie below the space too, so they are refused as well.
        if (code < U' ' || (code >= U'\x7f' && code <= U'\x9f'))
            return Clause(RefusalWordings::ControlCharacter, AWhat);
        if (code == ReplacementCharacter)
            return Clause(RefusalWordings::LoneSurrogate, AWhat);
    }
    return "";
}

bool IsPathSeparator(char AChar)
{
    return AChar == '/' || AChar == '\\';
}

} // namespace

std::string NameProblem(std::string_view AWhat, std::string_view AName)
{
    if (auto problem = TextLengthProblem(AWhat, AName, LongestName); !problem.empty())
        return problem;
    return CharacterProblem(AWhat, AName);
}

std::string PathProblem(std::string_view AWhat, std::string_view APath)
{
    if (auto problem = CharacterProblem(AWhat, APath); !problem.empty())
        return problem;
    // For "src/a.pas" the first round takes "src" and removes four characters, the second takes
    // "a.pas" and removes five, not six: min keeps remove_prefix within the text. Leading or
    // doubled separators give empty names, which pass. Only single names are limited, not the
    // whole path.
    for (auto rest = APath; !rest.empty();) {
        const auto name = rest.substr(0, std::ranges::find_if(rest, IsPathSeparator) - rest.begin());
        if (const auto length = Utf16Length(name); length > LongestName)
            return Clause(RefusalWordings::NameTooLong, AWhat, std::to_string(length), std::to_string(LongestName));
        rest.remove_prefix(std::min(name.size() + 1, rest.size()));
    }
    return "";
}

std::string TextLengthProblem(std::string_view AWhat, std::string_view AText, std::size_t ALimit)
{
    // Most texts are far below the limit in bytes already; only those near it are counted.
    if (AText.size() <= ALimit || Utf16Length(AText) <= ALimit)
        return "";
    // A text of 150 two-byte letters has 300 bytes but 150 units, so it passes a limit of 255 and
    // does not get here.
    return Clause(RefusalWordings::TooLong, AWhat, std::to_string(Utf16Length(AText)), std::to_string(ALimit));
}

std::string VersionInfoProblem(std::string_view AWhat, std::string_view AKey, std::string_view AValue)
{
    // The key is checked first because it becomes part of the label under which a long value is
    // reported.
    if (auto problem = NameProblem(fmt::format("A {} key", AWhat), AKey); !problem.empty())
        return problem;
    return TextLengthProblem(fmt::format("{}.{}", AWhat, AKey), AValue);
}

std::string NameArg(const TNameArg& AArg)
{
    auto name = ArgString(AArg);
    // "  Foo " gives start 2 and end 5, so three characters are kept. In a blank name start is the
    // length and end is 0, hence the comparison before the subtraction.
    const auto start = std::ranges::find_if_not(name, IsBlank) - name.begin();
    const auto end = std::find_if_not(name.rbegin(), name.rend(), IsBlank).base() - name.begin();
    return start < end ? name.substr(start, end - start) : "";
}

void RefuseNameProblem(std::string_view AWhat, std::string_view AName)
{
    if (auto problem = NameProblem(AWhat, AName); !problem.empty())
        throw EToolRefusal("Error: " + problem + ".");
}

std::string RequiredNameArg(const TNameArg& AArg)
{
    auto name = NameArg(AArg);
    if (name.empty())
        RefuseMissing(AArg);
    return name;
}

std::string NonEmptyArg(const TArg<std::string>& AArg)
{
    auto value = ArgString(AArg);
    // Blanks alone pass here, unlike in NonBlankArg.
    if (value.empty())
        RefuseMissing(AArg);
    return value;
}

std::string NonBlankArg(const TArg<std::string>& AArg, std::string_view ARefusal)
{
    auto value = ArgString(AArg);
    // Only the test trims; the value goes back with its blanks.
    if (TrimView(value).empty())
        throw EToolRefusal(std::string(ARefusal));
    return value;
}

std::string NonBlankArg(const TArg<std::string>& AArg)
{
    auto value = ArgString(AArg);
    if (TrimView(value).empty())
        RefuseMissing(AArg);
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
