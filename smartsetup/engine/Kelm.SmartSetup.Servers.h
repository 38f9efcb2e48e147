// The command lines of tms's server and credential commands, their answers, and the quoted and masked form in which
// any tms command line is shown and logged. tms keeps the account credentials; the code passes once on its command
// line and is masked in everything shown. Any thread.
#pragma once

#include "smartsetup/engine/Kelm.SmartSetup.Cli.h"

namespace Kelm::SmartSetup {

/// `""` for an empty argument, quoted when any character is at or below a blank, else as it is.
std::string QuoteTmsArgument(std::string_view AArg);
/// "tms" and the quoted arguments, with the value of a "-code:" argument shown as "***".
std::string TmsCommandLineForLog(const TTmsArgs& AArgs);

struct TServerInfo
{
    std::string Name;
    std::string ServerType;
    std::string Url;
    bool Enabled = false;

    bool operator==(const TServerInfo&) const = default;
};

/// Whether tms holds a code; the code itself is never read into the plug-in.
struct TCredentialsInfo
{
    std::string Email;
    bool HasCode = false;
};

TTmsArgs ServerListArgs();
TTmsArgs ServerAddArgs(std::string_view AName, std::string_view AServerType, std::string_view AUrl, bool AEnabled);
TTmsArgs ServerEnableArgs(std::string_view AName, bool AEnable);
TTmsArgs ServerRemoveArgs(std::string_view AName);
TTmsArgs CredentialsPrintArgs(std::string_view AServer);
/// A blank e-mail address and an empty code are left out, so that tms keeps what it has.
TTmsArgs CredentialsSetArgs(std::string_view AServer, std::string_view AEmail, std::string_view ACode, bool ACheck);

/// The first blank field of name, type and URL: "name", "type" or "url"; true when none is blank.
bool ValidateServerFields(std::string_view AName, std::string_view AServerType, std::string_view AUrl,
                          std::string& AMissingField);

/// An answer that is no JSON object gives its own trimmed text as the error, so that what tms said reaches the user.
bool ParseServerList(std::string_view AAnswer, std::vector<TServerInfo>& AServers, std::string& AError);
bool ParseCredentials(std::string_view AAnswer, TCredentialsInfo& AInfo, std::string& AError);

/// Every exact occurrence of the secret becomes "***"; nothing changes for an empty secret.
std::string MaskSecret(std::string_view AText, std::string_view ASecret);

} // namespace Kelm::SmartSetup
