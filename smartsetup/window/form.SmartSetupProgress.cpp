#include "smartsetup/window/form.SmartSetupProgress.h"

#include "common/ide/Kelm.OTAHelper.BaseForm.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "smartsetup/engine/Kelm.SmartSetup.Actions.h"

#include <limits>
#include <memory>

namespace Kelm::SmartSetup {
namespace {

constexpr int MaxShownLines = 2000;
constexpr int LinesTrimmedAtOnce = 500;
/// The output shows 80 in the window's first size, in its fixed-pitch font; two less keep a word off the scroll bar.
constexpr size_t NoteColumns = 78;
/// The Kelm tab keeps only the newest lines, and a flood of output costs the log lines in the middle of a run; lines
/// of output go first in both, and a note in their place names them.
constexpr auto TrimmedNote = "(Earlier lines are no longer shown here. The Kelm tab of the message window has the "
                             "run's own lines and the most recent lines of its output: where lines of the output are "
                             "missing, a note there says which.)";

class TfrmSmartSetupProgress : public TBaseForm
{
public:
    explicit TfrmSmartSetupProgress(TForm* AAbove)
    {
        SetName("frmSmartSetupProgress");
        SetCaption("TMS SmartSetup - running");
        Position = poScreenCenter;
        SetClientSize(624, 441);
        if (AAbove)
            SetPopupParent(AAbove);
        lblStep.SetMinSize(0, 33);
        lblStep.SetLayout(tlCenter);
        lblStep.SetWordWrap(true);
        memOutput.SetReadOnly(true);
        memOutput.SetWordWrap(false);
        memOutput.SetFontName("Consolas");
        btnClose.SetEnabled(false);
        btnCancel.OnClick = [this] { CancelClicked(); };
        btnClose.OnClick = [this] { Close(); };
        OnCloseQuery = [this](bool& ACanClose) { ACanClose = !FRunning; };
        SetLayout(Column({lblStep, Grow(memOutput), Row({Stretch(), btnCancel, btnClose})}));
        LocalizeComponents(*this);
    }

    void SetStep(const std::string& AStep, bool AChangesPackages)
    {
        if (AStep.empty())
            return;
        FChangesPackages = AChangesPackages;
        if (FRunning && AStep == FStep)
            return;
        if (!FRunning) {
            FRunning = true;
            memOutput.Lines().Clear();
            FCancelling = FCancelRequested = false;
            FTrimNote.clear();
            btnCancel.SetEnabled(true);
            btnClose.SetEnabled(false);
        }
        FStep = AStep;
        if (!FCancelling)
            lblStep.SetCaption(AStep);
    }

    void BringForward()
    {
        if (!Visible())
            Show();
        BringToFront();
    }

    /// Notes of our own are wrapped as a console's lines; the tool's output keeps its lines.
    void AppendLine(const std::string& ALine)
    {
        auto& lines = memOutput.Lines();
        if (lines.Count() >= MaxShownLines) {
            auto kept = lines.ToVector();
            if (FTrimNote.empty()) {
                FTrimNote = WrapAtWords(Loc::Text("Progress.Trimmed", TrimmedNote), NoteColumns);
                kept.insert(kept.begin(), FTrimNote.begin(), FTrimNote.end());
            }
            const auto first = kept.begin() + std::ssize(FTrimNote);
            kept.erase(first, first + LinesTrimmedAtOnce);
            kept.push_back(ALine);
            lines.Assign(std::move(kept));
        } else {
            lines.Add(ALine);
        }
        // To the end, which the memo finds itself: its text, built anew for each line, costs as much as all lines.
        memOutput.Select(std::numeric_limits<int>::max(), 0);
    }

    void Finish(TSmartSetupRunOutcome AOutcome)
    {
        if (!FRunning)
            return;
        FRunning = false;
        FStep.clear();
        btnCancel.SetEnabled(false);
        btnClose.SetEnabled(true);
        BringForward();
        const auto outcome = AOutcome == TSmartSetupRunOutcome::roSucceeded ? Loc::Text("Progress.Done", "Finished.")
                             : AOutcome == TSmartSetupRunOutcome::roFailed
                                 ? Loc::Text("Progress.Failed", "Failed - the output above has the details.")
                                 : Loc::Text("Progress.Cancelled", "Cancelled.");
        AppendLine("");
        AppendLine(outcome);
        if (FChangesPackages) {
            lblStep.SetCaption(outcome + "   " + RestartIdeText().Shown);
            for (const auto& line : WrapAtWords(RestartIdeText().Shown, NoteColumns))
                AppendLine(line);
        } else {
            lblStep.SetCaption(outcome);
        }
    }

    bool TakeCancelRequest() { return std::exchange(FCancelRequested, false); }

    TLabel& lblStep = Make<TLabel>("lblStep", "Starting...");
    TMemo& memOutput = Make<TMemo>("memOutput");
    TButton& btnCancel = Make<TButton>("btnCancel", "Cancel");
    TButton& btnClose = Make<TButton>("btnClose", "Close");

private:
    void CancelClicked()
    {
        FCancelRequested = true;
        FCancelling = true;
        btnCancel.SetEnabled(false);
        lblStep.SetCaption(Loc::Text("Progress.Cancelling", "Cancelling - waiting for the current step to stop..."));
    }

    bool FRunning = false;
    bool FCancelRequested = false;
    bool FChangesPackages = false;
    std::string FStep;
    bool FCancelling = false;
    /// The lines of the note that stands above the output once its beginning has gone.
    TStringArray FTrimNote;
};

std::unique_ptr<TfrmSmartSetupProgress> Progress;
TWindowHandle ProgressOwner = 0;

} // namespace

void ShowSmartSetupProgress(const std::string& AStep, TWindowHandle AOwnerWnd, bool AChangesPackages)
{
    if (AStep.empty())
        return;
    if (!Progress) {
        ProgressOwner = AOwnerWnd;
        Progress = std::make_unique<TfrmSmartSetupProgress>(dynamic_cast<TForm*>(FindControl(AOwnerWnd)));
    }
    Progress->SetStep(AStep, AChangesPackages);
    Progress->BringForward();
}

void SetSmartSetupProgressStep(const std::string& AStep, bool AChangesPackages)
{
    if (Progress)
        Progress->SetStep(AStep, AChangesPackages);
}

void FinishSmartSetupProgress(TSmartSetupRunOutcome AOutcome)
{
    if (Progress)
        Progress->Finish(AOutcome);
}

void AppendSmartSetupProgressLine(const std::string& ALine)
{
    if (Progress)
        Progress->AppendLine(ALine);
}

bool SmartSetupProgressCancelRequested()
{
    return Progress && Progress->TakeCancelRequest();
}

void CloseSmartSetupProgress()
{
    Progress.reset();
    ProgressOwner = 0;
}

} // namespace Kelm::SmartSetup
