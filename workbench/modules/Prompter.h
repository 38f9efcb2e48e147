// The questions that saving and closing put to the user. The window answers them with dialogs, a test with values. Main
// thread only.
#pragma once

#include "platform/ide/Trust.h"

#include <optional>
#include <string>

namespace Kelm::Workbench {

enum class TSaveAnswer { saSave, saDiscard, saCancel };

class TPrompter
{
public:
    virtual ~TPrompter() = default;

    virtual TSaveAnswer AskToSave(const std::string& AFileName) = 0;
    /// Another program has changed the file since it was read.
    virtual bool AskToOverwrite(const std::string& AFileName) = 0;
    virtual std::optional<std::string> AskForFileName(const std::string& ASuggestion) = 0;
    /// A form joins a project that uses no framework yet: "VCL" or "FMX".
    virtual bool AskToEnableFramework(const std::string& AProjectFile, const std::string& AFramework) = 0;
    /// A connection file beside a project or group names a database client library, which loading would run.
    virtual TTrustAnswer AskToLoadLibrary(const std::string& AConnectionFile, const std::string& ALibrary) = 0;
};

} // namespace Kelm::Workbench
