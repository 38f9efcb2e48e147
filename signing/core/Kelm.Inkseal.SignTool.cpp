/*
 * Turns signing settings and one target file into a signtool command line, after locating the tool
 * and checking that the chosen certificate source is usable. CheckSigningReady reports problems in
 * advance; BuildSignCommand builds the line to run, and both locate the tool through FindSignTool.
 * BuildSignArguments expects settings that PrepareTokenSettings has already adapted for a token
 * with a PIN. Temporary files made on the way travel in TSignCommand, and whoever runs the command
 * has to delete them afterwards. The finished line can hold a PIN or password in clear text, so
 * MaskCommandLine has to come before any display or log.
 */
#include "signing/core/Kelm.Inkseal.SignTool.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/CommandLine.h"
#include "platform/os/Directory.h"
#include "platform/os/Environment.h"
#include "platform/os/FileReader.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "signing/core/Kelm.Inkseal.Certificates.h"
#include "signing/core/Kelm.Inkseal.InksealServer.h"
#include "signing/core/Kelm.Inkseal.ReasonWordings.h"

#include <cstring>

namespace Kelm::Inkseal {
namespace {

Loc::TBilingual NotFoundMessage()
{
    return Loc::FormatBoth(SigningReasons::NotFound.Key, SigningReasons::NotFound.English);
}

std::optional<std::string> ExistingTool(const std::string& APath)
{
    return LocateTool(APath);
}

/// The highest version folder below a kit's "bin" with an x64, else an x86 signtool.
std::string FindSignToolInKit(const std::string& ABinFolder)
{
    std::string hit, hitVersion;
    const auto folders = TryListDirectory(ABinFolder);
    if (!folders)
        return {};
    for (const auto& entry : *folders) {
        // A folder replaces the hit only if its version is higher and it really contains a tool.
        // With a tool in 10.0.1 and none in 10.0.2, the hit is 10.0.1, whatever order the folders
        // are listed in.
        if (!entry.IsDirectory || (!hit.empty() && CompareVersions(entry.Name, hitVersion) <= 0))
            continue;
        for (const auto* architecture : {"x64", "x86"})
            if (const auto tool = ExistingTool(CombinePath(entry.Path, architecture, "signtool.exe"))) {
                hit = *tool;
                hitVersion = entry.Name;
                break;
            }
    }
    return hit;
}

// Any tool in the version 10 kit wins over one in 8.1; the copy in the App Certification Kit is
// the last resort. An empty string means none was found.
std::string FindInProgramFiles()
{
    auto programFiles = GetEnvironmentVariable("ProgramFiles(x86)");
    // A Windows without a separate x86 program folder lacks the first variable.
    if (programFiles.empty())
        programFiles = GetEnvironmentVariable("ProgramFiles");
    if (programFiles.empty())
        return {};
    const auto kits = CombinePath(programFiles, "Windows Kits");
    for (const auto* version : {"10", "8.1"})
        if (auto hit = FindSignToolInKit(CombinePath(kits, version, "bin")); !hit.empty())
            return hit;
    return ExistingTool(CombinePath(kits, "10", "App Certification Kit", "signtool.exe")).value_or("");
}

// Joins trimmed pieces with single spaces and drops blank ones, so empty additional parameters
// leave no trace. A value whose outer spaces matter must arrive already quoted.
void AppendArgument(std::string& ALine, std::string_view APiece)
{
    const auto piece = Trim(APiece);
    if (piece.empty())
        return;
    if (!ALine.empty())
        ALine += ' ';
    ALine += piece;
}

std::string Q(std::string_view AText)
{
    return QuoteArgument(Trim(AText));
}

// PIN 1234 and container box give [{{1234}}]=box. MaskCommandLine searches for these same
// brackets, so both must change together. A PIN of spaces counts as none, but a real one is
// inserted untrimmed.
std::string TokenContainerArgument(const TInksealSettings& ASettings)
{
    const auto container = Trim(ASettings.TokenContainer);
    return Trim(ASettings.TokenPin).empty() ? container : "[{{" + ASettings.TokenPin + "}}]=" + container;
}

/// The certificate of the token source in the user's personal store.
bool FindTokenCertificate(const TInksealSettings& ASettings, TKelmCertificate& ACertificate, Loc::TBilingual& AError)
{
    if (FindCertificateByThumbprint(ASettings.TokenSha1, ACertificate))
        return true;
    return Fails(AError, Loc::FormatBoth(SigningReasons::CertNotFound.Key, SigningReasons::CertNotFound.English,
                                         Trim(ASettings.TokenSha1)));
}

/// A token with a PIN is signed in the file form: the exported certificate, its provider and the decorated
/// container, since signtool takes no password with /sha1.
bool PrepareTokenSettings(const TInksealSettings& ASettings, TInksealSettings& APrepared, Loc::TBilingual& AError)
{
    APrepared = ASettings;
    // Other sources, and a token without a PIN, go on as an unchanged copy.
    if (ASettings.Provider != ispHardwareToken || Trim(ASettings.TokenPin).empty())
        return true;
    TKelmCertificate certificate;
    if (!FindTokenCertificate(ASettings, certificate, AError))
        return false;
    // Both names are needed: with either one blank, BuildSignArguments would leave out /csp or /kc
    // and signtool could not find the key.
    if (certificate.ProviderName.empty() || certificate.ContainerName.empty())
        return Fails(AError, Loc::FormatBoth(SigningReasons::NoPrivateKey.Key, SigningReasons::NoPrivateKey.English));
    // The file carries just the certificate; the private key stays with its provider.
    // BuildSignCommand recognises the export by the changed Provider and takes over the file's
    // deletion.
    const auto exported = NewTemporaryFileName(".cer");
    if (!ExportCertificate(ASettings.TokenSha1, exported))
        return Fails(AError,
                     Loc::FormatBoth(SigningReasons::ExportFailed.Key, SigningReasons::ExportFailed.English, exported));
    APrepared.Provider = ispCertificateFile;
    APrepared.TokenCertFile = exported;
    APrepared.TokenCsp = certificate.ProviderName;
    APrepared.TokenContainer = certificate.ContainerName;
    // A password left in the settings would otherwise be added as /p for the exported file.
    APrepared.CertFilePassword.clear();
    return true;
}

std::string BuildSignArguments(const TInksealSettings& ASettings, const TSignTarget& ATarget,
                               const std::string& AMetadataFile)
{
    std::string line;
    AppendArgument(line, "sign");
    AppendArgument(line, "/fd " + Q(ASettings.DigestAlgorithm));
    // Just the first URL goes on the line. /td qualifies /tr, so without a timestamp server both
    // are left out.
    if (const auto urls = ASettings.TimestampUrls(); !urls.empty()) {
        AppendArgument(line, "/tr " + Q(urls.front()));
        AppendArgument(line, "/td " + Q(ASettings.DigestAlgorithm));
    }
    switch (ASettings.Provider) {
    case ispHardwareToken:
        AppendArgument(line, "/sha1 " + Q(ASettings.TokenSha1));
        break;
    case ispCertificateFile:
        AppendArgument(line, "/f " + Q(ASettings.TokenCertFile));
        if (!Trim(ASettings.TokenCsp).empty())
            AppendArgument(line, "/csp " + Q(ASettings.TokenCsp));
        if (!Trim(ASettings.TokenContainer).empty())
            AppendArgument(line, "/kc " + Q(TokenContainerArgument(ASettings)));
        // The test trims, but the password itself is quoted untrimmed, since a leading or trailing
        // space belongs to it.
        if (!Trim(ASettings.CertFilePassword).empty())
            AppendArgument(line, "/p " + QuoteArgument(ASettings.CertFilePassword));
        break;
    case ispAzureTrustedSigning:
        AppendArgument(line, "/dlib " + Q(ASettings.AzureDlib));
        AppendArgument(line, "/dmdf " + Q(ASettings.AzureMetadata));
        break;
    // AMetadataFile is filled by BuildSignCommand for this source alone; the other cases do not
    // read it.
    case ispInksealServer:
        AppendArgument(line, "/dlib " + Q(BrassquillLibraryPath()));
        AppendArgument(line, "/dmdf " + Q(AMetadataFile));
        break;
    }
    if (!Trim(ATarget.Description).empty())
        AppendArgument(line, "/d " + Q(ATarget.Description));
    if (!Trim(ATarget.Url).empty())
        AppendArgument(line, "/du " + Q(ATarget.Url));
    // Goes in unquoted, because it may hold several options. The file name stays behind it as the
    // last argument.
    AppendArgument(line, ASettings.AdditionalParams);
    AppendArgument(line, Q(ATarget.EffectiveFileName()));
    return line;
}

// The checks run from the local tool to the login, and the first failure decides the message.
// signtool loads the library into its own process, so the tool's architecture matters here.
bool CheckServerSourceReady(const TInksealSettings& ASettings, Loc::TBilingual& AError)
{
    const auto tool = FindSignTool(ASettings.SignToolPath);
    if (!IsX64Executable(tool))
        return Fails(AError,
                     Loc::FormatBoth(SigningReasons::ServerNeedsX64.Key, SigningReasons::ServerNeedsX64.English, tool));
    const auto library = BrassquillLibraryPath();
    // An empty path and a path with no file behind it are told apart, so that each gets its own
    // message.
    if (library.empty())
        return Fails(AError, Loc::FormatBoth(SigningReasons::ServerNotInstalled.Key,
                                             SigningReasons::ServerNotInstalled.English));
    if (!FileExists(library))
        return Fails(AError, Loc::FormatBoth(SigningReasons::ServerDllMissing.Key,
                                             SigningReasons::ServerDllMissing.English, library));
    TServerLoginKind kind = slkNone;
    if (!ServerLogin(ASettings, kind, AError))
        return false;
    if (kind == slkNone)
        return Fails(AError, Loc::FormatBoth(SigningReasons::ServerNoToken.Key, SigningReasons::ServerNoToken.English,
                                             Trim(ASettings.InksealServerUrl)));
    // A client certificate can be examined further on this machine; another kind of login counts
    // as ready once it is found.
    if (kind == slkClientCertificate)
        return CheckClientCertificate(ASettings.InksealServerClientCert, AError);
    return true;
}

/// The end of the quoted argument that begins before AFrom: its first quote not escaped by an odd run of backslashes.
std::size_t ClosingQuote(std::string_view ALine, std::size_t AFrom)
{
    // In a\"b" searched from 0, the quote at 2 follows one backslash and is skipped; the one at 4
    // is returned. In a\\" the two backslashes stand for one literal backslash, so the quote at 3
    // does close the argument.
    for (auto at = ALine.find('"', AFrom); at != std::string_view::npos; at = ALine.find('"', at + 1)) {
        std::size_t backslashes = 0;
        while (at > backslashes && ALine[at - 1 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return at;
    }
    return std::string_view::npos;
}

} // namespace

void TSignCommand::DeleteTempFiles()
{
    for (const auto& file : TempFiles)
        if (!file.empty()) {
            // One file that cannot be deleted must not keep the others from being tried. The list
            // keeps its names.
            try {
                DeleteFile(file);
            } catch (const std::exception&) {
            }
        }
}

// A configured path that leads to no tool is not an error: the search goes on through the Windows
// kits and then the search path, so the result can differ from the setting. Empty means that no
// tool was found.
std::string FindSignTool(const std::string& AConfiguredPath)
{
    if (const auto configured = Trim(AConfiguredPath); !configured.empty())
        if (const auto tool = ExistingTool(configured))
            return *tool;
    if (auto kit = FindInProgramFiles(); !kit.empty())
        return kit;
    for (const auto& folder : SearchPathFolders())
        if (const auto tool = ExistingTool(CombinePath(folder, "signtool.exe")))
            return *tool;
    return {};
}

// Judges by the file header without running the program. A file that cannot be read counts as not
// x64.
bool IsX64Executable(const std::string& APath)
{
    try {
        const TFileReader reader(APath);
        const auto header = reader.ReadAt(0, 64);
        // The ELF test reads bytes 18 and 19, so it needs at least 20; the PE test below asks for
        // all 64.
        if (header.size() < 20)
            return false;
        // Reads a little-endian word: the bytes 64 86 give 0x8664. Without the casts to unsigned
        // char, a byte above 0x7F could turn negative and spoil the upper bits.
        const auto word = [](std::string_view ABytes, std::size_t AAt) {
            return static_cast<uint16_t>(static_cast<unsigned char>(ABytes[AAt]) |
                                         static_cast<unsigned char>(ABytes[AAt + 1]) << 8);
        };
        // The literal is split because E is a hexadecimal digit and would otherwise be read as
        // part of the \x escape.
        if (header.starts_with("\x7F"
                               "ELF"))
            return header[4] == 2 && word(header, 18) == 62; // 64-bit, x86-64
        if (header.size() < 64 || word(header, 0) != 0x5A4D)
            return false;
        uint32_t peOffset = 0;
        // Bytes 60 to 63 hold the offset of the PE header. memcpy reads them without any demand on
        // alignment.
        std::memcpy(&peOffset, header.data() + 60, 4);
        const auto pe = reader.ReadAt(peOffset, 24);
        // The explicit length keeps both zero bytes in the comparison; a plain literal would end
        // at the first. The machine type follows at offset 4.
        return pe.size() == 24 && pe.starts_with(std::string_view("PE\0\0", 4)) && word(pe, 4) == 0x8664;
    } catch (const std::exception&) {
        return false;
    }
}

bool CheckClientCertificate(const std::string& AThumbprint, Loc::TBilingual& AError)
{
    TKelmCertificate certificate;
    // A certificate without its private key cannot prove who logs in, so it gets the same message
    // as a missing one.
    if (!FindCertificateByThumbprint(AThumbprint, certificate) || !certificate.HasPrivateKey)
        return Fails(AError, Loc::FormatBoth(SigningReasons::ClientCertNotFound.Key,
                                             SigningReasons::ClientCertNotFound.English, Trim(AThumbprint)));
    if (certificate.IsExpired())
        return Fails(AError, Loc::FormatBoth(SigningReasons::ClientCertExpired.Key,
                                             SigningReasons::ClientCertExpired.English, certificate.Subject));
    return true;
}

// Tests the settings first, then the tool, then the source, and stops at the first problem. AError
// is cleared at the start, so a text from an earlier call does not survive a success.
bool CheckSigningReady(const TInksealSettings& ASettings, Loc::TBilingual& AError)
{
    AError = {};
    if (!ASettings.Validate(AError))
        return false;
    if (FindSignTool(ASettings.SignToolPath).empty())
        return Fails(AError, NotFoundMessage());
    switch (ASettings.Provider) {
    case ispHardwareToken: {
        TKelmCertificate certificate;
        if (!FindTokenCertificate(ASettings, certificate, AError))
            return false;
        if (certificate.IsExpired())
            return Fails(AError, Loc::FormatBoth(SigningReasons::CertExpired.Key, SigningReasons::CertExpired.English,
                                                 certificate.Subject));
        return true;
    }
    case ispCertificateFile:
        // Something that exists but is no regular file, such as a folder, gets its own message
        // instead of being called missing. The file's content and password are not tested here.
        if (PathExists(ASettings.TokenCertFile) && !FileExists(ASettings.TokenCertFile))
            return Fails(AError, Loc::FormatBoth(SigningReasons::CertFileNotRegular.Key,
                                                 SigningReasons::CertFileNotRegular.English, ASettings.TokenCertFile));
        if (!FileExists(ASettings.TokenCertFile))
            return Fails(AError, Loc::FormatBoth(SigningReasons::CertFileMissing.Key,
                                                 SigningReasons::CertFileMissing.English, ASettings.TokenCertFile));
        return true;
    case ispAzureTrustedSigning:
        for (const auto* file : {&ASettings.AzureDlib, &ASettings.AzureMetadata})
            if (!FileExists(*file))
                return Fails(AError, Loc::FormatBoth(SigningReasons::AzureFileMissing.Key,
                                                     SigningReasons::AzureFileMissing.English, *file));
        return true;
    case ispInksealServer:
        return CheckServerSourceReady(ASettings, AError);
    }
    // Reached only by a provider value outside the cases above, each of which returns.
    return true;
}

// Searches for the tool anew on each call, independently of an earlier readiness check.
// ACommandLine is written only on success.
bool BuildToolCommandLine(const TInksealSettings& ASettings, const std::string& AArguments, std::string& ACommandLine,
                          Loc::TBilingual& AError)
{
    const auto tool = FindSignTool(ASettings.SignToolPath);
    if (tool.empty())
        return Fails(AError, NotFoundMessage());
    ACommandLine = "\"" + tool + "\" " + AArguments;
    return true;
}

// Returns a complete command along with the temporary files it refers to, or false with ACommand
// empty. After success the files must outlast the child process, which reads them.
bool BuildSignCommand(const TInksealSettings& ASettings, const TSignTarget& ATarget, TSignCommand& ACommand,
                      Loc::TBilingual& AError)
{
    ACommand = {};
    const auto fail = [&](Loc::TBilingual AMessage) {
        // Deletion comes before the reset, which would forget the file names.
        ACommand.DeleteTempFiles();
        ACommand = {};
        return Fails(AError, std::move(AMessage));
    };
    TInksealSettings prepared;
    if (!PrepareTokenSettings(ASettings, prepared, AError))
        return false;
    // The switch from token to file form shows that a certificate was exported. A certificate file
    // the user configured had that provider from the start, so it never lands on the deletion
    // list.
    if (ASettings.Provider == ispHardwareToken && prepared.Provider == ispCertificateFile)
        ACommand.TempFiles.push_back(prepared.TokenCertFile);
    std::string metadata;
    if (prepared.Provider == ispInksealServer) {
        TServerLoginKind kind = slkNone;
        Loc::TBilingual error;
        // The login kind is settled first, because both the metadata file and the child's
        // environment depend on it.
        if (!ServerLogin(prepared, kind, error) ||
            !WriteServerMetadataFile(prepared, kind, SignRequestLabel(ATarget), metadata, error))
            return fail(error);
        ACommand.TempFiles.push_back(metadata);
        // When the stored token is the chosen login, the child is to run without the token
        // variable in its environment.
        if (kind == slkTokenStored)
            ACommand.RemovedVariables = {std::string(TokenVariable)};
    }
    Loc::TBilingual error;
    if (!BuildToolCommandLine(prepared, BuildSignArguments(prepared, ATarget, metadata), ACommand.CommandLine, error))
        return fail(error);
    return true;
}

// /tw warns about a missing timestamp, so it is added only when a timestamp server is configured.
// Verifying needs no certificate source and makes no temporary file.
bool BuildVerifyCommandLine(const TInksealSettings& ASettings, const std::string& AFileName, std::string& ACommandLine,
                            Loc::TBilingual& AError)
{
    const auto arguments =
        std::string("verify /pa ") + (ASettings.TimestampUrls().empty() ? "" : "/tw ") + Q(AFileName);
    return BuildToolCommandLine(ASettings, arguments, ACommandLine, AError);
}

std::string QuoteArgument(std::string_view AText)
{
    return AlwaysQuotedArgument(AText);
}

// The PIN's mask ends at the last "}}]" of its own argument, not at the first: a PIN may hold "}}]" itself, and
// would otherwise be logged in part.
std::string MaskCommandLine(std::string_view ACommandLine)
{
    std::string line(ACommandLine);
    if (const auto open = line.find("[{{"); open != std::string::npos) {
        // Bounds the search to the quoted argument, so a later "}}]" elsewhere on the line cannot
        // stretch the mask over other arguments.
        const auto end = ClosingQuote(line, open + 3);
        const auto close = std::string_view(line).substr(0, end).rfind("}}]");
        // With [{{1234}}]=box at position 0, the PIN starts at 3 and close is 7, so 7 - 0 - 3 = 4
        // characters are replaced and the brackets stay.
        if (close != std::string::npos && close >= open + 3)
            line.replace(open + 3, close - open - 3, "***");
    }
    // Searches the line after the PIN was masked, since that may have shifted the positions. The
    // pattern is five characters long, so option + 5 is the first character of the password.
    if (const auto option = line.find(" /p \""); option != std::string::npos) {
        const auto start = option + 5;
        if (const auto end = ClosingQuote(line, start); end != std::string::npos)
            line.replace(start, end - start, "***");
    }
    return line;
}

bool OutputMentionsTimestampServer(std::string_view AOutput)
{
    return Contains(LowerCase(AOutput), "timestamp server");
}

// Run name Setup and file App.exe give "Inkseal Setup App.exe"; a run named app.exe is not
// followed by the same file name again. The label uses FileName, not the work file that may be
// signed in its place.
std::string SignRequestLabel(const TSignTarget& ATarget)
{
    std::string label = "Inkseal";
    const auto runName = Trim(ATarget.RunName);
    if (!runName.empty())
        label += " " + runName;
    const auto fileName = ExtractFileName(Trim(ATarget.FileName));
    if (!fileName.empty() && !SameText(fileName, runName))
        label += " " + fileName;
    return label;
}

} // namespace Kelm::Inkseal
