/*
 * Replaces macro references in paths and lists, in a lenient and a strict way. ExpandMacros hands
 * back a text whatever happens: it logs each reference that the rounds had to drop and tidies the
 * result as a search path. TryExpandMacros gives up at the first macro that it cannot substitute
 * and reports it in Missing. Both look up a name in the same table of built-in macros before the
 * environment, and both limit the passes and the growth of the text, so that macros naming each
 * other cannot run on forever.
 */
#include "sbom/engine/detection/paths/Tools.PathResolver.h"

#include "platform/ide/ProjectOptions.h"
#include "platform/os/Path.h"
#include "platform/pascal/InstallationFolders.h"
#include "platform/pascal/SearchPaths.h"
#include "sbom/engine/detection/paths/IdeSettings.h"
#include "sbom/engine/environment/Tools.global.IdePaths.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <array>

namespace Kelm::Sbom {
namespace {

// TryExpandMacros deals with one macro name per pass, so a text in which a macro is still found at
// the fiftieth pass fails there.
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
             {"BDSBIN", Pascal::InstallationFolderBelow(root, "BDSBIN"), "/bin"},
             {"BDSINCLUDE", GetBDSInclude()}}};
}

// A built-in macro is returned even when its value is empty, so an environment macro of the same
// name cannot step in for it.
std::string GetMacroValue(std::string_view AName, const TMacroContext& AContext)
{
    for (const auto& macro : BuiltInMacros(AContext))
        if (SameText(macro.Name, AName))
            return macro.Value;
    return GetEnvironmentMacro(AName);
}

} // namespace

std::string TPathResolver::ExpandMacros(std::string_view AValue, const TMacroContext& AContext)
{
    std::string text(AValue);
    // A built-in macro without a value leaves its remnant here, before the rounds start, so no
    // warning is logged for it: "$(BDSBIN)/x" turns into "/bin/x".
    for (const auto& macro : BuiltInMacros(AContext))
        text = ReplaceAllText(text, PropertyReference(macro.Name), macro.Value.empty() ? macro.Remnant : macro.Value);
    // One pass in the order of the list. A reference inside a project macro's value that is not
    // replaced here is left to the rounds below.
    for (const auto& [name, value] : AContext.ProjectMacros)
        text = ReplaceAllText(text, PropertyReference(name), value);

    // The user's macros may be written in terms of the built-in ones, such as "$(BDSCOMMONDIR)\Libs".
    const Pascal::TMacroExpansion expansion{
        .ValueOf = [&](const std::string& AName) { return GetMacroValue(AName, AContext); },
        .OnDropped =
            [](const std::string& AReference) {
                LOG.Log(Format(LogLines::PathResolverUnresolvedMacro.English, AReference), llWarning);
            },
        .Rounds = MaxPasses,
        .LongestText = text.size() + MaxGrowth};
    return Pascal::TidySearchPath(Pascal::ExpandMacrosInRounds(std::move(text), expansion));
}

// The project's own macros are not consulted: a name must be built in or come from the
// environment.
TMacroExpansion TPathResolver::TryExpandMacros(std::string_view AValue, const TMacroContext& AContext)
{
    std::string text(AValue);
    for (int pass = 0; pass < MaxPasses; ++pass) {
        const auto name = Pascal::FirstMacroName(text);
        if (!name)
            return {.Text = text};
        // The limit counts from the length of the original value, not of the text grown so far.
        if (!Pascal::SubstituteMacro(text, *name, GetMacroValue(*name, AContext), AValue.size() + MaxGrowth))
            return {.Missing = PropertyReference(*name)};
    }
    // When the passes run out, Missing carries the whole remaining text instead of a single
    // reference.
    return {.Missing = text};
}

} // namespace Kelm::Sbom
