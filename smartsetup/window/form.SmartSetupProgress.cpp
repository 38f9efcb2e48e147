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

constexpr std::size_t MaxShownLines = 2000;
constexpr std::size_t LinesTrimmedAtOnce = 500;
/// The output shows 80 in the window's first size, in its fixed-pitch font; two less keep a word off the scroll bar.
constexpr size_t NoteColumns = 78;

std::string RemovedOutputText(const TRemovedOutput& ARemoved)
{
    if (ARemoved.First == ARemoved.Last)
        return Loc::Format("Progress.OutputRemoved.One", "(Line %d of the output of %s was removed from this window.)",
                           ARemoved.First, ARemoved.Output);
    return Loc::Format("Progress.OutputRemoved", "(Lines %d to %d of the output of %s were removed from this window.)",
                       ARemoved.First, ARemoved.Last, ARemoved.Output);
}

std::string RemovedLinesText(std::size_t ARemoved)
{
    const auto count = static_cast<int>(ARemoved);
    return Loc::FormatCount("Progress.LinesRemoved", count, "(%d earlier line was removed from this window.)",
                            "(%d earlier lines were removed from this window.)", count);
}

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
            FLines.clear();
            FRemoved = 0;
            FCancelling = FCancelRequested = false;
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

    /// Lines of output go first when the window has too many, each run of them replaced by a note that names them, so
    /// that the run's own lines, such as a step's heading, stay.
    void AppendLine(TKeptLine ALine)
    {
        auto& lines = memOutput.Lines();
        FLines.push_back(std::move(ALine));
        if (FLines.size() > MaxShownLines) {
            RemoveOldestLines(FLines, LinesTrimmedAtOnce, FRemoved, RemovedOutputText, RemovedLinesText);
            lines.Assign(ShownLines());
        } else {
            TStringArray shown;
            AddShown(shown, FLines.back());
            for (auto& line : shown)
                lines.Add(std::move(line));
        }
        // To the end, which the memo finds itself: its text, built anew for each line, costs as much as all lines.
        memOutput.Select(std::numeric_limits<int>::max(), 0);
    }

    void AppendLine(const std::string& AText) { AppendLine(TKeptLine{AText}); }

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
    /// What the output shows, a line of it each.
    std::vector<TKeptLine> FLines;
    /// The run's own lines that went, which only a flood of them costs.
    std::size_t FRemoved = 0;

    /// Notes are wrapped as a console's lines; the output and the run's lines keep their lines.
    void AddShown(TStringArray& AShown, const TKeptLine& ALine) const
    {
        const bool isNote = ALine.RemovedOutput || (&ALine == &FLines.front() && FRemoved > 0);
        if (!isNote)
            return AShown.push_back(ALine.Text);
        for (auto& part : WrapAtWords(ALine.Text, NoteColumns))
            AShown.push_back(std::move(part));
    }

    TStringArray ShownLines() const
    {
        TStringArray shown;
        shown.reserve(FLines.size());
        for (const auto& line : FLines)
            AddShown(shown, line);
        return shown;
    }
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

void AppendSmartSetupProgressLine(TKeptLine ALine)
{
    if (Progress)
        Progress->AppendLine(std::move(ALine));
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
