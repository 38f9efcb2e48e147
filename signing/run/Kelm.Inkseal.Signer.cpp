/*
 * Signs a file by way of a working copy beside it, so that the target is touched only by the final
 * replacement. SignProjectTarget, InksealSignFile and InksealSignFileUnattended are the entries;
 * they go through RunSigningRequest, which publishes the outcome, to RunSigning, which checks,
 * copies, shows the progress dialog and lets Decide judge the result. TRunFiles carries the state
 * of one run between these steps and tells the cleanup whether the copy still has to go. The
 * entries catch standard exceptions, log them and answer isoFailed.
 */
#include "signing/run/Kelm.Inkseal.Signer.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/os/Directory.h"
#include "platform/os/FileReader.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/PeFile.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Guid.h"
#include "platform/runtime/Hash.h"
#include "platform/runtime/Text.h"
#include "signing/core/Kelm.Inkseal.InksealServer.h"
#include "signing/core/Kelm.Inkseal.ProjectSettings.h"
#include "signing/core/Kelm.Inkseal.ReasonWordings.h"
#include "signing/core/Kelm.Inkseal.SignTool.h"
#include "signing/forms/Kelm.Inkseal.Form.Progress.h"

namespace Kelm::Inkseal {
namespace {

// Its fields are const and filled once, so each subscriber reads the same values, however late it
// asks.
class TInksealOutcomeEvent : public TInterfacedObject<IInksealOutcomeEvent>
{
public:
    TInksealOutcomeEvent(std::string AFileName, std::string ARunName, TInksealOutcome AOutcome, std::string AReason,
                         bool AUnattended)
        : FFileName(std::move(AFileName)), FRunName(std::move(ARunName)), FOutcome(AOutcome),
          FReason(std::move(AReason)), FUnattended(AUnattended)
    {}

