// What the plug-ins' contracts for a project's settings answer their callers, the MCP tools among them: JSON text, an
// error as {"error": ...}. Main thread only.
#pragma once

#include "platform/ide/Project.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

#include <optional>

namespace Kelm {

std::string SettingsErrorAnswer(const std::string& AMessage);
/// A change that found problems and wrote nothing: the one problem in "error", or their count there and the list in
/// "errors".
std::string SettingsRefusalAnswer(const TStringArray& AProblems);

/// A project of the main project group, or the project opened without one, as `FindGroupProject` finds it.
TRef<IOTAProject> FindMainGroupProject(const std::string& AProject, std::string& AError);

struct TSettingsChange
{
    TRef<IOTAProject> Project;
    TJson Changes;
};

/// What a change of a project's settings checks first: that the project is there, that no modal dialog is open
/// (AModalOpen says which open dialog would overwrite the change) and that the changes are a JSON object
/// (ANotAnObject says what they must be). Empty, with the error answer in AError, where one of these fails.
std::optional<TSettingsChange> StartSettingsChange(const std::string& AProject, const std::string& AChanges,
                                                   const std::string& AModalOpen, const std::string& ANotAnObject,
                                                   std::string& AError);

} // namespace Kelm
