/*
 * Reads, checks and writes the signing settings that a project keeps as option values. Reading
 * never fails: whatever is missing, blank or unreadable falls back to the defaults. Writing goes
 * through one TProjectOptionWrites, so that a failure part of the way can be undone. The two
 * problem checks are separate from both: WriteProjectSettings does not call them, so a caller has
 * to check the values first.
 */
#include "signing/core/Kelm.Inkseal.ProjectSettings.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "signing/core/Kelm.Inkseal.ConfigWordings.h"

namespace Kelm::Inkseal {
namespace {

// A blank value counts as missing. An option Inkseal_Configurations that was saved empty is
// therefore read as "Release", not as an empty list.
std::string ReadProjectOption(const IOTAProjectOptions& AOptions, const std::string& AName, const std::string& ADefault)
{
    try {
        const auto value = AOptions.GetOptionValue(AName);
        if (value && !Trim(*value).empty())
            return Trim(*value);
    } catch (const std::exception&) {
    }
    return ADefault;
}

} // namespace

bool TInksealProjectSettings::AppliesToConfiguration(std::string_view AConfigName) const
{
    const auto name = Trim(AConfigName);
    // An empty list matches no configuration, so nothing is signed.
    return std::ranges::any_of(SplitConfigurationList(Configurations),
                               [&](const std::string& AEntry) { return SameText(AEntry, name); });
}

Loc::TBilingual DescriptionProblem(std::string_view ADescription)
{
    const auto description = Trim(ADescription);
    // As unsigned char, the bytes of a UTF-8 character outside ASCII are 0x80 or more and pass; as
    // a signed char they would be negative and count as below the space.
    if (std::ranges::any_of(description, [](unsigned char AChar) { return AChar < ' ' || AChar == 0x7f; }))
        return Loc::FormatBoth(ConfigErrors::DescriptionControl.Key, ConfigErrors::DescriptionControl.English);
    // Counts UTF-16 units, not bytes: "ä" is 1 and an emoji outside the basic plane is 2. A length
    // of exactly 4096 is still allowed.
    const auto length = Utf16Length(description);
    if (length <= LongestDescription)
        return {};
    return Loc::FormatBoth(ConfigErrors::DescriptionTooLong.Key, ConfigErrors::DescriptionTooLong.English, length,
                           LongestDescription);
}

Loc::TBilingual UrlProblem(std::string_view AUrl)
{
    const auto url = Trim(AUrl);
    if (url.empty())
        return {};
    for (const std::string_view scheme : {"https://", "http://"})
        if (StartsWithText(url, scheme) && url.size() > scheme.size() && url[scheme.size()] != '/' &&
            std::ranges::none_of(url, [](unsigned char AChar) { return AChar <= ' ' || AChar == 0x7f; }))
            return {};
    return Loc::FormatBoth(ConfigErrors::UrlNotWeb.Key, ConfigErrors::UrlNotWeb.English, url);
}

bool IsSignedPlatform(std::string_view APlatform)
{
    return IsWindowsPlatform(APlatform);
}

// Empty pieces are dropped: "Release; ;Debug" gives "Release" and "Debug".
std::vector<std::string> SplitConfigurationList(std::string_view AList)
{
    std::vector<std::string> names;
    for (const auto& piece : Split(AList, ';'))
        if (auto name = Trim(piece); !name.empty())
            names.push_back(std::move(name));
    return names;
}

std::string JoinConfigurationList(const std::vector<std::string>& ANames)
{
    std::vector<std::string> kept;
    for (const auto& name : ANames)
        if (auto trimmed = Trim(name); !trimmed.empty())
            kept.push_back(std::move(trimmed));
    return Join(kept, ";");
}

TInksealProjectSettings ReadProjectSettings(IOTAProject* AProject)
{
    auto settings = TInksealProjectSettings::Defaults();
    const auto options = AProject ? AProject->GetProjectOptions() : nullptr;
    if (!options)
        return settings;
    // Any value other than "True" leaves signing off.
    settings.Enabled = SameText(ReadProjectOption(*options, "Inkseal_Enabled", "False"), "True");
    settings.Description = ReadProjectOption(*options, "Inkseal_Description", settings.Description);
    settings.Url = ReadProjectOption(*options, "Inkseal_Url", settings.Url);
    settings.Configurations = ReadProjectOption(*options, "Inkseal_Configurations", settings.Configurations);
    return settings;
}

TProjectOptionWrites WriteProjectSettings(IOTAProject& AProject, const TInksealProjectSettings& ASettings)
{
    // Stands outside the try block, since it is needed for the undo and is returned after a
    // failure too.
    TProjectOptionWrites writes(&AProject);
    try {
        if (!AProject.GetProjectOptions())
            throw EInvalidOpException("the project has no options");
        writes.Set("Inkseal_Enabled", ASettings.Enabled ? "True" : "False");
        writes.Set("Inkseal_Description", Trim(ASettings.Description));
        writes.Set("Inkseal_Url", Trim(ASettings.Url));
        writes.Set("Inkseal_Configurations", Trim(ASettings.Configurations));
        // Reached only when all four values were accepted.
        AProject.MarkModified();
    } catch (const std::exception& error) {
        writes.Undo();
        PluginLogError(Loc::FormatBoth("Settings.ProjectNotSaved", "Could not save the project settings (%s): %s",
                                       ExceptionClassName(error), Loc::ErrorText(error)));
    }
    return writes;
}

} // namespace Kelm::Inkseal
