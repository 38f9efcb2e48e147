/*
 * Answers requests about a project's signing settings with JSON text, for reading and for
 * changing. Both routes find the project by name, and both end in ConfigJson, so a successful
 * change is answered with the same members as a read. A change is applied to a copy of the current
 * settings, with the problems collected on the way; the project is written only if there are none,
 * then read back to see whether the values took effect. Standard exceptions become error answers,
 * so a caller has to look into the returned text for failure.
 */
#include "signing/run/Kelm.Inkseal.ProjectConfig.h"

#include "common/ide/Kelm.OTAHelper.h"
#include "common/plugin/Kelm.Plugin.SettingsChange.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "signing/core/Kelm.Inkseal.ConfigWordings.h"
#include "signing/core/Kelm.Inkseal.ProjectSettings.h"
#include "signing/run/Kelm.Inkseal.Signer.h"

namespace Kelm::Inkseal {
namespace {

// Reads the settings from the project itself, so the answer shows what is in effect and not what a
// caller asked for.
std::string ConfigJson(IOTAProject& AProject, bool APendingSave)
{
    const auto settings = ReadProjectSettings(&AProject);
    Loc::TBilingual reason;
    // This concerns the machine's signing setup, not the project: a project can be enabled while
    // canSign is false, and reason then tells why.
    const bool canSign = InksealIsConfigured(reason);
    auto json = TJson::Object({
        {"project", AProject.GetFileName()},
        {"enabled", settings.Enabled},
        {"description", settings.Description},
        {"url", settings.Url},
        {"configurations", TJson::ArrayOf(SplitConfigurationList(settings.Configurations))},
        {"available", TJson::Object({{"configs", TJson::ArrayOf(BuildableConfigurationNames(AProject))}})},
        {"canSign", canSign},
        {"reason", reason.English},
    });
    // Only SetConfig asks for this member; in the answer to a read it is absent, not false.
    if (APendingSave)
        json.Add("pendingSave", true);
    return json.ToString();
}

// Turns the JSON array into the stored list text, or into an empty text if an entry was refused.
// With "Debug" and "Release" buildable, ["release", " Release "] gives just "Release": the names
// are trimmed, compared without regard to case, stored in the project's own spelling and kept
// once.
std::string ValidateConfigurationList(IOTAProject& AProject, const TJson& AValue, std::vector<std::string>& AProblems)
{
    if (!AValue.IsArray()) {
        AProblems.emplace_back(ConfigErrors::ConfigurationsNotAList.English);
        return {};
    }
    // An empty array is refused instead of being read as "all" or "none".
    if (AValue.Count() == 0) {
        AProblems.emplace_back(ConfigErrors::ConfigurationsEmpty.English);
        return {};
    }
    const auto buildable = BuildableConfigurationNames(AProject);
    const auto configurations = ProjectConfigurations(AProject);
    const auto base = configurations ? configurations->GetBaseConfiguration() : nullptr;
    // Stays empty if the project has no base configuration; the test further down then skips the
    // comparison, so a blank name is reported as unknown and not as the base.
    const auto baseName = base ? base->GetName() : std::string();
    const auto buildableText = Join(buildable, ", ");
    std::vector<std::string> names;
    // The list may already hold problems of other members, so only the growth counts. With two
    // earlier problems and one bad name here, 3 differs from 2 and the result is empty.
    const auto problemsBefore = AProblems.size();
    for (const auto& item : AValue.Items()) {
        if (!item.IsString()) {
            AProblems.emplace_back(SettingsErrors::ConfigurationsNotNames.English);
            continue;
        }
        const auto name = Trim(item.AsString());
        const auto match =
            std::ranges::find_if(buildable, [&](const std::string& AName) { return SameText(AName, name); });
        if (match != buildable.end()) {
            if (std::ranges::none_of(names, [&](const std::string& AName) { return SameText(AName, *match); }))
                names.push_back(*match);
        } else if (!baseName.empty() && SameText(baseName, name)) {
            // The base configuration does exist, so it gets a message of its own instead of "no
            // such configuration".
            AProblems.push_back(Format(SettingsErrors::BaseConfiguration.English, name, buildableText));
        } else {
            AProblems.push_back(Format(SettingsErrors::NoSuchConfiguration.English, name, buildableText));
        }
    }
    return AProblems.size() == problemsBefore ? JoinConfigurationList(names) : std::string();
}

// The checking functions report "no problem" as an empty text, which must not enter the list,
// since one entry there refuses the whole change.
void NoteProblem(const Loc::TBilingual& AProblem, std::vector<std::string>& AProblems)
{
    if (!AProblem.English.empty())
        AProblems.push_back(AProblem.English);
}

} // namespace

std::string GetConfig(const std::string& AProject)
{
    try {
        std::string error;
        const auto project = FindMainGroupProject(AProject, error);
        return project ? ConfigJson(*project, false) : SettingsErrorAnswer(error);
    } catch (const std::exception& error) {
        return SettingsErrorAnswer(DescribeException(error));
    }
}

std::string SetConfig(const std::string& AProject, const std::string& AChanges)
{
    try {
        std::string error;
        const auto change = StartSettingsChange(AProject, AChanges, std::string(ConfigErrors::ModalOpen.English),
                                                std::string(ConfigErrors::NotAnObject.English), error);
        // The error is already the complete answer here, unlike in GetConfig, where
        // SettingsErrorAnswer still has to wrap it.
        if (!change)
            return error;
        const auto& project = change->Project;
        const auto& changes = change->Changes;
        // Starting from the current values lets a request name only what it changes: {"enabled":
        // true} leaves the description, the URL and the configurations as they are.
        auto settings = ReadProjectSettings(project.Get());
        std::vector<std::string> problems;
        if (changes.Count() == 0)
            problems.emplace_back(ConfigErrors::NothingToChange.English);
        // No problem ends the loop, so one answer can name the faults of several members at once.
        for (const auto& member : changes.Members()) {
            const auto& value = member.Value;
            if (member.Name == "enabled") {
                if (value.IsBool())
                    settings.Enabled = value.AsBool();
                else
                    problems.push_back(Format(SettingsErrors::MustBeBool.English, "enabled"));
            } else if (member.Name == "description") {
                if (value.IsString())
                    settings.Description = Trim(value.AsString());
                else
                    problems.push_back(Format(SettingsErrors::MustBeText.English, "description"));
                NoteProblem(DescriptionProblem(settings.Description), problems);
            } else if (member.Name == "url") {
                if (value.IsString())
                    settings.Url = Trim(value.AsString());
                else
                    problems.push_back(Format(SettingsErrors::MustBeText.English, "url"));
                NoteProblem(UrlProblem(settings.Url), problems);
            } else if (member.Name == "configurations") {
                // After a refused list this holds an empty text, but a problem has then been noted
                // and the copy is dropped before anything is written.
                settings.Configurations = ValidateConfigurationList(*project, value, problems);
            } else {
                problems.push_back(Format(SettingsErrors::UnknownMember.English, member.Name,
                                          "enabled, description, url, configurations"));
            }
        }
        // The last exit before the project is touched: one bad member also holds back the good
        // ones.
        if (!problems.empty())
            return SettingsRefusalAnswer(problems);
        auto writes = WriteProjectSettings(*project, settings);
        // Compares what the project now yields with what was asked, since a written value need not
        // be the one in effect. The writes object is kept until then because it can take the
        // values back.
        if (ReadProjectSettings(project.Get()) != settings) {
            writes.Undo();
            return SettingsErrorAnswer(std::string(ConfigErrors::NotInEffect.English));
        }
        return ConfigJson(*project, true);
    } catch (const std::exception& error) {
        return SettingsErrorAnswer(DescribeException(error));
    }
}

} // namespace Kelm::Inkseal
