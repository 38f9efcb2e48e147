/*
 * Drives signtool through one or two stages in a modal dialog: signing, repeated with the next
 * timestamp service if one does not respond, and then verifying if the settings ask for it.
 * StartStage builds the command and starts the process, a timer calls TimerTick until it ends, and
 * FinishStage records the result and either starts another stage, closes the dialog or shows a
 * failure. FOutcome collects the results of all stages and is what the caller gets; the modal
 * result is not passed on. FDecided and FFailed tell the close handler whether a close still means
 * a cancel.
 */
#include "signing/forms/Kelm.Inkseal.Form.Progress.h"

#include "common/ide/Kelm.OTAHelper.BaseForm.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.WorkWindow.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Timer.h"

namespace Kelm::Inkseal {
namespace {

// A run begins with ssSigning; ssVerifying follows only a successful signing.
enum TSignStage { ssSigning, ssVerifying };

class TfrmInksealProgress : public TBaseForm
{
public:
    TfrmInksealProgress(const TInksealSettings& ASettings, const std::string& ARunName, const TSignTarget& ATarget,
                        bool ACloseOnFailure)
        : FSettings(ASettings), FTarget(ATarget), FTimestampUrls(ASettings.TimestampUrls()),
          FCloseOnFailure(ACloseOnFailure)
    {
        SetName("frmInksealProgress");
        SetCaption("Code signing");
        SetBorderStyle(bsDialog);
        Position = poMainFormCenter;
        lblStep.SetWordWrap(true);
        lblFile.SetEllipsisPosition(epPathEllipsis);
        lblFile.SetShowAccelChar(false);
        pbProgress.SetStyle(pbstMarquee);
        memOutput.SetReadOnly(true);
        btnCancel.SetCancel(true);
        btnCancel.OnClick = [this] { CancelClicked(); };
        OnCloseQuery = [this](bool&) { CloseRequested(); };
        tmrPoll.SetInterval(100);
        tmrPoll.OnTimer = [this] { TimerTick(); };
        SetLayout(Column({lblStep, lblFile, pbProgress, Grow(memOutput), Row({Stretch(), btnCancel})}));
        SetClientSize(560, 320);
        LocalizeComponents(*this);
        SetCaption(Loc::Format("Progress.Caption", "Code signing - %s", ARunName));
        lblFile.SetCaption(ATarget.FileName);
        lblFile.SetHint(ATarget.FileName);
        // Deferred so that OnShow returns first: StartStage can fail at once and, in an unattended
        // run, already set the modal result.
        OnShow = [this] { Defer(*this, [this] { StartStage(ssSigning); }); };
    }

    ~TfrmInksealProgress() override
    {
        tmrPoll.SetEnabled(false);
        // The process is released before the temporary files of the command it was started with
        // are deleted.
        FProcess.reset();
        FCommand.DeleteTempFiles();
        UnmarkWorkWindow(Handle());
    }

    const TSignProgressOutcome& Outcome() const { return FOutcome; }

protected:
    // The mark belongs to a window handle, so it is set whenever a window is created. Passing
    // !FFailed keeps a window created after a failure from being marked as working again.
    void CreateWnd() override
    {
        TBaseForm::CreateWnd();
        MarkWorkWindow(Handle(), !FFailed);
    }

    void DoHide() override
    {
        UnmarkWorkWindow(Handle());
        TBaseForm::DoHide();
    }

private:
    // Prepares and starts one stage. FStage is set first because StageResult() selects the result
    // record by it. Failures to build or to start the command end here in ShowFailure, without the
    // timer running.
    void StartStage(TSignStage AStage)
    {
        FStage = AStage;
        FProcess.reset(); // its output is in the completed text already
        std::string commandLine;
        Loc::TBilingual error;
        std::vector<std::string> removed;
        bool prepared = false;
        if (AStage == ssSigning) {
            lblStep.SetCaption(Loc::Text("Progress.Signing", "Signing the file..."));
            auto settings = FSettings;
            // The settings are copied for each attempt so that only this command gets the current
            // timestamp service and FSettings stays as it was passed in. An empty list leaves the
            // address empty.
            settings.TimestampUrl = FTimestampIndex < FTimestampUrls.size() ? FTimestampUrls[FTimestampIndex] : "";
            prepared = BuildSignCommand(settings, FTarget, FCommand, error);
            commandLine = FCommand.CommandLine;
            removed = FCommand.RemovedVariables;
        } else {
            lblStep.SetCaption(Loc::Text("Progress.Verifying", "Verifying the signature..."));
            prepared = BuildVerifyCommandLine(FSettings, FTarget.EffectiveFileName(), commandLine, error);
        }
        if (!prepared) {
            StageResult().ErrorMessage = error;
            // A verification that could not even start counts as run, so the caller finds its
            // error in VerifyResult.
            FOutcome.VerifyRan |= AStage == ssVerifying;
            ShowFailure(error.Shown);
            return;
        }
        // The log gets the masked command line while Start below gets the real one. Text added to
        // FCompleted appears in the memo, so an unmasked command line must not go there.
        FCompleted += MaskCommandLine(commandLine) + "\r\n";
        RefreshMemo();
        FProcess = std::make_unique<TSignToolProcess>("signtool");
        if (FProcess->Start(commandLine, FSettings.TimeoutSeconds, removed)) {
            tmrPoll.SetEnabled(true);
            return;
        }
        StageResult() = FProcess->ResultInfo();
        FOutcome.VerifyRan |= AStage == ssVerifying;
        if (AStage == ssSigning)
            DropCommand();
        ShowFailure(StageResult().ErrorMessage.Shown);
    }

