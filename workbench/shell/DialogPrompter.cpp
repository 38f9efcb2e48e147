/*
 * Puts the prompter's questions to the user in modal dialogs and translates the button pressed
 * into the caller's answer type. Questions about saving, overwriting and frameworks show the file
 * name without its folder, while the library question shows both of its strings in full. Where a
 * dialog ends without a clear yes, the answer is the one that changes nothing.
 */
#include "workbench/shell/DialogPrompter.h"

#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

TSaveAnswer TDialogPrompter::AskToSave(const std::string& AFileName)
{
    const auto question = TrFormat("Save changes to %s?", "Änderungen an %s speichern?", ExtractFileName(AFileName));
    // Only an explicit No discards. Any other result, such as closing the dialog, falls to the
    // default and counts as cancel, so no edits are lost by it.
    switch (MessageDlg(question, mtConfirmation, {mbYes, mbNo, mbCancel})) {
    case mrYes:
        return TSaveAnswer::saSave;
    case mrNo:
        return TSaveAnswer::saDiscard;
    default:
        return TSaveAnswer::saCancel;
    }
}

bool TDialogPrompter::AskToOverwrite(const std::string& AFileName)
{
    return Confirm(TrFormat("%s was changed by another program. Overwrite those changes?",
                            "%s wurde von einem anderen Programm geändert. Diese Änderungen überschreiben?",
                            ExtractFileName(AFileName)),
                   mrNo);
}

std::optional<std::string> TDialogPrompter::AskForFileName(const std::string& ASuggestion)
{
    // The extension comes with its dot and DefaultExt wants it without: "Unit1.pas" gives "pas".
    // The test for empty is needed because substr(1) on an empty string throws.
    const auto extension = ExtractFileExt(ASuggestion);
    return PromptSaveFile({.Title = Tr("Save As", "Speichern unter"),
                           .FileName = ASuggestion,
                           .DefaultExt = extension.empty() ? "" : extension.substr(1)});
}

bool TDialogPrompter::AskToEnableFramework(const std::string& AProjectFile, const std::string& AFramework)
{
    // The placeholders are filled in order, and the sentence names the framework twice, hence the
    // repeated argument. A translation must keep the order project, framework, framework.
    return MessageDlg(TrFormat("The project %s does not use a framework yet, and the form needs %s. Enable %s for the "
                               "project?",
                               "Das Projekt %s verwendet noch kein Framework, und das Formular braucht %s. %s für das "
                               "Projekt aktivieren?",
                               ExtractFileName(AProjectFile), AFramework, AFramework),
                      mtConfirmation, {mbYes, mbNo},
                      {.Title = Tr("Enable Framework", "Framework aktivieren")}) == mrYes;
}

TTrustAnswer TDialogPrompter::AskToLoadLibrary(const std::string& AConnectionFile, const std::string& ALibrary)
{
    // Tested before any dialog is built, so that the caller can tell a run without a user from a
    // refusal by one.
    if (Application().Headless())
        return taNobodyToAsk;
    // The strings are not shortened with ExtractFileName here, because the user has to judge where
    // the file and the library come from.
    const auto question = TrFormat(
        "A database connection file names a client library for the IDE to load:\n\nFile: %s\nLibrary: %s\n\nLoading "
        "the library runs its code in the IDE. Load it only if you trust the project that brought this file.\n\nLoad "
        "the library?",
        "Eine Datenbank-Verbindungsdatei nennt eine Client-Bibliothek, die die IDE laden soll:\n\nDatei: "
        "%s\nBibliothek: %s\n\nBeim Laden läuft der Code der Bibliothek in der IDE. Laden Sie sie nur, wenn Sie dem "
        "Projekt vertrauen, mit dem diese Datei kam.\n\nDie Bibliothek laden?",
        AConnectionFile, ALibrary);
    return ConfirmByPerson(question) ? taAllowed : taRefused;
}

} // namespace Kelm::Workbench
