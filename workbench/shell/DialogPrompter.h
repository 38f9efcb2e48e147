// The prompter of the running workbench: it asks with modal dialogs. Main thread only.
#pragma once

#include "workbench/modules/Prompter.h"

namespace Kelm::Workbench {

class TDialogPrompter : public TPrompter
{
public:
    TSaveAnswer AskToSave(const std::string& AFileName) override;
    bool AskToOverwrite(const std::string& AFileName) override;
    std::optional<std::string> AskForFileName(const std::string& ASuggestion) override;
    bool AskToEnableFramework(const std::string& AProjectFile, const std::string& AFramework) override;
    /// Nobody is asked in a headless run, which shows no window.
    TTrustAnswer AskToLoadLibrary(const std::string& AConnectionFile, const std::string& ALibrary) override;
};

} // namespace Kelm::Workbench
