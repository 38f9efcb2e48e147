// The texts that a window shows a person, for a look at its wording beside its screenshot. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace Kelm {
class TControl;
class TForm;
} // namespace Kelm

namespace Kelm::Testing {

enum TShownTextKind {
    stTitle,    ///< The title of a window, which its frame shows.
    stDrawn,    ///< What painting the control draws, one line of a label, a cell or a caption at a time.
    stDesigned, ///< What a form in the designer shows, drawn or not: the user's own texts.
    stMenu,     ///< An entry of the form's menu bar or of a control's context menu, with the entries above it.
    stHint,     ///< The hint of a control in sight, which a pointer resting on it shows.
    stItem      ///< An entry of a drop-down list, which shows when it opens.
};

struct TShownText
{
    TShownTextKind Kind = stDrawn;
    std::string Text;
    /// The class of the control that shows it: for a drawn text the one it lies on, for an entry the menu's owner.
    std::string Control;
    /// A drawn text whose box cuts part of it off, as a label or a button too narrow for its caption does.
    bool Clipped = false;
};

/// Everything the control and what it holds show: its title, then what is drawn, in the order of drawing, then the
/// rest. What the painting draws is caught as it is drawn, so that it holds whatever draws it: a style, a list's rows,
/// a board's cards.
std::vector<TShownText> ShownTexts(TControl& AControl);

/// Into the file: three lines "program", "test" and "language", each with a tab and the test program's name, the
/// running test's or "de" or "en", the language of the layer; then one line a text, with its kind ("title", "drawn",
/// "designed", "menu", "hint", "item"), its control's class and the text with its line breaks as "\n", between tabs.
void SaveShownTexts(TControl& AControl, const std::string& APath);
/// Writes the texts of a dialog that a test answers, which it takes no picture of, into the folder $KELM_SCREENSHOTS
/// if that is set, as "dialog-<test>-<n>.txt".
void SaveShownTextsOfDialog(TForm& AForm);

} // namespace Kelm::Testing
