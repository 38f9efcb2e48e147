/*
 * Shows the state of a running build and, at its end, the result. The constructor lays out the
 * controls and connects ShowProgress to the OnChange of the shared TBuildProgress; each call reads
 * the counters and the step from there anew. Once the outcome is known, ShowResult closes the
 * window or turns it into a result page. The window holds the progress by reference, so that must
 * outlive it.
 */
#include "workbench/builder/ProgressForm.h"

#include "platform/runtime/Format.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

namespace {

std::string TitleOf(TBuildAction AAction)
{
    if (AAction == baClean)
        return Tr("Clean", "Bereinigen");
    return AAction == baBuild ? Tr("Build", "Erzeugen") : Tr("Compile", "Compilieren");
}

} // namespace

TProgressForm::TProgressForm(TBuildProgress& AProgress, bool AWait) : FProgress(AProgress), FWait(AWait)
{
    SetName("ProgressForm");
    SetCaption(TitleOf(AProgress.Action));
    SetBorderStyle(bsDialog);

    auto& project = Make<TLabel>("ProjectLabel", Format("%s (%s)", AProgress.Project, AProgress.Selection));
    project.SetFontStyle({fsBold});
    // These texts can hold an ampersand, which must appear as it is and not underline the next
    // letter as a shortcut.
    for (auto* label : {&project, &FStatus, &FFirstError}) {
        label->SetShowAccelChar(false);
        label->SetEllipsisPosition(epEndEllipsis);
    }
    FFirstError.SetVisible(false);
    FBar.SetStyle(pbstMarquee);
    FButton.SetCaption(Tr("Cancel", "Abbrechen"));
    FButton.MakeCancel();
    SetLayout(Column({project, FStatus, FBar, FFirstError, Space(4),
                      Row({FErrors, FWarnings, FHints, Stretch(), FButton}).Spacing(18)})
                  .Margin(14)
                  .Spacing(8));
    SetClientSize(460, 0);

    FProgressChanged = AProgress.OnChange.Connect([this] { ShowProgress(); });
    // The hook reports later changes only, so the state at the start is shown by hand.
    ShowProgress();
}

void TProgressForm::ShowProgress()
{
    FErrors.SetCaption(TrFormat("Errors: %d", "Fehler: %d", FProgress.Errors));
    FWarnings.SetCaption(TrFormat("Warnings: %d", "Warnungen: %d", FProgress.Warnings));
    FHints.SetCaption(TrFormat("Hints: %d", "Hinweise: %d", FProgress.Hints));
    // No value means that the build still runs; false means that it failed.
    if (FProgress.Succeeded.has_value())
        ShowResult(*FProgress.Succeeded);
    else
        FStatus.SetCaption((FProgress.Step.empty() ? Tr("Starting", "Start") : FProgress.Step) + " ...");
}

void TProgressForm::ShowResult(bool ASucceeded)
{
    // A failure keeps the window open even when FWait is off, so that its first error can be read.
    if (ASucceeded && !FWait) {
        SetModalResult(mrOk);
        return;
    }
    FStatus.SetCaption(ASucceeded ? Tr("Done.", "Fertig.") : Tr("There are errors.", "Es sind Fehler aufgetreten."));
    FBar.SetVisible(false);
    FFirstError.SetCaption(FProgress.FirstError);
    FFirstError.SetVisible(!ASucceeded);
    FButton.SetCaption("OK");
    FButton.MakeDefault();
}

} // namespace Kelm::Workbench
