/*
 * Runs the InksealConfigCLI tool as a child process and shows its report in a modal form that
 * serves two purposes: checking the connection and picking a certificate alias. Run builds the
 * command line and starts the process, a timer calls Tick until the process has ended, and Tick
 * parses the output into FReport for ShowReport, or passes an error to ShowFailure. Rows of both
 * lists are used as indexes into FReport, so the lists and the report have to be cleared and
 * filled together. The form works on its own copy of the settings, and only the chosen alias
 * leaves it.
 */
#include "signing/dialogs/Kelm.Inkseal.Form.ServerCheck.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.BaseForm.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Timer.h"
#include "signing/core/Kelm.Inkseal.ServerCheck.h"
#include "signing/core/Kelm.Inkseal.SignTool.h"

namespace Kelm::Inkseal {
namespace {

// One form for both commands: FCommand is fixed at construction, and CertificatesMode() decides
// from it which controls are visible and how a finished report is presented.
class TfrmInksealServerCheck : public TBaseForm
{
public:
    TfrmInksealServerCheck(const TInksealSettings& ASettings, TServerCliCommand ACommand)
        : FSettings(ASettings), FCommand(ACommand)
    {
        SetName("frmInksealServerCheck");
        SetCaption("Check connection - Kelm Inkseal Server");
        Position = poMainFormCenter;
        lblSummary.SetWordWrap(true);
        lblServer.SetEllipsisPosition(epEndEllipsis);
        lblServer.SetShowAccelChar(false);
        pbProgress.SetStyle(pbstMarquee);
        for (const auto& [caption, width] :
             {std::pair{"Alias", 130}, {"Certificate", 250}, {"Issuer", 150}, {"Valid to", 100}})
            lvCertificates.AddColumn(caption, width);
        for (const auto& [caption, width] : {std::pair{"Step", 130}, {"Result", 80}, {"Message", 420}})
            lvStages.AddColumn(caption, width);
        memDetails.SetReadOnly(true);
        chkSignTest.SetHint("### Probe signature\n\n"
                            "Lets the server sign a probe hash with the certificate of the alias (`--sign-test`). "
                            "That proves the right **sign** and the PIN of the token on the server with a real "
                            "signature - no file is signed.\n\n"
                            "The server records it in its audit as a probe. Without it the check stops before "
                            "signing: right, policy and state of the token come from the server without a "
                            "signature.");
        // Apply closes the form with mrOk, the one result that SelectServerCertificate accepts as
        // a choice.
        btnApply.MakeDefault(mrOk);
        btnClose.SetCancel(true);
        tmrPoll.SetInterval(100);
        tmrPoll.OnTimer = [this] { Tick(); };
        btnRun.OnClick = [this] { Run(); };
        // Closing cancels a running process first. The process object itself is released by the
        // destructor, or by the next Run.
        btnClose.OnClick = [this] {
            StopProcess();
            SetModalResult(mrCancel);
        };
        // The row number is the index into FReport.Stages because ShowReport adds the stages in
        // report order. Sorting or filtering the list would need a mapping here.
        lvStages.OnSelectItem = [this](TListItem& AItem, bool ASelected) {
            if (ASelected)
                ShowStage(FReport.Stages[static_cast<std::size_t>(AItem.Index())]);
        };
        // Runs for a deselection too: the details then keep their text, but UpdateButtons still
        // has to disable Apply when no row is left selected.
        lvCertificates.OnSelectItem = [this](TListItem& AItem, bool ASelected) {
            if (ASelected)
                ShowCertificate(FReport.Certificates[static_cast<std::size_t>(AItem.Index())]);
            UpdateButtons();
        };
        // A double-click follows the state of Apply, so it cannot confirm while a process runs or
        // while no certificate is selected.
        lvCertificates.OnDblClick = [this] {
            if (btnApply.Enabled())
                SetModalResult(mrOk);
        };
        SetLayout(Column({lblSummary, lblServer, pbProgress, Grow(lvCertificates), Grow(lvStages), Grow(memDetails),
                          Row({chkSignTest, Stretch(), btnRun, btnApply, btnClose})}));
        SetClientSize(696, 579);
        SetMinSize(696, 579);
        LocalizeComponents(*this);
        AttachMdHint(*this);
        // Comes after LocalizeComponents so that the captions for the certificate mode are the
        // last ones set and are not replaced by the general ones.
        Prepare();
        // The first run is deferred out of OnShow, so the handler returns before the process is
        // started.
        OnShow = [this] { Defer(*this, [this] { Run(); }); };
    }

