#pragma once

#include "workbench/modules/Prompter.h"

namespace Kelm::Workbench {

/// Asks with modal dialogs.
class TDialogPrompter : public TPrompter
{
public:
    TSaveAnswer AskToSave(const std::string& AFileName) override;
    bool AskToOverwrite(const std::string& AFileName) override;
    std::optional<std::string> AskForFileName(const std::string& ASuggestion) override;
};

} // namespace Kelm::Workbench
