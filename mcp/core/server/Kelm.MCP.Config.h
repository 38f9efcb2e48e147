// The plug-in's settings: "mcp-config.json", and the IDE's command-line switch for the port. The file is read once;
// every setter saves it. Any thread.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

#include <mutex>

namespace Kelm::Mcp {

/// The per-user folder of the suite's settings and of "mcp.log".
std::string ConfigDir();

/// One of TConfig's problems in the windows' language.
std::string ShownProblem(std::string_view AProblem);

class TConfig
{
public:
    TConfig(std::string AFilePath, const TStringArray& ACommandLine);

    const std::string& FilePath() const { return FFilePath; }
    /// What was wrong with the file or the command line when they were read.
    /// In English, as the status tool reports them; see ShownProblem.
    const TStringArray& Problems() const { return FProblems; }
    /// Also true for a link to the file, and for its name in another letter case.
    bool IsConfigFile(std::string_view APath) const;

    // A setter that cannot save throws and changes nothing.

    int Port() const;
    void SetPort(int AValue);
    std::string Endpoint() const;
    void SetEndpoint(const std::string& AValue);
    bool AutoStart() const;
    void SetAutoStart(bool AValue);
    bool ClaudePushEnabled() const;
    void SetClaudePushEnabled(bool AValue);
    bool SkillsExtension() const;
    void SetSkillsExtension(bool AValue);
    /// Whether tools may operate the IDE windows of that class.
    bool IdeControlEnabled(std::string_view AClassName) const;
    void SetIdeControlEnabled(std::string_view AClassName, bool AValue);

    /// The switch's port if the switch was given, 0 if that is no port; else `Port`.
    int EffectivePort() const;
    /// "cmdline", "config" or "default".
    std::string PortSource() const;
    bool HasCmdLinePort() const { return FCmdLinePortText.has_value(); }
    std::string CmdLinePortText() const { return FCmdLinePortText.value_or(""); }

private:
    void Load();
    void CheckStoredValues();
    void ReadCommandLine(const TStringArray& AArguments);
    TJson Stored(std::string_view AKey) const;
    void Store(std::string_view AKey, TJson AValue);
    void SaveConfig(const TJson& ADocument);

    const std::string FFilePath;
    TStringArray FProblems;
    std::optional<std::string> FCmdLinePortText;

    mutable std::recursive_mutex FLock;
    TJson FCfgJson = TJson::Object();
    /// The file could not be read, or holds values of the wrong type: it is not rewritten at the start, and a copy
    /// of it is kept before a setter replaces it.
    bool FKeepFileAsRead = false;
};

/// The settings of this IDE, read from the user's settings folder as it is now.
TConfig& Config();

} // namespace Kelm::Mcp
