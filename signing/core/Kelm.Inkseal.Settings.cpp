/*
 * Loads the signing settings from their JSON file, writes them back and checks them.
 * LoadInksealSettings starts from the defaults and lets ReadSettings lay the file's usable members
 * over them; Save goes the other way through SettingsJson. The two secrets are unprotected on the
 * way in and protected on the way out, so the structure in memory holds them in plain text.
 * Neither loading nor saving judges the values: that is left to the validation methods, which stop
 * at the first problem and describe it in AError.
 */
#include "signing/core/Kelm.Inkseal.Settings.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "common/plugin/Kelm.Plugin.SettingsFiles.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "signing/core/Kelm.Inkseal.InksealServer.h"
#include "signing/core/Kelm.Inkseal.ReasonWordings.h"
#include "signing/core/Kelm.Inkseal.Secrets.h"

namespace Kelm::Inkseal {
namespace {

constexpr std::string_view PinDescription = "KELM Inkseal - token password";
constexpr std::string_view PasswordDescription = "KELM Inkseal - file password";

// Indexed by TInksealProvider, so the order must follow that enumeration. The words are also what
// the file holds: after renaming one, files with the old word would load as the hardware token.
constexpr std::string_view ProviderNames[] = {"hardwareToken", "certificateFile", "azureTrustedSigning",
                                              "inksealServer"};

// The hardware token is missing from the loop because it is the fallback, for its own word as well
// as for an empty or unknown one.
TInksealProvider ProviderOf(std::string_view AText)
{
    const auto text = Trim(AText);
    for (const auto provider : {ispInksealServer, ispAzureTrustedSigning, ispCertificateFile})
        if (SameText(text, ProviderNames[provider]))
            return provider;
    return ispHardwareToken;
}

/// A string member, or a number by its text; anything else leaves the field.
void ReadText(const TJson& AObject, std::string_view AName, std::string& AField)
{
    if (const auto* value = AObject.Find(AName); value && (value->IsString() || value->IsNumber()))
        AField = value->IsString() ? value->AsString() : value->Text();
}

// Stricter than ReadText, which accepts a number for a text: here "60" in quotes is not a number
// and leaves the field as it was.
void ReadInteger(const TJson& AObject, std::string_view AName, int& AField)
{
    if (const auto* value = AObject.Find(AName); value && value->IsNumber())
        AField = value->AsInt(AField);
}

// Members missing from the file keep the value ASettings came with: a file with nothing but
// "timeoutSeconds": 60 still signs with sha256. An empty string is a value, however, and replaces
// the default. Provider, login kind and the two secrets pass through local texts and are set in
// any case, so a missing member gives hardware token, token login and an empty secret.
void ReadSettings(const TJson& AFile, TInksealSettings& ASettings)
{
    std::string provider, auth, pin, password;
    ReadText(AFile, "provider", provider);
    ASettings.Provider = ProviderOf(provider);
    ReadText(AFile, "signToolPath", ASettings.SignToolPath);
    ReadText(AFile, "timestampUrl", ASettings.TimestampUrl);
    ReadText(AFile, "digestAlgorithm", ASettings.DigestAlgorithm);
    ReadInteger(AFile, "timeoutSeconds", ASettings.TimeoutSeconds);
    // Only a real JSON boolean counts; a 1 or "true" leaves the default.
    if (const auto* verify = AFile.Find("verifyAfterSign"); verify && verify->IsBool())
        ASettings.VerifyAfterSign = verify->AsBool();
    ReadText(AFile, "tokenCsp", ASettings.TokenCsp);
    ReadText(AFile, "tokenContainer", ASettings.TokenContainer);
    ReadText(AFile, "tokenCertFile", ASettings.TokenCertFile);
    ReadText(AFile, "tokenSha1", ASettings.TokenSha1);
    ReadText(AFile, "tokenPinProtected", pin);
    // A secret that this user cannot unprotect arrives empty and without an error, so the
    // remaining settings still load.
    ASettings.TokenPin = UnprotectString(pin);
    ReadText(AFile, "certFilePasswordProtected", password);
    ASettings.CertFilePassword = UnprotectString(password);
    ReadText(AFile, "azureDlib", ASettings.AzureDlib);
    ReadText(AFile, "azureMetadata", ASettings.AzureMetadata);
    ReadText(AFile, "inksealServerUrl", ASettings.InksealServerUrl);
    ReadText(AFile, "inksealServerAlias", ASettings.InksealServerAlias);
    ReadInteger(AFile, "inksealServerTimeout", ASettings.InksealServerTimeout);
    ReadText(AFile, "inksealServerAuth", auth);
    // Everything but "clientCertificate" means the token login, including a missing member.
    ASettings.InksealServerAuth = SameText(Trim(auth), "clientCertificate") ? isaClientCertificate : isaToken;
    ReadText(AFile, "inksealServerClientCert", ASettings.InksealServerClientCert);
    ReadText(AFile, "additionalParams", ASettings.AdditionalParams);
}

/// A secret that cannot be protected is not stored, and the log says so: the page that saves it closes as if it were.
std::string ProtectedSecret(std::string_view ASecret, std::string_view ADescription, const Loc::TBilingual& AName)
{
    // Caught here and not in Save, where the exception would keep all the other settings from
    // being written too. The throwing variant is used because the log entry needs the reason.
    try {
        return ProtectStringOrThrow(ASecret, ADescription);
    } catch (const std::exception& error) {
        PluginLogError(Loc::FormatBoth("Settings.NotProtected",
                                       "Could not protect the %s - it is not stored, enter it again (%s)", AName,
                                       Loc::DescribeError(error)));
        return {};
    }
}

// The member names must match those in ReadSettings. A name changed on one side only raises no
// error; the value is simply not found at the next load.
TJson SettingsJson(const TInksealSettings& ASettings)
{
    return TJson::Object({
        {"provider", ProviderNames[ASettings.Provider]},
        {"signToolPath", ASettings.SignToolPath},
        {"timestampUrl", ASettings.TimestampUrl},
        {"digestAlgorithm", ASettings.DigestAlgorithm},
        {"timeoutSeconds", ASettings.TimeoutSeconds},
        {"verifyAfterSign", ASettings.VerifyAfterSign},
        {"tokenCsp", ASettings.TokenCsp},
        {"tokenContainer", ASettings.TokenContainer},
        {"tokenCertFile", ASettings.TokenCertFile},
        {"tokenSha1", ASettings.TokenSha1},
        {"tokenPinProtected", ProtectedSecret(ASettings.TokenPin, PinDescription,
                                              Loc::FormatBoth("Settings.TokenPassword", "token password"))},
        {"certFilePasswordProtected", ProtectedSecret(ASettings.CertFilePassword, PasswordDescription,
                                                      Loc::FormatBoth("Settings.FilePassword", "file password"))},
        {"azureDlib", ASettings.AzureDlib},
        {"azureMetadata", ASettings.AzureMetadata},
        {"inksealServerUrl", ASettings.InksealServerUrl},
        {"inksealServerAlias", ASettings.InksealServerAlias},
        {"inksealServerTimeout", ASettings.InksealServerTimeout},
        {"inksealServerAuth", ASettings.InksealServerAuth == isaClientCertificate ? "clientCertificate" : "token"},
        {"inksealServerClientCert", ASettings.InksealServerClientCert},
        {"additionalParams", ASettings.AdditionalParams},
    });
}

} // namespace

// Returns false so that a check can set its message and refuse in a single return statement.
bool Fails(Loc::TBilingual& AError, Loc::TBilingual AMessage)
{
    AError = std::move(AMessage);
    return false;
}

std::string SettingsFileName()
{
    return SuiteSettingsFile("inkseal.json");
}

// A plain TInksealSettings has a time-out of 0 and no digest, which ValidateGeneral refuses;
// settings that are meant to be used start here.
TInksealSettings TInksealSettings::Defaults()
{
    TInksealSettings settings;
    settings.TimestampUrl = DefaultTimestampUrls;
    settings.DigestAlgorithm = "sha256";
    settings.TimeoutSeconds = 180;
    settings.VerifyAfterSign = true;
    return settings;
}

TInksealSettings LoadInksealSettings()
{
    auto settings = TInksealSettings::Defaults();
    const auto file = SettingsFileName();
    // A missing file is the normal state before the first save, so it is not logged.
    if (!FileExists(file))
        return settings;
    try {
        const auto json = TJson::TryParse(ReadFileBytes(file));
        if (!json || !json->IsObject()) {
            PluginLogWarning(Loc::FormatBoth("Settings.NotAnObject", "Configuration is not a JSON object: %s", file));
            return settings;
        }
        // Writes straight into the result: if it throws halfway, the members read so far stay and
        // the others keep their defaults.
        ReadSettings(*json, settings);
    } catch (const std::exception& error) {
        PluginLogWarning(Loc::FormatBoth("Settings.NotRead", "Could not read the configuration (%s): %s",
                                         ExceptionClassName(error), Loc::ErrorText(error)));
    }
    return settings;
}

// Written whole to a temporary file that then takes the old one's place: an interrupted save must not lose the
// settings and the secrets.
void TInksealSettings::Save() const
{
    // The caller gets no result, so a failed save shows only in the log.
    try {
        // The folder may not exist yet at the first save, and the file cannot be written without
        // it. Access is limited to the owner because the text carries the protected secrets.
        ForceDirectories(ExtractFileDir(SettingsFileName()));
        ReplaceFileBytes(SettingsFileName(), SettingsJson(*this).Format(2), TFileAccess::faOwnerOnly);
    } catch (const std::exception& error) {
        PluginLogError(Loc::FormatBoth("Settings.NotSaved", "Could not save the configuration (%s): %s",
                                       ExceptionClassName(error), Loc::ErrorText(error)));
    }
}

// Keeps the order of the setting and drops empty pieces, so "a; ;b;" gives a and b. A text of
// nothing but blanks and semicolons gives an empty list.
std::vector<std::string> TInksealSettings::TimestampUrls() const
{
    std::vector<std::string> urls;
    for (const auto& piece : Split(TimestampUrl, ';'))
        if (auto url = Trim(piece); !url.empty())
            urls.push_back(std::move(url));
    return urls;
}

// A negative setting gives 120 as well, although ValidateServerConnection refuses it. The same 120
// is an argument of that method's range message, so the two must change together.
int TInksealSettings::EffectiveServerTimeout() const
{
    return InksealServerTimeout > 0 ? InksealServerTimeout : 120;
}

bool TInksealSettings::ValidateGeneral(Loc::TBilingual& AError) const
{
    // Cleared first, so that a passed check does not leave the message of an earlier one.
    AError = {};
    if (TimeoutSeconds <= 0)
        return Fails(AError,
                     Loc::FormatBoth(SigningReasons::TimeoutPositive.Key, SigningReasons::TimeoutPositive.English));
    if (Trim(DigestAlgorithm).empty())
        return Fails(AError, Loc::FormatBoth(SigningReasons::NoDigest.Key, SigningReasons::NoDigest.English));
    return true;
}

// The general values come first, then only what the chosen provider needs; gaps in the fields of
// the other providers do not matter.
bool TInksealSettings::Validate(Loc::TBilingual& AError) const
{
    if (!ValidateGeneral(AError))
        return false;
    switch (Provider) {
    // Only the thumbprint is required. CSP, container and password may be empty and still pass.
    case ispHardwareToken:
        if (Trim(TokenSha1).empty())
            return Fails(AError, Loc::FormatBoth(SigningReasons::NoTokenCert.Key, SigningReasons::NoTokenCert.English));
        break;
    // The file is held in TokenCertFile, the field it shares with the hardware token. Only an
    // empty path is refused here; whether the file exists is not checked.
    case ispCertificateFile:
        if (Trim(TokenCertFile).empty())
            return Fails(AError, Loc::FormatBoth(SigningReasons::NoCertFile.Key, SigningReasons::NoCertFile.English));
        break;
    case ispAzureTrustedSigning:
        if (Trim(AzureDlib).empty() || Trim(AzureMetadata).empty())
            return Fails(AError, Loc::FormatBoth(SigningReasons::NoAzure.Key, SigningReasons::NoAzure.English));
        // Asks for the split list and not for the raw text, so a setting of " ; " counts as no
        // service. Of the four providers only this one is refused for lacking a timestamp service.
        if (TimestampUrls().empty())
            return Fails(AError, Loc::FormatBoth(SigningReasons::AzureNoTimestamp.Key,
                                                 SigningReasons::AzureNoTimestamp.English));
        break;
    case ispInksealServer:
        return ValidateServerSource(*this, AError);
    }
    return true;
}

// Covers what is needed to reach the server and log in. ValidateServerSource adds the demands of
// signing, while BuildServerCliCommand makes do with this part.
bool TInksealSettings::ValidateServerConnection(Loc::TBilingual& AError) const
{
    AError = {};
    const auto url = Trim(InksealServerUrl);
    if (url.empty())
        return Fails(AError, Loc::FormatBoth(SigningReasons::NoServerUrl.Key, SigningReasons::NoServerUrl.English));
    if (!IsValidServerUrl(InksealServerUrl))
        return Fails(AError, Loc::FormatBoth(SigningReasons::ServerUrlInvalid.Key,
                                             SigningReasons::ServerUrlInvalid.English, url));
    if (HasApiPath(InksealServerUrl))
        return Fails(AError, Loc::FormatBoth(SigningReasons::ServerUrlApiPath.Key,
                                             SigningReasons::ServerUrlApiPath.English, url));
    // 0 stands for "not set" and passes; 9 and 3601 are refused, 10 and 3600 are accepted. The
    // limits are repeated as arguments of the message and have to be kept in step with the
    // condition.
    if (InksealServerTimeout != 0 && (InksealServerTimeout < 10 || InksealServerTimeout > 3600))
        return Fails(AError, Loc::FormatBoth(SigningReasons::ServerTimeoutRange.Key,
                                             SigningReasons::ServerTimeoutRange.English, 10, 3600, 120));
    if (InksealServerAuth == isaClientCertificate) {
        if (Trim(InksealServerClientCert).empty())
            return Fails(AError,
                         Loc::FormatBoth(SigningReasons::NoClientCert.Key, SigningReasons::NoClientCert.English));
        // A client certificate is presented during the TLS handshake, so over plain HTTP there
        // would be no login with it.
        if (IsPlainHttpUrl(InksealServerUrl))
            return Fails(AError, Loc::FormatBoth(SigningReasons::ClientCertNeedsTls.Key,
                                                 SigningReasons::ClientCertNeedsTls.English));
    }
    return true;
}

bool ValidateServerSource(const TInksealSettings& ASettings, Loc::TBilingual& AError)
{
    if (!ASettings.ValidateServerConnection(AError))
        return false;
    // Needed for signing only, which is why the connection check above does not ask for it.
    if (Trim(ASettings.InksealServerAlias).empty())
        return Fails(AError, Loc::FormatBoth(SigningReasons::NoServerAlias.Key, SigningReasons::NoServerAlias.English));
    // The request to the server must run out before the signing time-out does, and equal values
    // are refused too. With the default of 180 and no server setting, 120 is below 180 and passes;
    // a server time-out of 180 would not.
    if (ASettings.EffectiveServerTimeout() >= ASettings.TimeoutSeconds)
        return Fails(AError,
                     Loc::FormatBoth(SigningReasons::TimeoutBelowServer.Key, SigningReasons::TimeoutBelowServer.English,
                                     ASettings.TimeoutSeconds, ASettings.EffectiveServerTimeout()));
    return true;
}

} // namespace Kelm::Inkseal
