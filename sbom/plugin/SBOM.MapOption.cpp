/*
 * Switches the MAP file on for the configurations and platforms that get an SBOM, and can take its
 * changes back. `EnsureForSettings` runs `Ensure` for each pair, which works out the value in
 * effect along a chain of configuration nodes, writes where needed and reads the chain again to
 * see whether it helped. Every write is first recorded in `FWrites`, which `Undo` replays
 * backwards. `SavedProblems` then checks the project file on disk, so it belongs after the project
 * has been saved.
 */
#include "sbom/plugin/SBOM.MapOption.h"

#include "common/ide/Kelm.OTAHelper.h"
#include "sbom/engine/detection/paths/Tools.PathResolver.h"
#include "sbom/engine/environment/Tools.global.Identity.h"
#include "sbom/plugin/Tool.ProjectSettings.Ide.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>

namespace Kelm::Sbom {

namespace {

constexpr std::string_view LinuxMapProperty = "DCC_AdditionalSwitches";
constexpr std::string_view MapFileProperty = "DCC_MapFile";
constexpr std::string_view LinuxMapSwitch = "-G";
// A configuration's ancestors are few; a longer chain can only be a loop.
constexpr std::size_t MaxChainLength = 32;

// The whole text must be a number above zero that fits an int: "3" passes, while "", "0", "-1" and
// "3x" do not.
bool IsPositiveInteger(std::string_view AText)
{
    int value = 0;
    const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), value);
    return error == std::errc() && end == AText.data() + AText.size() && value > 0;
}

// Compares whole items in any letter case, so "-O2 -gd" holds the switch but "-Gx" does not.
bool HoldsMapSwitch(std::string_view ASwitches)
{
    const auto items = SplitTrimmed(ASwitches, " \t");
    return std::any_of(items.begin(), items.end(), [](const std::string& AItem) {
        const auto item = UpperCase(AItem);
        return item == "-G" || item == "-GD" || item == "/G" || item == "/GD";
    });
}

// The last node that has the property wins, so the chain must run from the general to the
// specific. An own value that is empty counts too: "3" in the base and "" in the configuration
// give "".
std::string EffectiveValue(const std::vector<TRef<IOTABuildConfiguration>>& AChain, const std::string& AProperty)
{
    std::string value;
    for (const auto& configuration : AChain)
        if (configuration->PropertyExists(AProperty))
            value = Trim(configuration->GetOwnValue(AProperty));
    return value;
}

Loc::TBilingual OrNotSet(const std::string& AValue)
{
    return AValue.empty() ? Loc::FormatBoth("Log.NotSet", "not set") : Loc::Untranslated(AValue);
}

} // namespace

std::string MapPropertyFor(std::string_view APlatform)
{
    return std::string(IsLinuxPlatform(APlatform) ? LinuxMapProperty : MapFileProperty);
}

bool IsMapValueOn(std::string_view APlatform, std::string_view AValue)
{
    return IsLinuxPlatform(APlatform) ? HoldsMapSwitch(AValue) : IsPositiveInteger(Trim(AValue));
}

Loc::TBilingual MapHint(std::string_view APlatform)
{
    if (IsLinuxPlatform(APlatform))
        return Loc::FormatBoth("MapOption.HintLinux", "Add -G to \"Additional options to pass to the compiler\" "
                                                      "(Delphi Compiler, DCC_AdditionalSwitches) for Linux 64-bit");
    return Loc::FormatBoth("MapOption.HintWindows", "Set \"Map file\" in the linker options (DCC_MapFile)");
}

Loc::TBilingual TMapOptionResult::AsText() const
{
    // `WrittenTo` is filled only by a write that took effect; otherwise the text gives just the
    // current state.
    if (!WrittenTo.empty())
        return Loc::FormatBoth("MapOption.Written", "%s/%s: %s=%s in %s (was %s)", Config, Platform, PropertyName,
                               OrNotSet(After), WrittenTo, OrNotSet(Before));
    return Loc::FormatBoth("MapOption.State", "%s/%s: %s=%s", Config, Platform, PropertyName, OrNotSet(After));
}