    ~TfrmInksealServerCheck() override
    {
        // The timer stops before the process goes, because Tick works on FProcess.
        tmrPoll.SetEnabled(false);
        FProcess.reset();
        HideMdHint();
    }

    // Alias of the selected row, or an empty string without a selection. It reads the list and
    // FReport, so it has to be called while the form object still exists, as
    // SelectServerCertificate does after ShowModal.
    std::string SelectedAlias() const
    {
        const auto* item = lvCertificates.Selected();
        return item ? FReport.Certificates[static_cast<std::size_t>(item->Index())].Alias : std::string();
    }

private:
    bool CertificatesMode() const { return FCommand == sccCertificates; }

    // Sets what depends on the mode and on the settings but not on a result. Called once from the
    // constructor; the captions and visibility set here hold for all later runs, apart from the
    // summary and progress bar, which it leaves to Run.
    void Prepare()
    {
        const auto login = FSettings.InksealServerAuth == isaClientCertificate
                               ? Loc::Text("ServerCheck.LoginClientCert", "client certificate (mTLS)")
                               : Loc::Text("ServerCheck.LoginToken", "sign token");
        const auto line = Loc::Format("ServerCheck.ServerLine", "Server: %s - login with %s",
                                      Trim(FSettings.InksealServerUrl), login);
        lblServer.SetCaption(line);
        lblServer.SetHint(line);
        lvCertificates.SetVisible(CertificatesMode());
        btnApply.SetVisible(CertificatesMode());
        chkSignTest.SetVisible(!CertificatesMode());
        if (CertificatesMode()) {
            SetCaption(Loc::Text("ServerCheck.SelectCaption", "Select certificate - Kelm Inkseal Server"));
            btnRun.SetCaption(Loc::Text("ServerCheck.Reload", "Reload"));
            btnClose.SetCaption(Loc::Text("ServerCheck.Cancel", "Cancel"));
        }
    }

    void StopProcess()
    {
        tmrPoll.SetEnabled(false);
        if (FProcess)
            FProcess->Cancel();
    }

    // Starts a run from a clean state, both for the first check and for the button. The old
    // process, the report and the lists are dropped before anything can fail, so a failure message
    // never stands beside rows of an earlier run.
    void Run()
    {
        tmrPoll.SetEnabled(false);
        FProcess.reset();
        FReport = {};
        lvStages.Clear();
        lvCertificates.Clear();
        memDetails.SetText("");
        // Read before UpdateButtons below, which disables the check box for the duration of the
        // run. A box that is hidden or disabled counts as unchecked, even if its tick is still
        // set.
        const bool signTest = chkSignTest.Visible() && chkSignTest.Enabled() && chkSignTest.Checked();
        std::string commandLine;
        Loc::TBilingual error;
        std::vector<std::string> removed;
        // On failure nothing has been started: the timer is off and FProcess is null, so
        // ShowFailure leaves the form ready for another try.
        if (!BuildServerCliCommand(FSettings, FCommand, signTest, commandLine, removed, error))
            return ShowFailure(error.Shown);
        lblSummary.SetCaption(CertificatesMode() ? Loc::Text("ServerCheck.Loading", "Loading the certificates...")
                                                 : Loc::Text("ServerCheck.Checking", "Checking the connection..."));
        pbProgress.SetVisible(true);
        FProcess = std::make_unique<TSignToolProcess>("InksealConfigCLI");
        if (!FProcess->Start(commandLine, FSettings.ServerCliTimeout(), removed))
            return ShowFailure(FProcess->ResultInfo().ErrorMessage.Shown);
        // Polling begins only after a successful start. UpdateButtons follows so that it sees the
        // running process and blocks a second run.
        tmrPoll.SetEnabled(true);
        UpdateButtons();
    }

