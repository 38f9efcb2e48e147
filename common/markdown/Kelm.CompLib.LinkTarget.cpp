#include "common/markdown/Kelm.CompLib.LinkTarget.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm {
namespace {

bool IsSchemeCharacter(char ACharacter)
{
    return IsAsciiAlnum(ACharacter) || ACharacter == '+' || ACharacter == '-' || ACharacter == '.';
}

bool IsPathStep(const std::string& AName)
{
    return AName == "." || AName == ".." || IsPlainFileName(AName);
}

} // namespace

std::string CleanLinkTarget(std::string_view ATarget)
{
    auto target = Trim(ATarget);
    std::erase_if(target, [](char character) { return character == '\r' || character == '\n' || character == '\t'; });
    return target;
}

std::string LinkTargetScheme(std::string_view ATarget)
{
    const auto target = CleanLinkTarget(ATarget);
    const auto colon = target.find(':');
    if (colon == target.npos || colon < 2)
        return {};
    const auto scheme = target.substr(0, colon);
    return IsAsciiLetter(scheme.front()) && std::ranges::all_of(scheme, IsSchemeCharacter) ? LowerCase(scheme) : "";
}

bool IsLinkSchemeAllowed(std::string_view ATarget, std::string_view AAllowedSchemes)
{
    return IndexOfText(SplitTrimmed(AAllowedSchemes, ",; \t"), LinkTargetScheme(ATarget)).has_value();
}

std::optional<std::string> TryResolveLocalTarget(std::string_view ATarget, std::string_view ABaseFolder)
{
    const auto target = CleanLinkTarget(ATarget);
    const auto base = ExpandFileName(TrimView(ABaseFolder));
    if (target.empty() || base.empty() || IsAbsolutePath(target) || !std::ranges::all_of(SplitPath(target), IsPathStep))
        return std::nullopt;
    // The spelling is settled first, so that the path which is checked is the one that will be opened.
    auto path = ExpandFileNameCase(target, base);
    return IsRealPathInside(path, base) ? std::optional(std::move(path)) : std::nullopt;
}

} // namespace Kelm
