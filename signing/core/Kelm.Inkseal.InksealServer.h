// The fourth source: the Kelm Inkseal Server, reached by signtool through the library that the Buildhost setup
// registers. Where the installed client lies, how it will log in, the metadata file of a run, the library's
// diagnostic line, and the address predicates that the settings check with. Any thread.
#pragma once

#include "signing/core/Kelm.Inkseal.Settings.h"

#include <string>
#include <string_view>

namespace Kelm::Inkseal {

inline constexpr std::string_view TokenVariable = "KELM_INKSEAL_TOKEN";
/// The registry key of the Buildhost setup, below the local machine.
inline constexpr std::string_view ServerSetupKey = "Software\\Quarnel Systems\\Kelm Inkseal";

enum TServerLoginKind { slkNone, slkClientCertificate, slkTokenStored, slkTokenFromEnvironment };

std::string StripTrailingSlashes(std::string_view AText);
/// https:// to any host, http:// to the loopback host alone. An authority with user information is refused, since a
/// host read before its "@" would let a plain request leave the machine.
bool IsValidServerUrl(std::string_view AText);
bool IsPlainHttpUrl(std::string_view AText);
bool HasApiPath(std::string_view AText);

std::string ReadServerSetupValue(std::string_view AName);
std::string BrassquillLibraryPath();
std::string InksealConfigCliPath();
std::string ServerSetupVersion();
bool IsServerSetupInstalled();

bool HasTokenEnvironmentVariable();

/// False only when the credential store cannot be read; AError then says so.
bool ServerLogin(const TInksealSettings& ASettings, TServerLoginKind& AKind, Loc::TBilingual& AError);

/// Writes the metadata file of one run into the temporary folder; false with AError and no file.
bool WriteServerMetadataFile(const TInksealSettings& ASettings, TServerLoginKind AKind, const std::string& ADescription,
                             std::string& AFileName, Loc::TBilingual& AError);

std::string LastLineStartingWith(std::string_view AText, std::string_view APrefix);
inline std::string LastBrassquillLine(std::string_view AText)
{
    return LastLineStartingWith(AText, "Brassquill:");
}

/// "kelm-inkseal-<32 hexadecimal digits><AExtension>" in the temporary folder.
std::string NewTemporaryFileName(std::string_view AExtension);

} // namespace Kelm::Inkseal