    TSignToolResult& StageResult() { return FStage == ssSigning ? FOutcome.SignResult : FOutcome.VerifyResult; }

    void TimerTick()
    {
        if (!FProcess) {
            tmrPoll.SetEnabled(false);
            return;
        }
        RefreshMemo();
        if (FProcess->Poll())
            return;
        tmrPoll.SetEnabled(false);
        RefreshMemo();
        FinishStage();
    }

    // Shows the finished text plus the live output of the current process. The caret goes to the
    // end in UTF-16 units, as the edit control counts them: an "ä" takes two bytes in UTF-8 but is
    // one position.
    void RefreshMemo()
    {
        // The memo keeps its scroll position while nothing changes.
        const auto text = AdjustLineBreaks(FCompleted + (FProcess ? FProcess->CurrentOutput() : ""), "\r\n");
        if (memOutput.Text() != text) {
            memOutput.SetText(text);
            memOutput.Select(static_cast<int>(Utf16Length(text)), 0);
        }
    }

    // Deletes the temporary files of a signing command that has ended or did not start, and resets
    // it. A further attempt builds a new command.
    void DropCommand()
    {
        FCommand.DeleteTempFiles();
        FCommand = {};
    }

    // Evaluates a process that has ended. The process is released before its output joins
    // FCompleted, otherwise RefreshMemo would show that output twice.
    void FinishStage()
    {
        const auto result = FProcess->ResultInfo();
        FProcess.reset();
        FCompleted += result.Output;
        // Ends the output with a line break, so that the next command line or message begins on
        // its own line.
        if (!FCompleted.empty() && !FCompleted.ends_with('\n'))
            FCompleted += "\r\n";
        if (FStage == ssVerifying) {
            FOutcome.VerifyRan = true;
            FOutcome.VerifyResult = result;
            if (result.Cancelled)
                return CloseWith(mrCancel, true);
            if (result.Success)
                return CloseWith(mrOk);
            return ShowFailure(
                !result.ErrorMessage.Shown.empty()
                    ? result.ErrorMessage.Shown
                    : Loc::Text("Progress.VerifyFailed", "Verifying the signature failed - the file is unchanged."));
        }
        FOutcome.SignResult = result;
        DropCommand();
        if (result.Cancelled)
            return CloseWith(mrCancel, true);
        const bool usedTimestamp = FTimestampIndex < FTimestampUrls.size();
        if (usedTimestamp)
            FOutcome.TimestampUrl = FTimestampUrls[FTimestampIndex];
        // Only a missing timestamp service leads to another attempt. With services A and B, a
        // failure of A puts A on the failed list, raises the index from 0 to 1 and signs again
        // with B. If B fails too, 1 + 1 < 2 is false and the failure is shown. The index only
        // grows, so each entry is tried at most once.
        if (!result.Success && result.ErrorMessage.Shown.empty() && usedTimestamp &&
            OutputMentionsTimestampServer(result.Output)) {
            FOutcome.FailedTimestampUrls.push_back(FOutcome.TimestampUrl);
            if (FTimestampIndex + 1 < FTimestampUrls.size()) {
                ++FTimestampIndex;
                FCompleted += Loc::Format("Progress.NextTimestamp",
                                          "The timestamp service %s did not respond; signing again with %s.",
                                          FOutcome.TimestampUrl, FTimestampUrls[FTimestampIndex]) +
                              "\r\n";
                return StartStage(ssSigning);
            }
        }
        if (result.Success) {
            // Signed is set before the verification and stays true if that fails or is cancelled.
            // A caller has to look at Cancelled and the verify fields as well.
            FOutcome.Signed = true;
            if (FSettings.VerifyAfterSign)
                return StartStage(ssVerifying);
            return CloseWith(mrOk);
        }
        ShowSignFailure(result);
    }

