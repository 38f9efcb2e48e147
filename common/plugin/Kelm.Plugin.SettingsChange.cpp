/*
 * Makes the JSON answers for changes of a project's settings and runs the checks that come before
 * such a change. StartSettingsChange finds the project, tests for a modal dialog and parses the
 * changes, in that order, and the first failure ends it. Each of these failures goes through
 * SettingsErrorAnswer, while SettingsRefusalAnswer takes a list of problems.
 */
#include "common/plugin/Kelm.Plugin.SettingsChange.h"

#include "common/ide/Kelm.OTAHelper.GroupProject.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "common/plugin/Kelm.Plugin.SettingsWordings.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Application.h"

namespace Kelm {

std::string SettingsErrorAnswer(const std::string& AMessage)
{
    return TJson::Object({{"error", AMessage}}).ToString();
}

std::string SettingsRefusalAnswer(const TStringArray& AProblems)
{
    // Two problems give "Nothing was changed - 2 problems, see "errors"."; an empty list takes
    // this form too, with 0.
    const auto error = AProblems.size() == 1
                           ? Format(SettingsErrors::NothingChanged.English, AProblems.front())
                           : Format(SettingsErrors::NothingChangedCount.English, int(AProblems.size()));
    return TJson::Object({{"error", error}, {"errors", TJson::ArrayOf(AProblems)}}).ToString();
}

TRef<IOTAProject> FindMainGroupProject(const std::string& AProject, std::string& AError)
{
    const auto modules = GetModuleServices();
    return modules ? FindGroupProject(*modules, AProject, AError) : FindGroupProject(nullptr, AProject, AError);
}

std::optional<TSettingsChange> StartSettingsChange(const std::string& AProject, const std::string& AChanges,
                                                   const std::string& AModalOpen, const std::string& ANotAnObject,
                                                   std::string& AError)
{
    // Holds the plain reason; AError receives it only wrapped as JSON.
    std::string error;
    auto project = FindMainGroupProject(AProject, error);
    if (!project) {
        AError = SettingsErrorAnswer(error);
        return std::nullopt;
    }
    if (ModalOrCaptureActive()) {
        AError = SettingsErrorAnswer(AModalOpen);
        return std::nullopt;
    }
    auto changes = TJson::TryParse(AChanges);
    if (!changes || !changes->IsObject()) {
        AError = SettingsErrorAnswer(ANotAnObject);
        return std::nullopt;
    }
    // Both are moved, so the caller owns the project reference and the parsed object.
    return TSettingsChange{std::move(project), std::move(*changes)};
}

} // namespace Kelm