    // Timer handler. Poll returns true while the process is still working; the first false ends
    // the polling, and the result is evaluated exactly once.
    void Tick()
    {
        if (!FProcess) {
            tmrPoll.SetEnabled(false);
            return;
        }
        if (FProcess->Poll())
            return;
        tmrPoll.SetEnabled(false);
        // The result is copied before the process is released. FProcess has to be null by the time
        // ShowFailure or ShowReport calls UpdateButtons, which derives the button states from it.
        const auto result = FProcess->ResultInfo();
        FProcess.reset();
        // A cancelled run shows nothing, since Cancel is called only by the Close button, which is
        // closing the form already.
        if (result.Cancelled)
            return;
        if (!result.ErrorMessage.Shown.empty())
            return ShowFailure(result.ErrorMessage.Shown);
        Loc::TBilingual error;
        // The exit code goes to the parser together with the output and is not judged here, so a
        // report that names a failed stage can still be shown step by step.
        if (!ParseServerCheckReport(result.Output, result.ExitCode, FReport, error))
            return ShowFailure(error.Shown);
        ShowReport();
    }

    // Common end of a run that has no report: the summary says so and the details carry the
    // message. It starts nothing new and leaves the form open for another run.
    void ShowFailure(const std::string& AMessage)
    {
        tmrPoll.SetEnabled(false);
        pbProgress.SetVisible(false);
        lblSummary.SetCaption(Loc::Text("ServerCheck.NoResult", "No result."));
        memDetails.SetText(AMessage);
        UpdateButtons();
    }

    // Fills the lists from FReport, writes the summary and chooses the row to start with. A failed
    // stage takes precedence in the summary over the number of certificates, and that number over
    // warnings, which are summarised only in the plain check.
    void ShowReport()
    {
        pbProgress.SetVisible(false);
        for (const auto& stage : FReport.Stages)
            lvStages.Add(StageDisplayName(stage.Name), {StageStatusText(stage.Status), stage.Message});
        // German names a step or its result in longer words than the columns were made for.
        for (const int column : {0, 1})
            lvStages.WidenColumnToContents(column);
        const auto alias = Trim(FSettings.InksealServerAlias);
        // -1 means that the configured alias was not found, or that none is configured.
        int aliasIndex = -1;
        if (CertificatesMode())
            for (const auto& certificate : FReport.Certificates) {
                // Count() is taken before the row is added, so it is the index this certificate is
                // about to get: with two rows present, a match on the third certificate gives 2.
                // The check for a negative index keeps the first match if the alias occurs twice.
                if (aliasIndex < 0 && !alias.empty() && SameText(certificate.Alias, alias))
                    aliasIndex = lvCertificates.Count();
                lvCertificates.Add(certificate.Alias,
                                   {certificate.Subject, certificate.Issuer, ValidToText(certificate.ValidTo)});
            }
        if (!FReport.FailedStage.empty())
            lblSummary.SetCaption(
                Loc::Format("ServerCheck.SummaryFailed", "Failed at: %s", StageDisplayName(FReport.FailedStage)));
        else if (CertificatesMode())
            lblSummary.SetCaption(Loc::FormatCount("ServerCheck.SummaryCertificates", int(FReport.Certificates.size()),
                                                   "The account sees %d certificate.",
                                                   "The account sees %d certificates.", FReport.Certificates.size()));
        else if (FReport.HasWarnings)
            lblSummary.SetCaption(Loc::Text("ServerCheck.SummaryWarnings", "The connection works - with warnings."));
        else
            lblSummary.SetCaption(Loc::Text("ServerCheck.SummaryOk", "The connection works."));
        // A loaded list starts at the configured alias. If that alias is missing the details
        // explain it; if none is configured nothing is selected and Apply stays disabled. A plain
        // check or a failed load goes to the stages instead.
        if (CertificatesMode() && FReport.FailedStage.empty()) {
            if (aliasIndex >= 0) {
                lvCertificates.SetItemIndex(aliasIndex);
                lvCertificates.Item(aliasIndex).MakeVisible();
            } else if (!alias.empty()) {
                memDetails.SetText(Loc::Format("ServerCheck.AliasNotListed",
                                               "The configured alias \"%s\" is not in the list: it does not exist on "
                                               "the server, or this account has no right on it. The setting keeps it "
                                               "until you apply another certificate.",
                                               alias));
            }
        } else {
            SelectFirstStage();
        }
        UpdateButtons();
    }

