// The machine's signing settings: which source signs, where signtool lies, the timestamp services and the values of
// each source, kept in "inkseal.json" with the two secrets protected. Every run loads them anew. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

#include <string>
#include <vector>

namespace Kelm::Inkseal {

enum TInksealProvider { ispHardwareToken, ispCertificateFile, ispAzureTrustedSigning, ispInksealServer };
enum TInksealServerAuth { isaToken, isaClientCertificate };

/// Public RFC 3161 services, in the order they are tried: DigiCert's, GlobalSign's and Sectigo's.
inline constexpr std::string_view DefaultTimestampUrls =
    "http://timestamp.digicert.com;http://timestamp.globalsign.com/tsa/r6advanced1;http://timestamp.sectigo.com";

struct TInksealSettings
{
    TInksealProvider Provider = ispHardwareToken;
    std::string SignToolPath;
    std::string TimestampUrl;
    std::string DigestAlgorithm;
    int TimeoutSeconds = 0;
    bool VerifyAfterSign = false;
    std::string TokenCsp;
    std::string TokenContainer;
    std::string TokenCertFile;
    std::string TokenSha1;
    std::string TokenPin;
    std::string CertFilePassword;
    std::string AzureDlib;
    std::string AzureMetadata;
    std::string InksealServerUrl;
    std::string InksealServerAlias;
    int InksealServerTimeout = 0;
    TInksealServerAuth InksealServerAuth = isaToken;
    std::string InksealServerClientCert;
    std::string AdditionalParams;

    static TInksealSettings Defaults();

    /// Never throws; a failure is logged and the previous file stays.
    void Save() const;

    bool ValidateGeneral(Loc::TBilingual& AError) const;
    bool Validate(Loc::TBilingual& AError) const;
    bool ValidateServerConnection(Loc::TBilingual& AError) const;

    std::vector<std::string> TimestampUrls() const;
    /// The request time-out of the signing server: the setting, or the library's 120 s.
    int EffectiveServerTimeout() const;
    /// The time-out of a whole run of the configuration tool.
    int ServerCliTimeout() const { return EffectiveServerTimeout() * 5 + 30; }

    bool operator==(const TInksealSettings&) const = default;
};

/// The file laid over the defaults. Never throws; problems are logged.
TInksealSettings LoadInksealSettings();

bool ValidateServerSource(const TInksealSettings& ASettings, Loc::TBilingual& AError);

/// A check's refusal: the window shows AMessage, agents read its English. Always false.
bool Fails(Loc::TBilingual& AError, Loc::TBilingual AMessage);

std::string SettingsFileName();

} // namespace Kelm::Inkseal
