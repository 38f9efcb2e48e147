#include "signing/signtool/Kelm.SignTool.Run.h"

#include "platform/os/Authenticode.h"
#include "platform/os/Certificates.h"
#include "platform/os/CommandLine.h"
#include "platform/os/Directory.h"
#include "platform/os/FileReader.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"
#include "signing/signtool/Kelm.SignTool.KeySource.h"
#include "signing/signtool/Kelm.SignTool.Scratch.h"

#include <fmt/core.h>

#include <atomic>
#include <cstdio>
#include <functional>

namespace Kelm::SignTool {
namespace {

constexpr std::string_view SystemBundle = "/etc/ssl/certs/ca-certificates.crt";

std::atomic<bool> StopRequested = false;

/// Ends the whole run, not only the file at hand.
struct ESignToolStopped : ESignToolError
{
    using ESignToolError::ESignToolError;
};

void Print(std::string_view AText)
{
    std::fwrite(AText.data(), 1, AText.size(), stdout);
    std::fflush(stdout);
}

void PrintError(std::string_view AMessage)
{
    Print(fmt::format("SignTool Error: {}\n", AMessage));
}

std::string Osslsigncode()
{
    const auto found = FindTool("osslsigncode");
    if (!found)
        throw ESignToolError("osslsigncode is not installed on this system.");
    return *found;
}

/// osslsigncode with the secret, when there is one, readable from an inherited pipe. An empty one is none: osslsigncode
/// refuses a password file without content, and a key that needs no password opens without one.
TProcessResult RunOsslsigncode(std::vector<std::string> AArguments, const std::optional<std::string>& ASecret)
{
    TProcessOptions options{.Program = Osslsigncode()};
    if (ASecret && !ASecret->empty()) {
        options.InheritedInputs.push_back(*ASecret);
        AArguments.insert(AArguments.begin() + 1,
                          {"-readpass", fmt::format("/dev/fd/{}", InheritedInputDescriptor(0))});
    }
    options.Arguments = std::move(AArguments);
    auto result = RunAndCapture(options, {.Cancelled = [] { return StopRequested.load(); }});
    if (result.End == TProcessEnd::peCancelled)
        throw ESignToolStopped("The signtool was stopped.");
    return result;
}

bool IsElf(const std::string& AFile)
{
    const TFileReader reader(AFile);
    return reader.ReadAt(0, 4) == "\x7F"
                                  "ELF";
}

/// What osslsigncode said, less what a caller would take for a word on the timestamp service.
std::string WithoutTimestampWords(std::string_view AOutput)
{
    std::string kept;
    for (const auto& line : SplitLines(AOutput))
        if (!ContainsText(line, "timestamp server"))
            kept += line + "\n";
    return kept;
}

/// Handles the files in turn, each failure printed, then prints the summary: the counts of the files that succeeded and
/// of those that failed. Exit code 1 when any failed.
int ForEachFile(const std::vector<std::string>& AFiles, fmt::format_string<std::size_t, int> ASummary,
                const std::function<void(const std::string&)>& AHandle)
{
    int failed = 0;
    for (const auto& file : AFiles) {
        try {
            AHandle(file);
        } catch (const ESignToolStopped&) {
            throw;
        } catch (const Exception& error) {
            PrintError(error.what());
            ++failed;
        }
    }
    const auto succeeded = AFiles.size() - static_cast<std::size_t>(failed);
    Print(fmt::vformat(fmt::string_view(ASummary), fmt::make_format_args(succeeded, failed)));
    return failed == 0 ? 0 : 1;
}

[[noreturn]] void FailTimestamp(const TSignRequest& ARequest)
{
    throw ESignToolError(
        "The specified timestamp server either could not be reached or returned an invalid response: " +
        ARequest.TimestampUrl);
}

void FailOsslsigncode(const TProcessResult& AResult, const TSignRequest& ARequest, const std::string& AFile)
{
    Print(WithoutTimestampWords(AResult.Output));
    if (Contains(AResult.Output, "RFC 3161 timestamping failed"))
        FailTimestamp(ARequest);
    throw ESignToolError("An error occurred while signing: " + AFile);
}

void RunStep(const std::vector<std::string>& AArguments, const TSignRequest& ARequest, const std::string& AFile)
{
    if (const auto result = RunOsslsigncode(AArguments, std::nullopt); result.ExitCode != 0)
        FailOsslsigncode(result, ARequest, AFile);
}

/// Through a library that has the signature made elsewhere: osslsigncode writes the request, the library gets it
/// signed, and osslsigncode attaches the signature and then the timestamp.
void SignThroughLibrary(const TSignRequest& ARequest, const std::string& AFile, const TTempFolder& AScratch,
                        const std::string& ASignedCopy)
{
    using TSign = int(const char*, const char*, const char*);
    auto library = TModule::TryLoad(ARequest.Library);
    auto* sign = library ? library->Find<TSign>("BrassquillSign") : nullptr;
    if (!sign)
        throw ESignToolError("The signing library cannot be used on this system: " + ARequest.Library +
                             " (Azure Artifact Signing and other Windows libraries are not available here).");
    const auto request = AScratch / "request.p7", signature = AScratch / "signature.p7";
    const auto extracted = RunOsslsigncode(
        {"extract-data", "-h", LowerCase(ARequest.Digest), "-in", AFile, "-out", request}, std::nullopt);
    if (extracted.ExitCode != 0 && Contains(extracted.Output, "Usage:"))
        throw ESignToolError("This osslsigncode cannot sign through a library: that needs its command extract-data, "
                             "which came with version 2.6.");
    if (extracted.ExitCode != 0)
        FailOsslsigncode(extracted, ARequest, AFile);
    if (sign(ARequest.LibraryMetadata.c_str(), request.c_str(), signature.c_str()) != 0)
        throw ESignToolError("The signing library failed: " + ARequest.Library);
    const auto roots = AScratch.Write("roots.pem", TrustedRootsPem());
    const auto attached = ARequest.TimestampUrl.empty() ? ASignedCopy : AScratch / "attached";
    RunStep({"attach-signature", "-CAfile", roots, "-sigin", signature, "-in", AFile, "-out", attached}, ARequest,
            AFile);
    if (!ARequest.TimestampUrl.empty())
        RunStep({"add", "-ts", ARequest.TimestampUrl, "-in", attached, "-out", ASignedCopy}, ARequest, AFile);
}

void SignWithKey(const TSignRequest& ARequest, const std::string& AFile, const TTempFolder& AScratch,
                 const std::string& ASignedCopy)
{
    const auto key = ResolveKey(ARequest, AScratch);

    std::vector<std::string> arguments{"sign"};
    arguments.insert(arguments.end(), key.Arguments.begin(), key.Arguments.end());
    arguments.insert(arguments.end(), {"-h", LowerCase(ARequest.Digest)});
    if (!ARequest.Description.empty())
        arguments.insert(arguments.end(), {"-n", ARequest.Description});
    if (!ARequest.Url.empty())
        arguments.insert(arguments.end(), {"-i", ARequest.Url});
    if (!ARequest.TimestampUrl.empty())
        arguments.insert(arguments.end(), {"-ts", ARequest.TimestampUrl});
    arguments.insert(arguments.end(), {"-in", AFile, "-out", ASignedCopy});
    if (const auto result = RunOsslsigncode(arguments, key.Secret); result.ExitCode != 0)
        FailOsslsigncode(result, ARequest, AFile);
}

/// A writable file on the file system of the signed copy can take it by a rename.
bool MayMoveOver(const std::string& AFile, const std::string& ASignedCopy)
{
    const auto file = GetFileFacts(AFile), copy = GetFileFacts(ASignedCopy);
    return file && copy && !file->IsReadOnly && file->Identity.Device == copy->Identity.Device;
}

/// Moved over the file where the scratch folder lies on its file system, else copied in blocks, since a program may
/// be hundreds of megabytes; either way the file keeps its own mode, and a read-only one is refused.
void PutSignedCopy(const std::string& ASignedCopy, const std::string& AFile)
{
    if (MayMoveOver(AFile, ASignedCopy))
        ReplaceFileWith(AFile, ASignedCopy);
    else
        CopyFile(ASignedCopy, AFile, TIfExists::ieReplace);
}

void SignFile(const TSignRequest& ARequest, const std::string& AFile)
{
    if (!FileExists(AFile))
        throw ESignToolError("File not found: " + AFile);
    if (IsElf(AFile))
        throw ESignToolError("This file format cannot be signed because it is not recognized: " + AFile);
    const auto scratch = NewScratchFolder();
    // osslsigncode writes only to a new file, and gives it a mode of its own. That file lies in the scratch folder, so
    // that a signtool ended midway, as a cancelled run ends it, leaves nothing beside the file.
    const auto signedCopy = scratch / "signed";
    if (ARequest.Library.empty())
        SignWithKey(ARequest, AFile, scratch, signedCopy);
    else
        SignThroughLibrary(ARequest, AFile, scratch, signedCopy);
    if (!FileExists(signedCopy))
        throw ESignToolError("An error occurred while signing: " + AFile);
    if (!ARequest.TimestampUrl.empty() && TimestampMatchesSignature(signedCopy) == false)
        FailTimestamp(ARequest);
    PutSignedCopy(signedCopy, AFile);
    Print("Successfully signed: " + AFile + "\n");
}

int RunSign(const std::vector<std::string>& AArguments)
{
    const auto request = ReadSignRequest(AArguments);
    Print("Done Adding Additional Store\n");
    return ForEachFile(request.Files, "\nNumber of files successfully Signed: {}\nNumber of errors: {}\n",
                       [&](const std::string& AFile) { SignFile(request, AFile); });
}

void VerifyFile(const TVerifyRequest& ARequest, const std::string& AFile, const std::string& ARoots)
{
    if (!FileExists(AFile))
        throw ESignToolError("File not found: " + AFile);
    Print("Verifying: " + AFile + "\n");
    const auto result = RunOsslsigncode({"verify", "-CAfile", ARoots, "-TSA-CAfile", ARoots, "-in", AFile}, {});
    Print(result.Output);
    // osslsigncode also exits 0 for a signature without a timestamp, and for one whose timestamp does not verify.
    if (result.ExitCode != 0 || !Contains(result.Output, "\nSignature verification: ok"))
        throw ESignToolError("A certificate chain could not be built to a trusted root authority, or the signature "
                             "is invalid: " +
                             AFile);
    if (ARequest.RequireTimestamp && !Contains(result.Output, "Timestamp Server Signature verification: ok"))
        throw ESignToolError("The signature is not timestamped by a trusted timestamp authority: " + AFile);
    Print("Successfully verified: " + AFile + "\n");
}

int RunVerify(const std::vector<std::string>& AArguments)
{
    const auto request = ReadVerifyRequest(AArguments);
    const auto scratch = NewScratchFolder();
    const auto roots = scratch.Write("roots.pem", TrustedRootsPem());
    return ForEachFile(request.Files, "\nNumber of files successfully Verified: {}\nNumber of errors: {}\n",
                       [&](const std::string& AFile) { VerifyFile(request, AFile, roots); });
}

std::string PemOf(std::string_view ADer)
{
    std::string pem = "-----BEGIN CERTIFICATE-----\n";
    const auto base64 = Base64Encode(ADer);
    for (std::size_t at = 0; at < base64.size(); at += 64)
        pem += base64.substr(at, 64) + "\n";
    return pem + "-----END CERTIFICATE-----\n";
}

} // namespace

std::string TrustedRootsPem()
{
    auto pem = TryReadFileBytes(SystemBundle).value_or("");
    for (const auto& certificate : EnumStoredCertificates("Root"))
        pem += PemOf(certificate.Der);
    return pem;
}

void StopSignTool()
{
    StopRequested = true;
}

int RunSignTool(const std::vector<std::string>& AArguments)
{
    try {
        if (AArguments.empty())
            throw ESignToolError("A command is required: sign or verify.");
        const std::vector<std::string> rest(AArguments.begin() + 1, AArguments.end());
        RemoveLeftScratchFolders();
        if (SameText(AArguments[0], "sign"))
            return RunSign(rest);
        if (SameText(AArguments[0], "verify"))
            return RunVerify(rest);
        throw ESignToolError("Unknown command: " + AArguments[0] + " - this signtool knows sign and verify.");
    } catch (const std::exception& error) {
        PrintError(error.what());
        return 1;
    }
}

} // namespace Kelm::SignTool
