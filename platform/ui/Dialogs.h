// Message, input and file boxes. They are forms like any other, so the window registry sees their texts and buttons.
// Main thread only.
#pragma once

#include "platform/ui/ModalResult.h"

#include <optional>
#include <string>
#include <vector>

namespace Kelm {

class TForm;
class TWinControl;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbClose };

struct TMessageButton
{
    /// With its usual caption in the application's language.
    TMessageButton(TMsgDlgBtn AButton);
    TMessageButton(std::string ACaption, TModalResult AResult) : Caption(std::move(ACaption)), Result(AResult) {}

    std::string Caption;
    TModalResult Result;
};

struct TMessageOptions
{
    /// Empty for the type's own.
    std::string Title = {};
    /// The result of the button that answers Enter; the first button's unless set.
    TModalResult Default = mrNone;
    /// Adds a "Details" button that reveals this text.
    std::string Details = {};
    /// The form that the box stays above; unless set, the active modal form, else the main form.
    TForm* Above = nullptr;
    /// Only a person may press its buttons, no tool (WindowRegistry::ReserveForPerson).
    bool PersonOnly = false;
};

/// A form of the class TMessageForm. Closing it gives mrCancel.
TModalResult MessageDlg(const std::string& AText, TMsgDlgType AType,
                        const std::vector<TMessageButton>& AButtons = {mbOK}, const TMessageOptions& AOptions = {});
void ShowMessage(const std::string& AText);
/// For a dialog's check of its fields: warns with the text, puts the focus on the field where it can take it, and
/// gives false, so that `return RefuseField(...)` ends the check.
bool RefuseField(TWinControl& AField, const std::string& AWarning);
/// Yes or No.
bool Confirm(const std::string& AQuestion, TModalResult ADefault = mrYes);
/// Yes or No, with No for Enter, for a question whether to go against a rule: a hasty Enter keeps the rule.
bool ConfirmOverride(const std::string& AQuestion);
/// Yes or No, with No for Enter, for a question about trust that only the person may answer: a tool cannot press
/// either button.
bool ConfirmByPerson(const std::string& AQuestion);

/// Nothing when cancelled.
std::optional<std::string> InputQuery(const std::string& ATitle, const std::string& APrompt,
                                      const std::string& AValue = {}, bool APassword = false);

struct TFileDialogOptions
{
    std::string Title = {};
    /// "Projects (*.dproj)|*.dproj;*.dpr|All files|*.*"
    std::string Filter = {};
    std::string InitialDir = {};
    /// May hold a folder too.
    std::string FileName = {};
    /// Without the point; added when saving under a name that has no extension.
    std::string DefaultExt = {};
    bool OverwritePrompt = true;
};

/// Each gives a full path, or nothing when cancelled. A file to open must exist.
/// A test types the path into the edit "edtFileName" and clicks "btnOk".
std::optional<std::string> PromptOpenFile(const TFileDialogOptions& AOptions);
std::vector<std::string> PromptOpenFiles(const TFileDialogOptions& AOptions);
std::optional<std::string> PromptSaveFile(const TFileDialogOptions& AOptions);
std::optional<std::string> SelectDirectory(const std::string& ATitle, const std::string& AInitialDir = {});

} // namespace Kelm