    // Picks the most specific explanation available: the error of the process, then its
    // diagnostic, then the timestamp services, and finally the bare exit code.
    void ShowSignFailure(const TSignToolResult& AResult)
    {
        if (!AResult.ErrorMessage.Shown.empty())
            return ShowFailure(AResult.ErrorMessage.Shown);
        if (!AResult.Diagnostic.empty()) {
            FCompleted += "\r\n" +
                          Loc::Text("Progress.ServerCheckHint",
                                    "Next step: Tools > Options > Kelm > Inkseal, \"Check connection...\" "
                                    "tests the way to the server step by step and names the remedy.") +
                          "\r\n";
            RefreshMemo();
            return ShowFailure(AResult.Diagnostic);
        }
        // The last output is tested again because an earlier service may have failed while the
        // last attempt ended for another reason. In that case the exit code is reported.
        if (!FOutcome.FailedTimestampUrls.empty() && OutputMentionsTimestampServer(AResult.Output))
            return ShowFailure(Loc::Format("Progress.NoTimestamp",
                                           "No timestamp service responded (%s) - the file is unchanged.",
                                           Join(FOutcome.FailedTimestampUrls, ", ")));
        ShowFailure(Loc::Format("Progress.ExitCode", "signtool exited with code %d - the file is unchanged.",
                                AResult.ExitCode));
    }

    // Final state of a failed run: no stage is started after it. FFailed is set first, so that a
    // close from here on, including the one by mrAbort below, is not recorded as a cancel.
    void ShowFailure(const std::string& AMessage)
    {
        FFailed = true;
        MarkWorkWindow(Handle(), false);
        tmrPoll.SetEnabled(false);
        pbProgress.SetVisible(false);
        lblStep.SetCaption(AMessage);
        btnCancel.SetCaption(Loc::Text("Progress.Close", "Close"));
        if (Trim(memOutput.Text()).empty())
            memOutput.SetText(FCompleted);
        if (FCloseOnFailure)
            SetModalResult(mrAbort);
    }

    // Closes with a result the dialog has reached itself. FDecided has to be set before the modal
    // result, because CloseRequested would otherwise take the close for a cancel by the user.
    void CloseWith(TModalResult AResult, bool ACancelled = false)
    {
        FDecided = true;
        FOutcome.Cancelled |= ACancelled;
        SetModalResult(AResult);
    }

    /// The window manager gives the dialog a close box: a close that the dialog has not decided itself cancels the
    /// work, as the button does.
    void CloseRequested()
    {
        if (FDecided || FFailed)
            return;
        if (FProcess && FProcess->Running()) {
            FProcess->Cancel();
            // Polls at once instead of waiting for the next timer tick, so that the result of the
            // cancelled process can be recorded while the dialog is closing.
            TimerTick();
        } else {
            FOutcome.Cancelled = true;
        }
    }

    // While a process runs, the button cancels it and leaves the closing to FinishStage. After a
    // failure, or with nothing running, it just closes the dialog.
    void CancelClicked()
    {
        if (!FFailed && FProcess && FProcess->Running()) {
            FProcess->Cancel();
            TimerTick();
            return;
        }
        SetModalResult(mrCancel);
    }

    TInksealSettings FSettings;
    TSignTarget FTarget;
    TSignStage FStage = ssSigning;
    std::unique_ptr<TSignToolProcess> FProcess;
    TSignCommand FCommand;
    TSignProgressOutcome FOutcome;
    // Log of the finished part of the run: masked command lines, the output of ended processes and
    // added notes. Live output is not in it.
    std::string FCompleted;
    bool FFailed = false;
    bool FDecided = false; ///< The dialog closes with the outcome of its work.
    std::vector<std::string> FTimestampUrls;
    // Index of the service in use; it moves forward only when a service did not respond.
    std::size_t FTimestampIndex = 0;
    bool FCloseOnFailure;

    TLabel& lblStep = Make<TLabel>("lblStep", "Signing...");
    TLabel& lblFile = Make<TLabel>("lblFile");
    TProgressBar& pbProgress = Make<TProgressBar>("pbProgress");
    TMemo& memOutput = Make<TMemo>("memOutput");
    TButton& btnCancel = Make<TButton>("btnCancel", "Cancel");
    TTimer& tmrPoll = Make<TTimer>("tmrPoll");
};

} // namespace

// Blocks until the dialog is closed. The outcome is returned by value, so it outlives the form.
TSignProgressOutcome ShowSignProgress(const TInksealSettings& ASettings, const std::string& ARunName,
                                      const TSignTarget& ATarget, bool ACloseOnFailure)
{
    TfrmInksealProgress form(ASettings, ARunName, ATarget, ACloseOnFailure);
    form.ShowModal();
    return form.Outcome();
}

} // namespace Kelm::Inkseal
