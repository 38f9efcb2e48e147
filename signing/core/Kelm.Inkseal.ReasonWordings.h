// The reasons why a signing run left its file unsigned, as the signing plug-in hands them on: in the outcome event
// that another plug-in hears after a build, in the answers of the MCP server's signing tools and in its own log. They
// cross in English, which agents read; a receiver that shows one reads it back in its windows' language
// (`SigningReasonText`) and links this library, which carries the German. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "signing/core/Kelm.Inkseal.ConfigWordings.h"

namespace Kelm::Inkseal {

namespace SigningReasons {

// What keeps this machine from signing: the settings, the signing tool and the certificate it would use.
inline constexpr Loc::TWording TimeoutPositive{"Settings.TimeoutPositive",
                                               "The timeout must be greater than 0 seconds."};
inline constexpr Loc::TWording NoDigest{"Settings.NoDigest", "No hash algorithm is specified (e.g. sha256)."};
// For a certificate that was never selected. When a thumbprint is set but the store has no match
// for it, CertNotFound applies.
inline constexpr Loc::TWording NoTokenCert{
    "Settings.NoTokenCert",
    "The certificate is missing for hardware token/HSM - please select it in the list (its SHA1 thumbprint is "
    "stored)."};
// Only for a path left empty. A path that leads to nothing gets CertFileMissing, and one that
// leads to a folder, device or pipe gets CertFileNotRegular.
inline constexpr Loc::TWording NoCertFile{"Settings.NoCertFile", "No certificate file is specified."};
// One text for two settings, so it does not tell which is missing. A file that is configured but
// not on the disk gets AzureFileMissing, which names it.
inline constexpr Loc::TWording NoAzure{
    "Settings.NoAzure", "Azure Artifact Signing requires the signing library (dlib) and the metadata file."};
inline constexpr Loc::TWording AzureNoTimestamp{
    "Settings.AzureNoTimestamp",
    "Azure Artifact Signing requires a timestamp service: its certificates are valid for three days, and a signature "
    "without a timestamp would become invalid with them."};
// IsValidServerUrl answers false for an empty address too, so emptiness has to be checked first
// for this text to be given instead of ServerUrlInvalid.
inline constexpr Loc::TWording NoServerUrl{"Settings.NoServerUrl",
                                           "The address of the Kelm Inkseal Server is missing."};
inline constexpr Loc::TWording ServerUrlInvalid{
    "Settings.ServerUrlInvalid",
    "The server address must start with https:// - http:// is accepted for localhost only (%s)."};
// HasApiPath recognises these addresses. Left in place, the path would stand in the request
// address twice.
inline constexpr Loc::TWording ServerUrlApiPath{
    "Settings.ServerUrlApiPath",
    "Enter the server address without /api or /api/v1 - Brassquill.dll appends the API path itself (%s)."};
// Takes three numbers in this order: the least, the most, and the one that applies when the field
// is empty. WriteServerMetadataFile leaves a timeout of 0 out of the file.
inline constexpr Loc::TWording ServerTimeoutRange{
    "Settings.ServerTimeoutRange", "The request timeout must be between %d and %d seconds (empty = %d)."};
// ServerLogin does not report this case as an error: it returns true with slkNone, so the setting
// needs a check of its own.
inline constexpr Loc::TWording NoClientCert{
    "Settings.NoClientCert", "Select the client certificate for the login with a client certificate (mTLS)."};
inline constexpr Loc::TWording ClientCertNeedsTls{"Settings.ClientCertNeedsTls",
                                                  "A client certificate needs an https:// server address."};
// WriteServerMetadataFile writes the alias as "Certificate" without checking it, so an empty one
// has to be caught before.
inline constexpr Loc::TWording NoServerAlias{"Settings.NoServerAlias",
                                             "The alias of the certificate on the Kelm Inkseal Server is missing."};
// The call's timeout comes first, the server's second. Equal values are a problem too: with 60 and
// 60, signtool could be aborted before the request has run out and its own error is reported.
inline constexpr Loc::TWording TimeoutBelowServer{
    "Settings.TimeoutBelowServer",
    "The timeout of the signtool call (%d s) must be longer than the request timeout of the server (%d s)."};
// The path of the options page is spelled out here and in ServerNoToken, so a renamed page means a
// change to both.
inline constexpr Loc::TWording NotFound{
    "SignTool.NotFound",
    "signtool.exe was not found. RAD Studio 13 no longer installs the Windows SDK, which contains it. Install the "
    "Windows SDK with the component \"Windows SDK Signing Tools for Desktop Apps\", or the NuGet package "
    "Microsoft.Windows.SDK.BuildTools, or enter the path to signtool.exe under Tools > Options > Kelm > Inkseal."};
inline constexpr Loc::TWording CertNotFound{
    "SignTool.CertNotFound",
    "The selected certificate was not found in the certificate store - is the token plugged in? (thumbprint %s)"};
// Despite its name it also fits a certificate that is not valid yet, as the text speaks of the
// whole period.
inline constexpr Loc::TWording CertExpired{"SignTool.CertExpired",
                                           "The selected certificate is outside its validity period (%s)."};
inline constexpr Loc::TWording CertFileMissing{"SignTool.CertFileMissing", "The certificate file was not found: %s"};
inline constexpr Loc::TWording CertFileNotRegular{
    "SignTool.CertFileNotRegular", "The certificate file is no regular file (a folder, device or pipe): %s"};
inline constexpr Loc::TWording AzureFileMissing{"SignTool.AzureFileMissing",
                                                "The file configured for Azure Artifact Signing was not found: %s"};
// A 32-bit process cannot load a 64-bit library, so an x86 signtool.exe is of no use for this
// source.
inline constexpr Loc::TWording ServerNeedsX64{
    "SignTool.ServerNeedsX64",
    "The Kelm Inkseal Server source needs the x64 signtool.exe, because Brassquill.dll is a 64-bit library. In use: "
    "%s"};
// For a machine without a registered library. BrassquillLibraryPath is empty then, but also when
// the registry value cannot be read.
inline constexpr Loc::TWording ServerNotInstalled{
    "SignTool.ServerNotInstalled",
    "Brassquill.dll of the Kelm Inkseal Server is not installed on this machine. Install the Kelm Inkseal Buildhost "
    "with its own setup."};
// Here a path is registered, but no file lies there; the argument is that path.
inline constexpr Loc::TWording ServerDllMissing{
    "SignTool.ServerDllMissing",
    "The Brassquill.dll registered by the Kelm Inkseal Buildhost was not found: %s - repair or reinstall the "
    "Buildhost setup."};
// Fits the case where ServerLogin succeeds with slkNone, having found neither a stored token nor
// the variable. The variable's name is written out here and again in TokenVariable, and the two
// must stay the same.
inline constexpr Loc::TWording ServerNoToken{
    "SignTool.ServerNoToken",
    "There is no sign token for %s. Store one under Tools > Options > Kelm > Inkseal (\"Store token...\") or set the "
    "environment variable KELM_INKSEAL_TOKEN."};
// A certificate that is in the store without its private key counts as not found, since the login
// has to prove possession of that key.
inline constexpr Loc::TWording ClientCertNotFound{
    "SignTool.ClientCertNotFound",
    "The client certificate for the Kelm Inkseal Server was not found with a private key in the personal certificate "
    "store (thumbprint %s)."};
// The login certificate, not the one that signs; CertExpired is the text for the latter.
inline constexpr Loc::TWording ClientCertExpired{
    "SignTool.ClientCertExpired",
    "The client certificate for the Kelm Inkseal Server is outside its validity period (%s)."};
// Filled in by ServerLogin with the entry's name and the system's error text. It means that the
// store failed, not that no token is stored, which is ServerNoToken.
inline constexpr Loc::TWording CredentialNotRead{"Server.ReadFailed",
                                                 "The Windows Credential Manager entry %s cannot be read: %s"};
inline constexpr Loc::TWording ReadinessUnknown{"Signer.ReadinessUnknown",
                                                "Signing readiness could not be determined (%s): %s"};

// Why a run did not start or was not carried out.
inline constexpr Loc::TWording NoFile{"Signer.NoFile", "no file to sign was given."};
inline constexpr Loc::TWording NoTarget{"Signer.NoTarget", "target file not found: %s"};
inline constexpr Loc::TWording NoPrivateKey{
    "SignTool.NoPrivateKey",
    "No private key is associated with the certificate - without provider and container the password cannot be passed "
    "on."};
inline constexpr Loc::TWording ExportFailed{"SignTool.ExportFailed",
                                            "The public part of the certificate could not be exported to \"%s\"."};
// Filled in by WriteServerMetadataFile with the path and the text of the exception, which can
// itself be MetadataExists: could not be written to "C:\Temp\x.json": The file exists already.
inline constexpr Loc::TWording MetadataNotWritten{
    "Server.MetadataFailed", "The metadata file for Brassquill.dll could not be written to \"%s\": %s"};
// Used as the argument of MetadataNotWritten. It is formatted in both languages first, so that the
// German sentence gets a German cause.
inline constexpr Loc::TWording MetadataExists{"Server.FileExists", "The file exists already."};
// Ends just as Unchanged does, so it has to stand before that one in the list.
inline constexpr Loc::TWording NoCopy{"Signer.NoCopy",
                                      "could not create the working copy %s (%s: %s) - the file is unchanged."};
inline constexpr Loc::TWording PipeFailed{"SignTool.PipeFailed", "Could not create the output pipe: %s"};
inline constexpr Loc::TWording StartFailed{"SignTool.StartFailed", "Could not start %s: %s"};
// Takes the program and then the seconds, which must be an integer for %d.
inline constexpr Loc::TWording Timeout{"SignTool.Timeout", "%s was aborted after %d seconds."};
// A full sentence about the tool call. Cancelled is the text that also says what became of the
// file.
inline constexpr Loc::TWording ToolCancelled{"SignTool.Cancelled", "Signing was cancelled."};
inline constexpr Loc::TWording RunAborted{"Signer.RunAborted", "signing run aborted (%s): %s"};

// Why a run left the file unsigned; the plain "%s - the file is unchanged." comes last, as it fits the others too.
inline constexpr Loc::TWording NothingSigned{
    "Signer.NothingSigned",
    "signtool reported success, but the working copy is unchanged - nothing was signed and the file is unchanged."};
// Does not say "unchanged", since the file did change, only not through signing.
inline constexpr Loc::TWording ChangedMeanwhile{
    "Signer.ChangedMeanwhile",
    "the file was changed while its copy was being signed - the newer file is left unsigned."};
// This text and the two exit code texts have no closing period, so they can fill the %s of
// Unchanged: "signtool exited with code 1 - the file is unchanged."
inline constexpr Loc::TWording NoTimestamp{"Signer.NoTimestamp", "no timestamp service responded (%s)"};
inline constexpr Loc::TWording ExitCode{"Signer.ExitCode", "signtool exited with code %d"};
// For an exit code with a message to go with it; ExitCode is for one without, where a colon would
// lead to nothing.
inline constexpr Loc::TWording ExitCodeWith{"Signer.ExitCodeWith", "signtool exited with code %d: %s"};
inline constexpr Loc::TWording Cancelled{"Signer.Cancelled", "signing was cancelled - the file is unchanged."};
inline constexpr Loc::TWording NotVerified{"Signer.NotVerified",
                                           "the signature was not verified - the file is unchanged."};
inline constexpr Loc::TWording VerifyFailed{"Signer.VerifyFailed",
                                            "verifying the signature failed - the file is unchanged."};
// Takes the detail in the middle, so the closing words stay the same as in VerifyFailed.
inline constexpr Loc::TWording VerifyFailedWith{"Signer.VerifyFailedWith",
                                                "verifying the signature failed: %s - the file is unchanged."};
inline constexpr Loc::TWording ReplaceFailed{
    "Signer.ReplaceFailed", "the working copy was signed, but replacing the file failed (%s) - the file is unchanged."};
inline constexpr Loc::TWording Unchanged{"Signer.Unchanged", "%s - the file is unchanged."};
// The table that SigningReasonText reads back with, so a new wording must be entered here as well.
// Order matters: "verifying the signature failed - the file is unchanged." also fits Unchanged,
// with the first four words as its argument, and must meet VerifyFailed first. The two wordings
// joined on behind Unchanged end differently, so they do not collide with it.
inline constexpr auto All = Loc::Joined(std::array{TimeoutPositive,
                                                   NoDigest,
                                                   NoTokenCert,
                                                   NoCertFile,
                                                   NoAzure,
                                                   AzureNoTimestamp,
                                                   NoServerUrl,
                                                   ServerUrlInvalid,
                                                   ServerUrlApiPath,
                                                   ServerTimeoutRange,
                                                   NoClientCert,
                                                   ClientCertNeedsTls,
                                                   NoServerAlias,
                                                   TimeoutBelowServer,
                                                   NotFound,
                                                   CertNotFound,
                                                   CertExpired,
                                                   CertFileMissing,
                                                   CertFileNotRegular,
                                                   AzureFileMissing,
                                                   ServerNeedsX64,
                                                   ServerNotInstalled,
                                                   ServerDllMissing,
                                                   ServerNoToken,
                                                   ClientCertNotFound,
                                                   ClientCertExpired,
                                                   CredentialNotRead,
                                                   ReadinessUnknown,
                                                   NoFile,
                                                   NoTarget,
                                                   NoPrivateKey,
                                                   ExportFailed,
                                                   MetadataNotWritten,
                                                   MetadataExists,
                                                   NoCopy,
                                                   PipeFailed,
                                                   StartFailed,
                                                   Timeout,
                                                   ToolCancelled,
                                                   RunAborted,
                                                   NothingSigned,
                                                   ChangedMeanwhile,
                                                   NoTimestamp,
                                                   ExitCode,
                                                   ExitCodeWith,
                                                   Cancelled,
                                                   NotVerified,
                                                   VerifyFailed,
                                                   VerifyFailedWith,
                                                   ReplaceFailed,
                                                   Unchanged},
                                        std::array{ConfigErrors::DescriptionTooLong, ConfigErrors::UrlNotWeb});

} // namespace SigningReasons

/// A reason that a signing run gave in English, in the windows' language beside the English.
Loc::TBilingual SigningReasonText(std::string_view AEnglish);

} // namespace Kelm::Inkseal