// `FConfigs` is read from `FProject`, as `AProject` has been moved from by then; `FProject` must
// therefore stay declared before it. Without a project both are null, which the other methods
// check for.
TDelphiMapOption::TDelphiMapOption(TRef<IOTAProject> AProject)
    : FProject(std::move(AProject)), FConfigs(FProject ? ProjectConfigurations(*FProject) : nullptr)
{}

// Names are trimmed and empty items skipped: " Release;;Debug " gives "Release" and "Debug". A
// list with nothing but separators counts as empty and means every buildable configuration.
TStringArray TDelphiMapOption::SbomConfigurations(const TSBOMGenerationSettings& ASettings) const
{
    TStringArray names;
    for (const auto& item : Split(ASettings.Configurations, ';'))
        if (auto name = Trim(item); !name.empty())
            names.push_back(std::move(name));
    return names.empty() ? (FProject ? BuildableConfigurationNames(*FProject) : TStringArray()) : names;
}

TStringArray TDelphiMapOption::Platforms() const
{
    TStringArray platforms;
    const auto projectPlatforms = FProject ? Supports<IOTAProjectPlatforms>(FProject) : nullptr;
    if (!projectPlatforms)
        return platforms;
    for (const auto& platform : projectPlatforms->GetEnabledPlatforms())
        if (IsSupportedPlatform(platform))
            platforms.push_back(platform);
    return platforms;
}

// The name is trimmed and matched without regard to letter case; the first match counts.
TRef<IOTABuildConfiguration> TDelphiMapOption::FindConfiguration(const std::string& AName) const
{
    if (!FConfigs)
        return nullptr;
    const auto name = Trim(AName);
    for (const auto& configuration : AllConfigurations(*FConfigs))
        if (SameText(configuration->GetName(), name))
            return configuration;
    return nullptr;
}

// Lists the nodes in rising precedence: for Release on Win32 that is the base, the base's Win32
// node, Release with its ancestors before it, and Release's Win32 node. Neither `FConfigs` nor
// `AConfig` may be null.
TDelphiMapOption::TChain TDelphiMapOption::ChainFor(const TRef<IOTABuildConfiguration>& AConfig,
                                                    const std::string& APlatform) const
{
    TChain chain;
    if (const auto base = FConfigs->GetBaseConfiguration()) {
        chain.push_back(base);
        if (const auto platformNode = base->GetPlatformConfiguration(APlatform))
            chain.push_back(platformNode);
    }
    TChain ancestors;
    // Stops at the node without a parent, as the base already heads the chain. The nodes are
    // collected from the inside out and therefore added in reverse.
    for (auto node = AConfig; node && node->GetParent() && ancestors.size() < MaxChainLength; node = node->GetParent())
        ancestors.push_back(node);
    chain.insert(chain.end(), ancestors.rbegin(), ancestors.rend());
    if (const auto platformNode = AConfig->GetPlatformConfiguration(APlatform))
        chain.push_back(platformNode);
    return chain;
}

bool TDelphiMapOption::WriteAndCheck(const TRef<IOTABuildConfiguration>& ATarget, const TChain& AChain,
                                     const std::string& AValue, TMapOptionResult& AResult)
{
    const auto& property = AResult.PropertyName;
    // Recorded before the write, and kept even if the write has no effect, so that `Undo` takes
    // that one back as well. No value means that the node had none of its own, which differs from
    // an empty one.
    FWrites.push_back(
        {ATarget, property,
         ATarget->PropertyExists(property) ? std::optional(ATarget->GetOwnValue(property)) : std::nullopt});
    ATarget->SetValue(property, AValue);
    // Read through the whole chain, since a more specific node can still override the value just
    // written.
    AResult.After = EffectiveValue(AChain, property);
    if (!AResult.Effective())
        return false;
    AResult.WrittenTo = ATarget->GetKey();
    FProject->MarkModified();
    return true;
}

