#include "sbom/engine/detection/paths/Tools.PathResolver.h"

#include "platform/ide/ProjectOptions.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/paths/IdeSettings.h"
#include "sbom/engine/environment/Tools.global.IdePaths.h"
#include "sbom/engine/log/SbomLog.h"

#include <array>

namespace Kelm::Sbom {
namespace {

constexpr int MaxPasses = 50;
// A macro that names itself twice doubles the text at every pass, so the number of passes alone is no limit.
constexpr size_t MaxGrowth = 1 << 20;

struct TBuiltInMacro
{
    std::string_view Name;
    std::string Value;
    std::string_view Remnant; ///< What lenient expansion leaves when there is no value.
};

std::array<TBuiltInMacro, 8> BuiltInMacros(const TMacroContext& AContext)
{
    const auto root = GetBDSRoot();
    return {{{"Platform", AContext.Platform},
             {"Config", AContext.Config},
             {"ProjectDir", IncludeTrailingPathDelimiter(AContext.ProjectDir), "/"},
             {"BDS", root},
             {"BDSLIB", GetBDSLib()},
             {"BDSCOMMONDIR", GetBDSCommonDir()},
             {"BDSBIN", root.empty() ? root : root + "/bin", "/bin"},
             {"BDSINCLUDE", GetBDSInclude()}}};
}

std::optional<std::string> FirstMacroName(std::string_view AText)
{
    for (auto start = AText.find("$("); start != std::string_view::npos; start = AText.find("$(", start + 2)) {
        const auto end = AText.find(')', start);
        if (end == std::string_view::npos)
            break;
        if (end > start + 2)
            return std::string(AText.substr(start + 2, end - start - 2));
    }
    return std::nullopt;
}

std::string GetMacroValue(std::string_view AName, const TMacroContext& AContext)
{
    for (const auto& macro : BuiltInMacros(AContext))
        if (SameText(macro.Name, AName))
            return macro.Value;
    return GetEnvironmentMacro(AName);
}

/// False, with the text unchanged, when there is no value or the text would outgrow AMaxSize.
bool Substitute(std::string& AText, std::string_view AReference, std::string_view AValue, size_t AMaxSize)
{
    size_t count = 0;
    for (auto at = FindText(AText, AReference); at != std::string::npos;
         at = FindText(AText, AReference, at + AReference.size()))
        ++count;
    if (AValue.empty() || AText.size() - count * AReference.size() + count * AValue.size() > AMaxSize)
        return false;
    AText = ReplaceAllText(AText, AReference, AValue);
    return true;
}

std::string TidyList(std::string_view AText)
{
    const auto list = ReplaceAll(AText, ";;", ";");
    const auto first = list.find_first_not_of("; ");
    return first == std::string::npos ? std::string() : list.substr(first, list.find_last_not_of("; ") - first + 1);
}

} // namespace

std::string TPathResolver::ExpandMacros(std::string_view AValue, const TMacroContext& AContext)
{
    std::string text(AValue);
    for (const auto& macro : BuiltInMacros(AContext))
        text = ReplaceAllText(text, PropertyReference(macro.Name), macro.Value.empty() ? macro.Remnant : macro.Value);
    for (const auto& [name, value] : AContext.ProjectMacros)
        text = ReplaceAllText(text, PropertyReference(name), value);

    const auto maxSize = text.size() + MaxGrowth;
    for (int pass = 0; pass < MaxPasses; ++pass) {
        const auto name = FirstMacroName(text);
        if (!name)
            break;
        // The user's macros may be written in terms of the built-in ones, such as "$(BDSCOMMONDIR)\Libs".
        const auto reference = PropertyReference(*name);
        if (!Substitute(text, reference, GetMacroValue(*name, AContext), maxSize)) {
            LOG.Log("PathResolver: Unresolved macro: " + reference, llWarning);
            text = ReplaceAllText(text, reference, "");
        }
    }
    return TidyList(text);
}

TMacroExpansion TPathResolver::TryExpandMacros(std::string_view AValue, const TMacroContext& AContext)
{
    std::string text(AValue);
    for (int pass = 0; pass < MaxPasses; ++pass) {
        const auto name = FirstMacroName(text);
        if (!name)
            return {.Text = text};
        const auto reference = PropertyReference(*name);
        if (!Substitute(text, reference, GetMacroValue(*name, AContext), AValue.size() + MaxGrowth))
            return {.Missing = reference};
    }
    return {.Missing = text};
}

} // namespace Kelm::Sbom