    // Selects the first failed stage, or the first warning if none failed. With the statuses ok,
    // warning, failed the first pass finds index 2, although the warning at index 1 comes earlier.
    // If neither exists, nothing is selected. The details are filled by the OnSelectItem handler,
    // not here.
    void SelectFirstStage()
    {
        for (const auto status : {sssFailed, sssWarning})
            for (std::size_t index = 0; index < FReport.Stages.size(); ++index)
                if (FReport.Stages[index].Status == status) {
                    lvStages.SetItemIndex(static_cast<int>(index));
                    lvStages.Item(static_cast<int>(index)).MakeVisible();
                    return;
                }
    }

    // Builds the details as the message, one "name: value" line for each detail and, after a blank
    // line, the remedy if the stage has a hint.
    void ShowStage(const TServerStage& AStage)
    {
        auto text = AStage.Message;
        for (const auto& detail : AStage.Details)
            text += "\r\n" + detail.Name + ": " + detail.Value;
        if (!AStage.Hint.empty())
            text += "\r\n\r\n" + Loc::Format("ServerCheck.Remedy", "Remedy: %s", AStage.Hint);
        memDetails.SetText(text);
    }

    void ShowCertificate(const TServerCertificate& ACertificate)
    {
        memDetails.SetText(
            Join({Loc::Format("ServerCheck.CertSubject", "Subject: %s", ACertificate.Subject),
                  Loc::Format("ServerCheck.CertIssuer", "Issuer: %s", ACertificate.Issuer),
                  Loc::Format("ServerCheck.CertValidTo", "Valid to: %s", ValidToText(ACertificate.ValidTo)),
                  Loc::Format("ServerCheck.CertKeyType", "Key on the server: %s", ACertificate.KeyType),
                  Loc::Format("ServerCheck.CertSha1", "SHA-1: %s", ACertificate.Sha1)},
                 "\r\n"));
    }

    // Derives all three states from the process, the settings and the selection, so it has to be
    // called after each change to one of them. The probe signature needs a configured alias,
    // because it is made with the certificate of that alias.
    void UpdateButtons()
    {
        const bool running = FProcess && FProcess->Running();
        btnRun.SetEnabled(!running);
        chkSignTest.SetEnabled(!running && !Trim(FSettings.InksealServerAlias).empty());
        btnApply.SetEnabled(!running && CertificatesMode() && lvCertificates.Selected());
    }

    TInksealSettings FSettings;
    TServerCliCommand FCommand;
    // Null before the first start and after a finished run. After a failed start or a cancel it
    // may still hold the ended process, which is why UpdateButtons asks Running() as well.
    std::unique_ptr<TSignToolProcess> FProcess;
    TServerCheckReport FReport;

    TLabel& lblSummary = Make<TLabel>("lblSummary");
    TLabel& lblServer = Make<TLabel>("lblServer");
    TProgressBar& pbProgress = Make<TProgressBar>("pbProgress");
    TListView& lvCertificates = Make<TListView>("lvCertificates");
    TListView& lvStages = Make<TListView>("lvStages");
    TMemo& memDetails = Make<TMemo>("memDetails");
    TCheckBox& chkSignTest = Make<TCheckBox>("chkSignTest", "With probe signature");
    TButton& btnRun = Make<TButton>("btnRun", "Check again");
    TButton& btnApply = Make<TButton>("btnApply", "Apply");
    TButton& btnClose = Make<TButton>("btnClose", "Close");
    TTimer& tmrPoll = Make<TTimer>("tmrPoll");
};

} // namespace

void CheckServerConnection(const TInksealSettings& ASettings)
{
    TfrmInksealServerCheck form(ASettings, sccCheck);
    form.ShowModal();
}

// AAlias is written only on success; after a cancel or without a selection the caller keeps its
// previous value.
bool SelectServerCertificate(const TInksealSettings& ASettings, std::string& AAlias)
{
    TfrmInksealServerCheck form(ASettings, sccCertificates);
    if (form.ShowModal() != mrOk || form.SelectedAlias().empty())
        return false;
    AAlias = form.SelectedAlias();
    return true;
}

} // namespace Kelm::Inkseal
