/*
 * Turns the output of one build into lines of the build group and into the counts and texts of its
 * progress. The constructor writes the heading, Add sorts each output by its kind, and Finish
 * writes the result and the time. Every Add and the Finish emit OnChange after the progress is up
 * to date. Refuse must come before Finish, whose closing word depends on it.
 */
#include "workbench/builder/BuildLog.h"

#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "workbench/configurations/PlatformList.h"
#include "workbench/core/Texts.h"
#include "workbench/messages/MessageList.h"
#include "workbench/projects/Project.h"

#include <fmt/format.h>

namespace Kelm::Workbench {

namespace {

// How one kind of output is shown and counted. Count points to the member of the progress to
// raise; errors and fatal errors share one.
struct TSeverity
{
    TOTAMessageKind Kind;
    const char* English;
    const char* German;
    int TBuildProgress::*Count;
};

/// From okHint on.
constexpr TSeverity Severities[] = {{otamkHint, "Hint", "Hinweis", &TBuildProgress::Hints},
                                    {otamkWarn, "Warning", "Warnung", &TBuildProgress::Warnings},
                                    {otamkError, "Error", "Fehler", &TBuildProgress::Errors},
                                    {otamkFatal, "Fatal Error", "Fataler Fehler", &TBuildProgress::Errors}};

/// The line as this run's language shows it; a compiler's own words are the same in both.
const std::string& ShownText(const TBuildOutput& AOutput)
{
    // German text is optional: where an output has none, its Text is shown in a German run as
    // well.
    return Language() == TLanguage::lgGerman && !AOutput.GermanText.empty() ? AOutput.GermanText : AOutput.Text;
}

// Each pattern takes the project first and the selection second, in both languages; the
// constructor fills them in that order.
std::string HeadingOf(TBuildAction AAction)
{
    if (AAction == baClean)
        return Tr("Cleaning %s (%s)", "%s wird bereinigt (%s)");
    return AAction == baBuild ? Tr("Building %s (%s)", "%s wird erzeugt (%s)")
                              : Tr("Compiling %s (%s)", "%s wird compiliert (%s)");
}

} // namespace

// Win32 gives the tag dcc32, and any other platform gives dcc64.
TBuildLog::TBuildLog(TMessageList& AMessages, const TProject& AProject, TBuildAction AAction)
    : FMessages(AMessages), FCompilerTag(SameText(AProject.GetCurrentPlatform(), Win32Platform) ? "dcc32" : "dcc64")
{
    FProgress.Action = AAction;
    FProgress.Project = ExtractFileName(AProject.GetFileName());
    FProgress.Selection = AProject.GetCurrentConfiguration() + ", " + AProject.GetCurrentPlatform();
    AddLine(Format(RuntimePattern(HeadingOf(AAction)), FProgress.Project, FProgress.Selection));
}

void TBuildLog::Add(const TBuildOutput& AOutput)
{
    // Log lines are indented under the heading. A progress output writes no line and only replaces
    // the current step.
    if (AOutput.Kind == okLog)
        AddLine("  " + ShownText(AOutput));
    else if (AOutput.Kind == okProgress)
        FProgress.Step = AOutput.FileName.empty() ? AOutput.Text : ExtractFileName(AOutput.FileName);
    else
        AddMessage(AOutput);
    FProgress.OnChange.Emit();
}

void TBuildLog::AddLine(const std::string& AText)
{
    FMessages.Add(FMessages.BuildGroup(), {.Text = AText});
}

void TBuildLog::AddMessage(const TBuildOutput& AMessage)
{
    // The table is indexed by distance from okHint, so okHint gives 0. Its rows must keep the
    // order of the kinds, and Add must have dealt with okLog and okProgress before.
    const auto& severity = Severities[AMessage.Kind - okHint];
    ++(FProgress.*severity.Count);
    const auto place =
        AMessage.FileName.empty() ? "" : fmt::format("{}({}): ", ExtractFileName(AMessage.FileName), AMessage.Line);
    // Relies on okError and okFatal being the highest kinds. Later errors do not replace the
    // first.
    if (AMessage.Kind >= okError && FProgress.FirstError.empty())
        FProgress.FirstError = place + ShownText(AMessage);
    // The shown text may be German, but CompilerMessage keeps the untranslated Text.
    FMessages.Add(FMessages.BuildGroup(),
                  {.Text = fmt::format("[{} {}] {}{}", FCompilerTag, Tr(severity.English, severity.German), place,
                                       ShownText(AMessage)),
                   .Kind = severity.Kind,
                   .FileName = AMessage.FileName,
                   .Line = AMessage.Line,
                   .Column = AMessage.Column,
                   .CompilerMessage = AMessage.Text});
}

void TBuildLog::Refuse(const TOTABuildRefusal& ARefusal)
{
    AddLine("  " + ARefusal.ShownReason);
    FRefused = true;
    // Cancelled makes the builder prepare nothing and open no progress window. FRefused only
    // changes the word that Finish writes.
    FProgress.Cancelled = true;
}

void TBuildLog::Finish(bool ASucceeded)
{
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - FStart;
    // The order decides: a refusal sets both flags, so FRefused has to be tested before Cancelled.
    AddLine(ASucceeded            ? Tr("Success", "Erfolg")
            : FRefused            ? Tr("Refused", "Abgelehnt")
            : FProgress.Cancelled ? Tr("Cancelled", "Abgebrochen")
                                  : Tr("Failed", "Misslungen"));
    AddLine(TrFormat("Elapsed time: %.1f s", "Verstrichene Zeit: %.1f s", elapsed.count()));
    // A build without hints, warnings or errors leaves the view as the user had it.
    if (FProgress.Errors + FProgress.Warnings + FProgress.Hints > 0)
        FMessages.Reveal(FMessages.BuildGroup());
    // Set after the last line is written, because this value ends the builder's wait, and the
    // handlers of OnChange act on it at once.
    FProgress.Succeeded = ASucceeded;
    FProgress.OnChange.Emit();
}

} // namespace Kelm::Workbench