TMapOptionResult TDelphiMapOption::Ensure(const std::string& AConfigName, const std::string& APlatform)
{
    TMapOptionResult result{.Config = AConfigName, .Platform = APlatform, .PropertyName = MapPropertyFor(APlatform)};
    const auto configuration = FConfigs ? FindConfiguration(AConfigName) : nullptr;
    if (!configuration)
        return result;
    const auto chain = ChainFor(configuration, APlatform);
    result.Before = result.After = EffectiveValue(chain, result.PropertyName);
    // A value that already gives a MAP file is left alone, so a "3" is not lowered to "1".
    if (result.Effective())
        return result;
    const auto platformNode = configuration->GetPlatformConfiguration(APlatform);
    if (result.PropertyName == LinuxMapProperty) {
        // An own value replaces the inherited one, so the switch is added to the value in effect:
        // "-O2" becomes "-O2 -G", and an empty one becomes "-G". Without a platform node nothing
        // is written, because the configuration's own value would reach its other platforms too.
        if (platformNode)
            WriteAndCheck(platformNode, chain, Trim(result.Before + " " + std::string(LinuxMapSwitch)), result);
        return result;
    }
    // The platform's own value would hide one written to the configuration, so it is changed where
    // it stands.
    if (platformNode && platformNode->PropertyExists(result.PropertyName)) {
        WriteAndCheck(platformNode, chain, "1", result);
        return result;
    }
    // The configuration is tried first, as its value serves its other platforms too; the platform
    // node follows only if that had no effect.
    if (!WriteAndCheck(configuration, chain, "1", result) && platformNode)
        WriteAndCheck(platformNode, chain, "1", result);
    return result;
}

std::vector<TMapOptionResult> TDelphiMapOption::EnsureForSettings(const TSBOMGenerationSettings& ASettings)
{
    std::vector<TMapOptionResult> results;
    if (!ASettings.Enabled || !FConfigs || !FProject || !SameText(FProject->GetPersonality(), DelphiPersonality))
        return results;
    const auto platforms = Platforms();
    // Later pairs see earlier writes: once Release/Win32 has put "1" into Release, Release/Win64
    // finds it in effect and writes nothing, unless a value of its own turns it off.
    for (const auto& configuration : SbomConfigurations(ASettings))
        for (const auto& platform : platforms)
            results.push_back(Ensure(configuration, platform));
    return results;
}

TStringArray TDelphiMapOption::Undo()
{
    TStringArray notRestored;
    // Newest first, so that a node written twice ends with its oldest value.
    for (auto write = FWrites.rbegin(); write != FWrites.rend(); ++write) {
        auto& node = *write->Node;
        // Removed rather than set to empty, since an empty own value would still hide the
        // inherited one.
        if (!write->Before) {
            node.Remove(write->Property);
            continue;
        }
        node.SetValue(write->Property, *write->Before);
        // Read back after the write, as the IDE may drop a value that equals the inherited one;
        // such a node is reported and the rest are still restored.
        if (!node.PropertyExists(write->Property) || node.GetOwnValue(write->Property) != *write->Before)
            notRestored.push_back(fmt::format("{} ({}) held {}={} of its own, which the IDE does not keep beside the "
                                              "same inherited value; it now inherits {}",
                                              node.GetName(), node.GetKey(), write->Property,
                                              OrNotSet(*write->Before).English,
                                              OrNotSet(node.GetValue(write->Property)).English));
    }
    FWrites.clear();
    return notRestored;
}

// An empty answer means that every result's MAP option is on in the saved file. The project is not
// checked for null; without one, `EnsureForSettings` gives no results and the loop does not run.
std::vector<Loc::TBilingual> TDelphiMapOption::SavedProblems(const std::vector<TMapOptionResult>& AResults) const
{
    std::vector<Loc::TBilingual> problems;
    for (const auto& result : AResults) {
        const auto saved = TPathResolver::ReadEffectiveProperty(
            TProjectContext(FProject->GetFileName(), result.Platform, result.Config), result.PropertyName);
        // A property that the file does not give counts as empty, and so as off.
        const auto value = saved ? saved->Value : std::string();
        if (IsMapValueOn(result.Platform, value))
            continue;
        problems.push_back(Loc::FormatBoth(
            "MapOption.SavedOff",
            "%s/%s: the saved .dproj gives the build %s=%s - no MAP file, so the SBOM of this build lists no units or "
            "packages.",
            result.Config, result.Platform, result.PropertyName,
            value.empty() ? OrNotSet(value) : Loc::FormatBoth("Log.ValueFrom", "%s (from %s)", value, saved->Source)));
    }
    return problems;
}

} // namespace Kelm::Sbom
