/*
 * Gathers what a signing run through the server needs: the registered client's paths, the kind of
 * login and a metadata file. The setup readers all go through ReadServerSetupValue or the same
 * registry key, and turn a failed read into an empty or false answer instead of an exception. The
 * kind that ServerLogin finds is handed to WriteServerMetadataFile, which names a client
 * certificate in the file only for slkClientCertificate. The address predicates are pure text
 * checks and contact no server.
 */
#include "signing/core/Kelm.Inkseal.InksealServer.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/OsError.h"
#include "platform/os/Path.h"
#include "platform/os/Registry.h"
#include "platform/runtime/Guid.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "signing/core/Kelm.Inkseal.ReasonWordings.h"
#include "signing/core/Kelm.Inkseal.TokenStore.h"

namespace Kelm::Inkseal {

std::string StripTrailingSlashes(std::string_view AText)
{
    auto text = Trim(AText);
    while (text.ends_with('/'))
        text.pop_back();
    return text;
}

bool IsPlainHttpUrl(std::string_view AText)
{
    return LowerCase(Trim(AText)).starts_with("http://");
}

bool IsValidServerUrl(std::string_view AText)
{
    const auto text = LowerCase(Trim(AText));
    const bool secure = text.starts_with("https://");
    if (!secure && !text.starts_with("http://"))
        return false;
    auto rest = text.substr(secure ? 8 : 7);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (Contains(rest, "@"))
        return false;
    std::string host;
    // An IPv6 host has colons of its own, so it is read up to its bracket: "[::1]:8443" gives
    // "[::1]", where a cut at the first colon would give "[".
    if (rest.starts_with("[")) {
        const auto close = rest.find(']');
        if (close == std::string::npos)
            return false;
        host = rest.substr(0, close + 1);
    } else {
        host = rest.substr(0, rest.find(':'));
    }
    if (host.empty())
        return false;
    return secure || host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

bool HasApiPath(std::string_view AText)
{
    const auto text = LowerCase(StripTrailingSlashes(AText));
    const auto scheme = text.find("://");
    if (scheme == std::string::npos)
        return false;
    const auto path = text.find('/', scheme + 3);
    if (path == std::string::npos)
        return false;
    const auto tail = std::string_view(text).substr(path);
    return tail.ends_with("/api") || tail.ends_with("/api/v1");
}

std::string ReadServerSetupValue(std::string_view AName)
{
    try {
        // A missing value and a failed read both come back empty, so callers cannot tell the two
        // apart.
        return Trim(ReadRegistryString(TRegistryRoot::rrLocalMachine, ServerSetupKey, AName).value_or(""));
    } catch (const std::exception&) {
        return {};
    }
}

std::string BrassquillLibraryPath()
{
    return ReadServerSetupValue("BrassquillDll");
}

std::string InksealConfigCliPath()
{
    const auto folder = ReadServerSetupValue("InstallDir");
    return folder.empty() ? std::string() : CombinePath(folder, "InksealConfigCLI.exe");
}

std::string ServerSetupVersion()
{
    return ReadServerSetupValue("Version");
}

bool IsServerSetupInstalled()
{
    try {
        return ReadRegistryKey(TRegistryRoot::rrLocalMachine, ServerSetupKey).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

bool HasTokenEnvironmentVariable()
{
    return FindEnvironmentVariable(TokenVariable).has_value();
}

bool ServerLogin(const TInksealSettings& ASettings, TServerLoginKind& AKind, Loc::TBilingual& AError)
{
    AKind = slkNone;
    AError = {};
    // With this setting a token is never looked for. An empty certificate setting still returns
    // true, with slkNone: no login is configured, but nothing failed.
    if (ASettings.InksealServerAuth == isaClientCertificate) {
        AKind = Trim(ASettings.InksealServerClientCert).empty() ? slkNone : slkClientCertificate;
        return true;
    }
    try {
        // A token stored for this address wins over the environment variable, which is asked only
        // when none is stored.
        if (HasStoredToken(ASettings.InksealServerUrl))
            AKind = slkTokenStored;
        else if (HasTokenEnvironmentVariable())
            AKind = slkTokenFromEnvironment;
        return true;
    } catch (const ETokenStoreError& error) {
        AError = Loc::FormatBoth(SigningReasons::CredentialNotRead.Key, SigningReasons::CredentialNotRead.English,
                                 error.Target, Loc::SysErrorText(static_cast<int>(error.ErrorCode)));
        return false;
    }
}

std::string NewTemporaryFileName(std::string_view AExtension)
{
    return CombinePath(TemporaryFolder(),
                       "kelm-inkseal-" + ReplaceAll(TGuid::New().ToBareString(), "-", "") + std::string(AExtension));
}

bool WriteServerMetadataFile(const TInksealSettings& ASettings, TServerLoginKind AKind, const std::string& ADescription,
                             std::string& AFileName, Loc::TBilingual& AError)
{
    AFileName.clear();
    AError = {};
    const auto path = NewTemporaryFileName(".json");
    try {
        auto metadata = TJson::Object(
            {{"Server", Trim(ASettings.InksealServerUrl)}, {"Certificate", Trim(ASettings.InksealServerAlias)}});
        if (!Trim(ADescription).empty())
            metadata.Add("Description", Trim(ADescription));
        if (ASettings.InksealServerTimeout > 0)
            metadata.Add("TimeoutSeconds", ASettings.InksealServerTimeout);
        if (AKind == slkClientCertificate)
            metadata.Add("ClientCertificate", Trim(ASettings.InksealServerClientCert));
        // The file must be new: an existing one is not overwritten but reported. The exception
        // goes to the handler below, which puts its text behind the path in MetadataNotWritten.
        if (!CreateFileExclusive(path, metadata.ToString(), TFileAccess::faOwnerOnly)) {
            const auto exists =
                Loc::FormatBoth(SigningReasons::MetadataExists.Key, SigningReasons::MetadataExists.English);
            throw EFCreateError(exists.English, ErrorFileExists, Loc::GermanOf(exists));
        }
        // Set only once the file is written, so after a failure the name stays empty.
        AFileName = path;
        return true;
    } catch (const std::exception& error) {
        AError = Loc::FormatBoth(SigningReasons::MetadataNotWritten.Key, SigningReasons::MetadataNotWritten.English,
                                 path, Loc::ErrorText(error));
        return false;
    }
}

std::string LastLineStartingWith(std::string_view AText, std::string_view APrefix)
{
    // Walks from the end, so of several matching lines the last one is returned, trimmed.
    const auto lines = SplitLines(AText);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (const auto trimmed = Trim(*line); StartsWithText(trimmed, APrefix))
            return trimmed;
    return {};
}

} // namespace Kelm::Inkseal
