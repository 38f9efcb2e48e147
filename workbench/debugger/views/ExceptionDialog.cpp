/*
 * Builds the question shown at an exception: a wrapping label above a row with Break, the default
 * button, and Continue, which sets a modal result of its own.
 */
#include "workbench/debugger/views/ExceptionDialog.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Labels.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

namespace {

constexpr int DialogWidth = 480;
/// The event log has the whole message.
constexpr size_t LongestMessage = 800;

} // namespace

TExceptionNotificationDlg::TExceptionNotificationDlg(const std::string& AProgram, const std::string& AClass,
                                                     const std::string& AMessage)
{
    SetName("ExceptionNotificationDlg");
    SetCaption(Tr("Debugger Exception Notification", "Benachrichtigung über Debugger-Exception"));
    SetBorderStyle(bsDialog);

    auto& text = Make<TLabel>("lblMessage");
    // A message may contain an ampersand, which the label would otherwise take as the mark of an
    // accelerator key.
    text.SetShowAccelChar(false);
    text.SetWordWrap(true);
    // Only the message is cut, so the names of the program and the class stay whole however long
    // the message is.
    text.SetText(TrFormat("Project %s raised exception class %s with message '%s'.",
                          "Im Projekt %s ist eine Exception der Klasse %s mit der Meldung '%s' aufgetreten.", AProgram,
                          AClass, Utf16Left(AMessage, LongestMessage)));

    auto& halt = Make<TButton>("btnBreak", Tr("&Break", "&Anhalten"));
    halt.MakeDefault(mrOk);
    auto& pass = Make<TButton>("btnContinue", Tr("&Continue", "&Fortsetzen"));
    pass.OnClick = [this] { SetModalResult(Continue); };

    SetLayout(Column({Grow(text), Row({Stretch(), halt, pass})}).Spacing(14));
    // The fixed width gives the label a line length to wrap at.
    SetClientSize(DialogWidth, 0);
}

} // namespace Kelm::Workbench
