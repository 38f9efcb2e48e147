/*
 * Builds the message box and the one-line input box as forms and runs them modally. MessageDlg
 * serves all messages: ShowMessage, RefuseField and the yes-or-no questions only choose type,
 * buttons and default, and the questions compare the result with mrYes. Captions, titles and icons
 * come from tables indexed by the enums of the header, so a new enum value needs its row at the
 * same place.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Labels.h"
#include "platform/ui/StandardTexts.h"
#include "platform/ui/core/WindowRegistry.h"

namespace Kelm {
namespace {

constexpr int MessageWidth = 460;
// A text that measures more than this in either direction goes into a memo, which can scroll,
// instead of a label.
constexpr TSize LargestLabel{900, 480};
constexpr int MessageIconSize = 32;

struct TStandardButton
{
    TStandardText Caption;
    TModalResult Result;
};

// Indexed by TMsgDlgBtn: mbOK is 2 and finds the third row. A row out of place would give a button
// another one's caption and result.
constexpr TStandardButton StandardButtons[] = {
    {{"&Yes", "&Ja"}, mrYes},
    {{"&No", "&Nein"}, mrNo},
    {{"OK", "OK"}, mrOk},
    {{"Cancel", "Abbrechen"}, mrCancel},
    {{"&Abort", "&Abbruch"}, mrAbort},
    {{"&Retry", "&Wiederholen"}, mrRetry},
    {{"&Ignore", "&Ignorieren"}, mrIgnore},
    {{"&All", "&Alle"}, mrAll},
    {{"N&o to All", "N&ein für alle"}, mrNoToAll},
    {{"Yes to &All", "Ja für &alle"}, mrYesToAll},
    {{"&Close", "&Schließen"}, mrClose},
};

struct TMessageLook
{
    TStandardText Title;
    TStockIcon Icon;
};

// Indexed by TMsgDlgType. mtCustom has no row, so it must be ruled out before each access.
constexpr TMessageLook MessageLooks[] = {
    {{"Warning", "Warnung"}, siWarning},
    {{"Error", "Fehler"}, siError},
    {{"Information", "Information"}, siInfo},
    {{"Confirm", "Bestätigung"}, siQuestion},
};

/// The result that Escape gives: the most harmless one on offer.
TModalResult EscapeResult(const std::vector<TMessageButton>& AButtons)
{
    // The order is the preference: Yes, No and Cancel give mrCancel, Yes and No give mrNo.
    for (const auto result : {mrCancel, mrNo, mrClose, mrOk})
        if (std::ranges::count(AButtons, result, &TMessageButton::Result) > 0)
            return result;
    // Reached by Abort, Retry and Ignore, for example; none of these buttons then answers Escape.
    return mrNone;
}

class TMessageForm : public TForm
{
public:
    TMessageForm(const std::string& AText, TMsgDlgType AType, const std::vector<TMessageButton>& AButtons,
                 const TMessageOptions& AOptions)
    {
        SetBorderStyle(bsDialog);
        SetPopupParent(AOptions.Above);
        // A title from the options wins; a custom message without one takes the application's.
        SetCaption(!AOptions.Title.empty() ? AOptions.Title
                   : AType == mtCustom     ? Application().Title()
                                           : std::string(MessageLooks[AType].Title));
        std::vector<TLayoutItem> message;
        if (AType != mtCustom) {
            auto& icon = Make<TImage>("Image");
            icon.SetPicture(StockIconBitmap(MessageLooks[AType].Icon, MessageIconSize));
            message.push_back(AtTop(icon));
        }
        message.push_back(Grow(MakeText(AText)));
        std::vector<TLayoutItem> rows{Row(message).Spacing(14), MakeButtons(AButtons, AOptions)};
        // The memo joins the layout only when there is a text for it. It exists in either case and
        // starts hidden until the Details button shows it.
        if (!AOptions.Details.empty())
            rows.emplace_back(FDetails);
        FDetails.SetText(AOptions.Details);
        FDetails.SetReadOnly(true);
        FDetails.Hide();
        SetLayout(Column(rows).Spacing(16).Margin(16));
    }

private:
    TControl& MakeText(const std::string& AText)
    {
        // The label breaks lines between words only, so a long path or name widens it.
        const auto size = TCanvas().MeasureText(AText, MessageWidth, wbBetweenWordsOnly);
        if (size.Width > LargestLabel.Width || size.Height > LargestLabel.Height) {
            auto& memo = Make<TMemo>("Message", AText);
            memo.SetReadOnly(true);
            // The extra height leaves room around the text, up to the limit: 300 measured pixels
            // give 400, and 450 give 480.
            memo.SetMinSize(MessageWidth + 100, std::min(size.Height + 100, LargestLabel.Height));
            return memo;
        }
        auto& label = Make<TLabel>("Message", AText);
        label.SetShowAccelChar(false);
        label.SetWordWrap(true);
        // Short texts still get 220 pixels, and a text 300 wide gets 304.
        label.SetFixedSize(std::max(220, size.Width + 4), 0);
        return label;
    }

    TLayoutItem MakeButtons(const std::vector<TMessageButton>& AButtons, const TMessageOptions& AOptions)
    {
        // The stretch pushes the buttons to the right. It also counts in row.size(), so the
        // buttons are named from "Button1" on.
        std::vector<TLayoutItem> row{Stretch()};
        for (const auto& choice : AButtons) {
            auto& button = Make<TButton>("Button" + std::to_string(row.size()), choice.Caption);
            button.SetModalResult(choice.Result);
            // Buttons are matched by result, not by position, so two with the same result would
            // both become the default. The first button is read only inside the loop, where the
            // list cannot be empty.
            button.SetDefault(choice.Result ==
                              (AOptions.Default == mrNone ? AButtons.front().Result : AOptions.Default));
            button.SetCancel(choice.Result == EscapeResult(AButtons));
            // Covers the buttons that answer; the Details button below is not reserved, as it
            // decides nothing.
            if (AOptions.PersonOnly)
                WindowRegistry::ReserveForPerson(button.Handle());
            // The focus is set when the form shows, as the layout and the window are not ready
            // here. If the default matches no button, OnShow stays unset.
            if (button.Default())
                OnShow = [&button] { button.SetFocus(); };
            row.emplace_back(button);
        }
        if (!AOptions.Details.empty()) {
            auto& button = Make<TButton>("DetailsButton", "&Details");
            button.OnClick = [this] {
                FDetails.SetVisible(!FDetails.Visible());
                // The window must be fitted again after each toggle, or the memo would have no
                // room or leave a gap.
                FitToContent();
            };
            row.emplace_back(button);
        }
        return Row(row);
    }

    TMemo& FDetails = Make<TMemo>("Details");
};

class TInputQueryForm : public TForm
{
public:
    TInputQueryForm(const std::string& ATitle, const std::string& APrompt)
    {
        SetBorderStyle(bsDialog);
        SetCaption(ATitle);
        SetClientSize(380, 0);
        auto& prompt = Make<TLabel>("Prompt", APrompt);
        prompt.SetShowAccelChar(false);
        prompt.SetWordWrap(true);
        auto& ok = Make<TButton>("OK", TMessageButton(mbOK).Caption);
        auto& cancel = Make<TButton>("Cancel", TMessageButton(mbCancel).Caption);
        ok.MakeDefault();
        cancel.MakeCancel();
        SetLayout(Column({prompt, Edit, Space(6), Row({Stretch(), ok, cancel})}));
    }

    // Public, as InputQuery fills it before the form is shown and reads it afterwards.
    TEdit& Edit = Make<TEdit>("Edit");
};

} // namespace

TMessageButton::TMessageButton(TMsgDlgBtn AButton)
    : Caption(StandardButtons[AButton].Caption), Result(StandardButtons[AButton].Result)
{}

TModalResult MessageDlg(const std::string& AText, TMsgDlgType AType, const std::vector<TMessageButton>& AButtons,
                        const TMessageOptions& AOptions)
{
    return TMessageForm(AText, AType, AButtons, AOptions).ShowModal();
}

void ShowMessage(const std::string& AText)
{
    MessageDlg(AText, mtCustom);
}

bool RefuseField(TWinControl& AField, const std::string& AWarning)
{
    // The box is modal, so the focus is set once it has closed and cannot be taken away by it.
    MessageDlg(AWarning, mtWarning);
    if (AField.CanFocus())
        AField.SetFocus();
    return false;
}

bool Confirm(const std::string& AQuestion, TModalResult ADefault)
{
    // Any result but mrYes counts as no, and so does closing the box.
    return MessageDlg(AQuestion, mtConfirmation, {mbYes, mbNo}, {.Default = ADefault}) == mrYes;
}

bool ConfirmOverride(const std::string& AQuestion)
{
    return MessageDlg(AQuestion, mtWarning, {mbYes, mbNo}, {.Default = mrNo}) == mrYes;
}

bool ConfirmByPerson(const std::string& AQuestion)
{
    return MessageDlg(AQuestion, mtConfirmation, {mbYes, mbNo}, {.Default = mrNo, .PersonOnly = true}) == mrYes;
}

std::optional<std::string> InputQuery(const std::string& ATitle, const std::string& APrompt, const std::string& AValue,
                                      bool APassword)
{
    TInputQueryForm form(ATitle, APrompt);
    form.Edit.SetPasswordChar(APassword ? '*' : '\0');
    form.Edit.SetText(AValue);
    // Selected after the text is set, so that typing replaces the proposed value.
    form.Edit.SelectAll();
    // OK with an empty field gives an empty string, which callers can tell from the empty optional
    // of a cancel.
    return form.ShowModal() == mrOk ? std::optional(form.Edit.Text()) : std::nullopt;
}

} // namespace Kelm