    std::string GetFileName() const override { return FFileName; }
    std::string GetRunName() const override { return FRunName; }
    TInksealOutcome GetOutcome() const override { return FOutcome; }
    std::string GetReason() const override { return FReason; }
    bool GetUnattended() const override { return FUnattended; }

private:
    const std::string FFileName;
    const std::string FRunName;
    const TInksealOutcome FOutcome;
    const std::string FReason;
    const bool FUnattended;
};

// In the target's own folder, so that the finished copy can take its place without moving to
// another volume. "C:\Out\Demo.exe" gives "C:\Out\Demo.signing-".
std::string WorkingCopyPrefix(const std::string& AFileName)
{
    return CombinePath(ExtractFileDir(AFileName), ExtractFileStem(AFileName) + ".signing-");
}

// Takes eight of the GUID's 32 digits and keeps the extension, for example
// "Demo.signing-1a2b3c4d.exe". IsWorkingCopyOf recognises exactly this form; change both together,
// or copies left behind will no longer be found.
std::string NewWorkingCopyName(const std::string& AFileName)
{
    const auto digits = ReplaceAll(TGuid::New().ToBareString(), "-", "");
    return WorkingCopyPrefix(AFileName) + digits.substr(0, 8) + ExtractFileExt(AFileName);
}

/// Only what a run names: eight hexadecimal digits, so that a user's own "Demo.signing-original.exe" stays.
bool IsWorkingCopyOf(const std::string& AName, const std::string& AFileName)
{
    const auto prefix = ExtractFileStem(AFileName) + ".signing-";
    const auto extension = ExtractFileExt(AFileName);
    // For "Demo.exe" the length must be 13 + 8 + 4 = 25. The length test comes first and also
    // guarantees that the eight characters taken below lie between the prefix and the extension.
    if (AName.size() != prefix.size() + 8 + extension.size() || !StartsWithText(AName, prefix) ||
        !SameText(ExtractFileExt(AName), extension))
        return false;
    const auto digits = std::string_view(AName).substr(prefix.size(), 8);
    // "original" also has eight characters and passes the length test; it fails here at its first
    // letter, which is no hexadecimal digit.
    return std::ranges::all_of(digits, [](char ACharacter) { return IsHexDigit(ACharacter); });
}

/// The reason goes to the caller in English, as it reaches agents too; the log shows it in the windows' language.
TInksealOutcome Refuse(const std::string& ARunName, std::string& AReason, const Loc::TBilingual& AMessage,
                       TInksealOutcome AOutcome)
{
    AReason = AMessage.English;
    PluginLog(TKelmLogLevel::llError, ARunName + ": " + AMessage);
    return AOutcome;
}

// What RunSigning, Decide and RemoveWorkingCopy share about one run.
struct TRunFiles
{
    std::string WorkingCopy;
    std::string CopiedDigest; ///< Of the file as it was copied; a gone or unreadable file has none.
    std::uint64_t CopiedSize = 0;
    // Set once the copy has become the target; RemoveWorkingCopy then has nothing left to delete.
    bool Replaced = false;
};

/// Read in blocks: a program may be hundreds of megabytes.
std::string FileDigest(const std::string& AFileName)
{
    try {
        // Only system errors turn into an empty digest; another exception goes on to the caller.
        return FileHashHex(haSha256, AFileName);
    } catch (const EOSError&) {
        return {};
    }
}

// A missing file counts as size 0, just like an empty one, so the size alone does not prove that a
// file exists.
std::uint64_t FileSize(const std::string& AFileName)
{
    const auto facts = GetFileFacts(AFileName);
    return facts ? facts->Size : 0;
}

/// A copy of another size has changed, whatever its digest.
bool IsUnchangedCopy(const TRunFiles& AFiles)
{
    // The size is compared first because it is cheap: if it differs, the copy need not be read for
    // its digest.
    return FileSize(AFiles.WorkingCopy) == AFiles.CopiedSize && FileDigest(AFiles.WorkingCopy) == AFiles.CopiedDigest;
}

// Asks only whether the program has a certificate table, not whether the signature is valid. A
// file that cannot be read as a PE file counts as unsigned.
bool CarriesPeSignature(const std::string& AFileName)
{
    try {
        return TPeFile(AFileName).Directory(TPeDirectory::Certificates).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

/// A tool that says it signed but left an unsigned copy as it was signed nothing. (A signed program that is signed
/// again within the same second may come out byte for byte the same.) A file that differs from what was copied was
/// written while its copy was signed, by a new build for instance, and must not be replaced by an older one.
std::optional<Loc::TBilingual> ReplaceRefusal(const std::string& AFileName, const TRunFiles& AFiles)
{
    // Both halves are needed: unchanged bytes alone may belong to a program signed again within
    // the same second, and a missing PE signature alone is normal for a file of another format.
    if (IsUnchangedCopy(AFiles) && !CarriesPeSignature(AFiles.WorkingCopy))
        return Loc::FormatBoth(SigningReasons::NothingSigned.Key, SigningReasons::NothingSigned.English);
    // Also refuses if the target has been deleted meanwhile: its digest is then empty and differs
    // from the recorded one.
    if (FileDigest(AFileName) != AFiles.CopiedDigest)
        return Loc::FormatBoth(SigningReasons::ChangedMeanwhile.Key, SigningReasons::ChangedMeanwhile.English);
    return std::nullopt;
}

constexpr std::string_view SignToolErrorPrefix = "SignTool Error:";

/// Followed by " - the file is unchanged."
Loc::TBilingual FailureMessage(const TSignProgressOutcome& AProgress)
{
    // The sources are tried from the most specific to the least: a message of our own, the
    // library's diagnostic, silent timestamp servers, the tool's last error line, and at the end
    // the bare exit code.
    const auto& sign = AProgress.SignResult;
    if (!sign.ErrorMessage.English.empty())
        return sign.ErrorMessage;
    if (!sign.Diagnostic.empty())
        return Loc::Untranslated(sign.Diagnostic); // The signing library's own words, in one language.
    // A server that did not answer is not proof enough, as signing may have failed for another
    // reason; the tool's output must mention the timestamp server too.
    if (!AProgress.FailedTimestampUrls.empty() && OutputMentionsTimestampServer(sign.Output))
        return Loc::FormatBoth(SigningReasons::NoTimestamp.Key, SigningReasons::NoTimestamp.English,
                               Join(AProgress.FailedTimestampUrls, ", "));
    // The signtool says in its last error line what was wrong: a damaged certificate file, a wrong password.
    const auto error = LastLineStartingWith(sign.Output, SignToolErrorPrefix);
    // From "SignTool Error: Access is denied." the prefix is cut and "Access is denied." is shown
    // beside the exit code. Without such a line only the code is left to report.
    if (error.empty())
        return Loc::FormatBoth(SigningReasons::ExitCode.Key, SigningReasons::ExitCode.English, sign.ExitCode);
    return Loc::FormatBoth(SigningReasons::ExitCodeWith.Key, SigningReasons::ExitCodeWith.English, sign.ExitCode,
                           Trim(error.substr(SignToolErrorPrefix.size())));
}

// Judges a finished run and, as the last step, puts the copy in the target's place. Every return
// before that leaves the target as it was, so a new check belongs above the replacement. AReason
// is filled for each outcome but isoSigned.
TInksealOutcome Decide(const std::string& ARunName, const std::string& AFileName, const TInksealSettings& ASettings,
                       const TSignProgressOutcome& AProgress, TRunFiles& AFiles, std::string& AReason)
{
    // Does not go through Refuse, because a cancelled run is logged as a warning and not as an
    // error.
    if (AProgress.Cancelled) {
        const auto reason = Loc::FormatBoth(SigningReasons::Cancelled.Key, SigningReasons::Cancelled.English);
        AReason = reason.English;
        PluginLog(TKelmLogLevel::llWarning, ARunName + ": " + reason);
        return isoCancelled;
    }
    if (!AProgress.Signed) {
        // Refuse comes before the tool's output so that the log gives the reason first and the
        // details below it.
        const auto outcome = Refuse(ARunName, AReason,
                                    Loc::FormatBoth(SigningReasons::Unchanged.Key, SigningReasons::Unchanged.English,
                                                    FailureMessage(AProgress)),
                                    isoFailed);
        LogToolOutput(AProgress.SignResult.Output, true);
        return outcome;
    }
    LogToolOutput(AProgress.SignResult.Output, false);
    // If the settings demand a verification, a missing one counts as a failure: the copy is signed
    // but is not used.
    if (ASettings.VerifyAfterSign && !AProgress.VerifyRan)
        return Refuse(ARunName, AReason,
                      Loc::FormatBoth(SigningReasons::NotVerified.Key, SigningReasons::NotVerified.English), isoFailed);
    // Goes by whether the verification ran, not by the setting, so a failed one blocks the
    // replacement in either case.
    if (AProgress.VerifyRan && !AProgress.VerifyResult.Success) {
        const auto& message = AProgress.VerifyResult.ErrorMessage;
        const auto outcome =
            Refuse(ARunName, AReason,
                   message.English.empty()
                       ? Loc::FormatBoth(SigningReasons::VerifyFailed.Key, SigningReasons::VerifyFailed.English)
                       : Loc::FormatBoth(SigningReasons::VerifyFailedWith.Key, SigningReasons::VerifyFailedWith.English,
                                         message),
                   isoFailed);
        LogToolOutput(AProgress.VerifyResult.Output, true);
        return outcome;
    }
    // Done directly before the replacement, so that a build finishing during signing or
    // verification is still noticed.
    if (auto refusal = ReplaceRefusal(AFileName, AFiles))
        return Refuse(ARunName, AReason, *refusal, isoFailed);
    try {
        ReplaceFileWith(AFileName, AFiles.WorkingCopy);
        // Reached only if the replacement did not throw. After a failure the flag stays false and
        // RunSigning removes the copy.
        AFiles.Replaced = true;
    } catch (const EOSError& error) {
        return Refuse(ARunName, AReason,
                      Loc::FormatBoth(SigningReasons::ReplaceFailed.Key, SigningReasons::ReplaceFailed.English,
                                      Loc::SysErrorText(error.ErrorCode)),
                      isoFailed);
    }
    PluginLogInfo(Loc::FormatBoth("Signer.Signed", "%s: file signed.", ARunName));
    if (!AProgress.TimestampUrl.empty())
        PluginLogInfo(
            Loc::FormatBoth("Signer.TimestampFrom", "%s: timestamp from %s", ARunName, AProgress.TimestampUrl));
    if (AProgress.VerifyRan)
        PluginLogInfo(Loc::FormatBoth("Signer.Verified", "%s: signature verified.", ARunName));
    // An empty reason goes with isoSigned, both for the caller and in the published event.
    AReason.clear();
    return isoSigned;
}

// The same wording serves the caller and the event, in English only; the log line is written
// separately by the entry methods.
std::string AbortedReason(const std::exception& AError)
{
    return Loc::FormatBoth(SigningReasons::RunAborted.Key, SigningReasons::RunAborted.English,
                           ExceptionClassName(AError), Loc::ErrorText(AError))
        .English;
}

// May be called after any end of a run: it does nothing if the copy became the target, was never
// named or does not exist. A failed deletion is only a warning, so that it replaces neither the
// outcome nor an exception on its way to the caller.
void RemoveWorkingCopy(const std::string& ARunName, const TRunFiles& AFiles)
{
    if (AFiles.Replaced || AFiles.WorkingCopy.empty() || !FileExists(AFiles.WorkingCopy))
        return;
    try {
        DeleteFile(AFiles.WorkingCopy);
    } catch (const std::exception& error) {
        PluginLogWarning(Loc::FormatBoth("Signer.CopyNotRemoved", "%s: could not remove the working copy %s (%s)",
                                         ARunName, AFiles.WorkingCopy, Loc::DescribeError(error)));
    }
}

} // namespace

// Blank output leaves no trace in the log. Otherwise each line that is not blank becomes an entry
// of its own, trimmed and then indented by two spaces, so that it stands out below the message it
// belongs to.
void LogToolOutput(const std::string& AText, bool AAsError)
{
    if (Trim(AText).empty())
        return;
    const auto level = AAsError ? TKelmLogLevel::llError : TKelmLogLevel::llInfo;
    for (const auto& line : SplitLines(AText))
        if (const auto trimmed = Trim(line); !trimmed.empty())
            PluginLog(level, Loc::Untranslated("  " + trimmed)); // The tool's own words, in one language.
}

// Clears away copies of runs that ended without their cleanup, as when the process was killed. It
// is a courtesy to the folder: if the search fails, a warning is logged and signing goes on.
void RemoveStaleWorkingCopies(const std::string& ARunName, const std::string& AFileName)
{
    std::vector<TDirectoryEntry> entries;
    try {
        entries = ListDirectory(ExtractFileDir(AFileName));
    } catch (const std::exception& error) {
        PluginLogWarning(Loc::FormatBoth("Signer.NoStaleSearch",
                                         "%s: could not look for working copies of earlier runs (%s)", ARunName,
                                         Loc::DescribeError(error)));
        return;
    }
    for (const auto& entry : entries) {
        // A folder that happens to have a matching name is left alone.
        if (!entry.IsFile || !IsWorkingCopyOf(entry.Name, AFileName))
            continue;
        // Each deletion has its own try, so one locked file does not keep the others from being
        // removed.
        try {
            DeleteFile(entry.Path);
            PluginLogInfo(Loc::FormatBoth("Signer.StaleRemoved", "%s: removed the working copy of an earlier run: %s",
                                          ARunName, entry.Path));
        } catch (const std::exception& error) {
            PluginLogWarning(Loc::FormatBoth("Signer.StaleNotRemoved",
                                             "%s: could not remove the working copy of an earlier run %s (%s)",
                                             ARunName, entry.Path, Loc::DescribeError(error)));
        }
    }
}

// Checks first and copies afterwards: the refusals up to the URL check happen before anything is
// written to the folder. Expected failures come back as an outcome with AReason; unexpected ones
// are thrown on after the cleanup, and RunSigningRequest reports them.
TInksealOutcome RunSigning(const std::string& ARunName, const std::string& AFileName, const std::string& ADescription,
                           const std::string& AUrl, bool AUnattended, std::string& AReason)
{
    AReason.clear();
    // Loaded once and handed on, so that the readiness check, the signing and the later judgement
    // use the same settings.
    const auto settings = LoadInksealSettings();
    Loc::TBilingual error;
    if (!CheckSigningReady(settings, error))
        return Refuse(ARunName, AReason, error, isoNotConfigured);
    // A blank name gets its own message, since the one for a missing file would quote nothing.
    if (Trim(AFileName).empty())
        return Refuse(ARunName, AReason, Loc::FormatBoth(SigningReasons::NoFile.Key, SigningReasons::NoFile.English),
                      isoTargetMissing);
    if (!FileExists(AFileName))
        return Refuse(ARunName, AReason,
                      Loc::FormatBoth(SigningReasons::NoTarget.Key, SigningReasons::NoTarget.English, AFileName),
                      isoTargetMissing);
    // A route that stored or passed them unchecked must not put them into the prompt of the signed program.
    for (const auto& problem : {DescriptionProblem(ADescription), UrlProblem(AUrl)})
        if (!problem.English.empty())
            return Refuse(ARunName, AReason, problem, isoFailed);
    // Only a warning: the run goes on and signs without a timestamp.
    if (settings.TimestampUrls().empty())
        PluginLogWarning(
            Loc::FormatBoth("Signer.NoTimestampServer",
                            "%s: no timestamp server is configured - the signature becomes invalid when the "
                            "certificate expires.",
                            ARunName));
    PluginLogInfo(Loc::FormatBoth("Signer.Signing", "%s: signing %s", ARunName, AFileName));
    // Must run before the new copy is made, whose name fits the same pattern and which would
    // otherwise be deleted as a leftover.
    RemoveStaleWorkingCopies(ARunName, AFileName);

    TRunFiles files{.WorkingCopy = NewWorkingCopyName(AFileName)};
    TInksealOutcome outcome = isoFailed;
    try {
        // Whatever the tool makes of the copy is forced to disk before it takes the target's place, and otherwise the
        // copy is removed: forcing it here too would write the whole program to disk once more for nothing.
        CopyFile(AFileName, files.WorkingCopy, TIfExists::ieFail, TFileAccess::faOwnerOnly, TCopyKind::ckScratch);
        // Digest and size are taken from the copy before the tool changes it, so they describe
        // exactly the bytes that get signed. Taken from the target, they could already belong to a
        // newer build, and ReplaceRefusal would not notice the difference.
        files.CopiedDigest = FileDigest(files.WorkingCopy);
        files.CopiedSize = FileSize(files.WorkingCopy);
        const TSignTarget target{AFileName, files.WorkingCopy, ADescription, AUrl, ARunName};
        const auto progress = ShowSignProgress(settings, ARunName, target, AUnattended);
        // Nothing to show when the sign call never started, as when the certificate was not found.
        if (!Trim(progress.SignResult.CommandLine).empty())
            PluginLogDebug(Loc::Untranslated("  " + progress.SignResult.CommandLine));
        // May be logged for a successful run too, when one service was silent and another
        // answered.
        if (!progress.FailedTimestampUrls.empty())
            // The German text follows the number of services, which the English does not write.
            PluginLogWarning(Loc::FormatBoth("Signer.TimestampSilent", "%s: timestamp service(s) did not respond: %s",
                                             ARunName, Join(progress.FailedTimestampUrls, ", "),
                                             progress.FailedTimestampUrls.size()));
        outcome = Decide(ARunName, AFileName, settings, progress, files, AReason);
    } catch (const EOSError& copyError) {
        // Tells a failed copy from a later system error: if the target is there and the copy is
        // not, the failure becomes a normal refusal with a reason. Otherwise the copy is removed
        // and the error goes on to the caller.
        if (FileExists(AFileName) && !FileExists(files.WorkingCopy))
            outcome =
                Refuse(ARunName, AReason,
                       Loc::FormatBoth(SigningReasons::NoCopy.Key, SigningReasons::NoCopy.English, files.WorkingCopy,
                                       ExceptionClassName(copyError), Loc::ErrorText(copyError)),
                       isoFailed);
        else {
            RemoveWorkingCopy(ARunName, files);
            throw;
        }
    } catch (...) {
        // Catches every type, not only standard exceptions, because the copy must not stay behind
        // whatever ended the run.
        RemoveWorkingCopy(ARunName, files);
        throw;
    }
    // After isoSigned this does nothing, as Replaced is set; after a refusal or a cancellation it
    // deletes the copy.
    RemoveWorkingCopy(ARunName, files);
    return outcome;
}

// Reporting must not change the result: a missing bus or a standard exception while publishing is
// logged, and the outcome of the signing stands.
void PublishInksealOutcome(const std::string& ARunName, const std::string& AFileName, TInksealOutcome AOutcome,
                           const std::string& AReason, bool AUnattended)
{
    const auto bus = GetEventBus();
    if (!bus) {
        PluginLogError(
            Loc::FormatBoth("Signer.NoEventBus",
                            "%s: the host provides no event bus - the outcome of signing cannot be reported to "
                            "the caller (version mismatch: rebuild and reload the host and the plugins).",
                            ARunName));
        return;
    }
    try {
        bus->Publish(MakeRef<TInksealOutcomeEvent>(AFileName, ARunName, AOutcome, AReason, AUnattended));
    } catch (const std::exception& error) {
        PluginLogError(Loc::FormatBoth("Signer.NotPublished", "%s: could not publish the outcome of signing (%s)",
                                       ARunName, Loc::DescribeError(error)));
    }
}

// Publishes one outcome for each request, including refusals and runs ended by a standard
// exception. Requests that SignProjectTarget turns away earlier do not get here and are not
// published.
TInksealOutcome RunSigningRequest(const std::string& ARunName, const std::string& AFileName,
                                  const std::string& ADescription, const std::string& AUrl, bool AUnattended,
                                  std::string& AReason)
{
    TInksealOutcome outcome = isoFailed;
    try {
        outcome = RunSigning(ARunName, AFileName, ADescription, AUrl, AUnattended, AReason);
    } catch (const std::exception& error) {
        // Filled before publishing, so that the event and the caller receive the same text.
        AReason = AbortedReason(error);
        PublishInksealOutcome(ARunName, AFileName, isoFailed, AReason, AUnattended);
        throw;
    }
    // Stands outside the try, so a request already reported there cannot be reported a second
    // time.
    PublishInksealOutcome(ARunName, AFileName, outcome, AReason, AUnattended);
    return outcome;
}

// Tells whether the progress dialog may close itself after a failure. In doubt the answer is no:
// if the host cannot say who started the build, the dialog stays open for a person to read.
bool IsUnattendedRun(const std::string& ARunName, bool AInteractive)
{
    // A menu command comes from a person even while automation is active, so the host is not
    // asked.
    if (AInteractive)
        return false;
    const auto automation = GetAutomation();
    if (!automation) {
        PluginLogError(
            Loc::FormatBoth("Signer.NoAutomation",
                            "%s: the host provides no IKelmAutomation - it is older than this plugin (rebuild "
                            "and reload the host). The signing dialog is treated as started by a person and "
                            "stays open after a failure.",
                            ARunName));
        return false;
    }
    if (!automation->IsAutomationActive())
        return false;
    PluginLogDebug(Loc::FormatBoth(
        "Signer.Unattended", "%s: the build was started by a tool - the signing dialog closes itself after a failure.",
        ARunName));
    return true;
}

// The stem of the project file: "C:\Src\Demo.dproj" gives "Demo", which stands at the front of the
// log lines.
std::string ProjectRunName(const IOTAProject& AProject)
{
    return ExtractFileStem(AProject.GetFileName());
}

// Entry for the compile notifier (AInteractive false) and for the menu command (true). It settles
// whether and what to sign, and RunSigningRequest does the rest. Null answers isoFailed without a
// log line, which is what the menu command gets when no project is active.
TInksealOutcome SignProjectTarget(IOTAProject* AProject, bool AInteractive)
{
    if (!AProject)
        return isoFailed;
    try {
        const auto runName = ProjectRunName(*AProject);
        const auto settings = ReadProjectSettings(AProject);
        // These two conditions bind only builds; someone who chose the command has already
        // decided.
        if (!AInteractive) {
            if (!settings.Enabled)
                return isoSkipped;
            const auto configuration = ActiveConfigurationName(*AProject);
            // A configuration that could not be determined arrives here as an empty name.
            if (!settings.AppliesToConfiguration(configuration)) {
                PluginLogDebug(Loc::FormatBoth("Signer.ConfigurationOff",
                                               "%s: configuration \"%s\" is not set up for signing (%s)", runName,
                                               configuration, settings.Configurations));
                return isoSkipped;
            }
        }
        // Holds for the menu command as well. It is checked before the target file is looked up,
        // so a project for another platform is skipped and not reported as lacking a target.
        if (const auto platform = AProject->GetCurrentPlatform(); !IsSignedPlatform(platform)) {
            PluginLogInfo(Loc::FormatBoth("Signer.PlatformUnsigned",
                                          "%s: the build for platform \"%s\" is left unsigned - only programs and "
                                          "libraries of the Windows platforms can be signed.",
                                          runName, platform));
            return isoSkipped;
        }
        const auto target = ProjectTargetFile(*AProject);
        // Also reached when the lookup threw, as ProjectTargetFile logs that and answers with an
        // empty name. Whether the file exists is checked later, in RunSigning.
        if (Trim(target).empty()) {
            PluginLogError(Loc::FormatBoth("Signer.NoTargetName",
                                           "%s: the IDE provides no target file for this project.", runName));
            return isoTargetMissing;
        }
        // Needed for the call but not used afterwards: Refuse has logged the reason and the event
        // carries it.
        std::string reason;
        return RunSigningRequest(runName, target, settings.Description, settings.Url,
                                 IsUnattendedRun(runName, AInteractive), reason);
    } catch (const std::exception& error) {
        PluginLogError(Loc::FormatBoth("Signer.Aborted", "Signing run aborted (%s): %s", ExceptionClassName(error),
                                       Loc::ErrorText(error)));
        return isoFailed;
    }
}

// For a person at the screen: the run is attended and the reason stays in the log and the event.
// The run is named after the file with its extension, for example "Setup.exe".
TInksealOutcome InksealSignFile(const std::string& AFileName, const std::string& ADescription, const std::string& AUrl)
{
    try {
        std::string reason;
        return RunSigningRequest(ExtractFileName(AFileName), AFileName, ADescription, AUrl, false, reason);
    } catch (const std::exception& error) {
        PluginLogError(Loc::FormatBoth("Signer.Aborted", "Signing run aborted (%s): %s", ExceptionClassName(error),
                                       Loc::ErrorText(error)));
        return isoFailed;
    }
}

// Differs from InksealSignFile in two points: the dialog runs unattended, and the caller gets the
// reason, also after an exception.
TInksealOutcome InksealSignFileUnattended(const std::string& AFileName, const std::string& ADescription,
                                          const std::string& AUrl, std::string& AReason)
{
    try {
        return RunSigningRequest(ExtractFileName(AFileName), AFileName, ADescription, AUrl, true, AReason);
    } catch (const std::exception& error) {
        AReason = AbortedReason(error);
        PluginLogError(Loc::FormatBoth("Signer.Aborted", "Signing run aborted (%s): %s", ExceptionClassName(error),
                                       Loc::ErrorText(error)));
        return isoFailed;
    }
}

// Loads the settings anew on each call, so a change shows at once. If they cannot be loaded, the
// answer is false with a reason, since callers such as ConfigJson rely on getting both.
bool InksealIsConfigured(Loc::TBilingual& AReason)
{
    try {
        return CheckSigningReady(LoadInksealSettings(), AReason);
    } catch (const std::exception& error) {
        AReason = Loc::FormatBoth(SigningReasons::ReadinessUnknown.Key, SigningReasons::ReadinessUnknown.English,
                                  ExceptionClassName(error), Loc::ErrorText(error));
        return false;
    }
}

// An empty result means that there are no project options or that the query failed; only the
// failure is logged here.
std::string ProjectTargetFile(IOTAProject& AProject)
{
    try {
        const auto options = AProject.GetProjectOptions();
        return options ? options->GetTargetName() : std::string();
    } catch (const std::exception& error) {
        PluginLogError(Loc::FormatBoth("Signer.NoTargetFile",
                                       "Could not determine the target file of the project (%s): %s",
                                       ExceptionClassName(error), Loc::ErrorText(error)));
        return {};
    }
}

// Empty if the project offers no configurations, if none is active or if the query failed.
std::string ActiveConfigurationName(IOTAProject& AProject)
{
    try {
        const auto configurations = ProjectConfigurations(AProject);
        const auto active = configurations ? configurations->GetActiveConfiguration() : nullptr;
        return active ? active->GetName() : std::string();
    } catch (const std::exception& error) {
        PluginLogError(Loc::FormatBoth("Signer.NoActiveConfiguration",
                                       "Could not determine the active build configuration (%s): %s",
                                       ExceptionClassName(error), Loc::ErrorText(error)));
        return {};
    }
}

std::vector<std::string> BuildableConfigurationNames(IOTAProject& AProject)
{
    try {
        // The namespace selects the function of the same name in Kelm; without it this function
        // would call itself. The wrapper adds that a failure is logged and yields an empty list.
        return Kelm::BuildableConfigurationNames(AProject);
    } catch (const std::exception& error) {
        PluginLogError(Loc::FormatBoth("Signer.NoConfigurations",
                                       "Could not determine the build configurations (%s): %s",
                                       ExceptionClassName(error), Loc::ErrorText(error)));
        return {};
    }
}

} // namespace Kelm::Inkseal
