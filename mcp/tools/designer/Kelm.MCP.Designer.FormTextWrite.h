// Replacing the whole text of a form that the designer shows. The designer takes no new text while it shows the form,
// so the write swaps the form to its text view, replaces the text in that buffer and swaps back, which makes the IDE
// read the form anew. Each move is its own step on the main thread, waited for `TimeLimits::Mcp::FormTextStep`; a
// step that is late is withdrawn and keeps the IDE reserved until it has run. Called on the tool's worker thread
// with the IDE lock held.
#pragma once

#include <string>

namespace Kelm::Mcp {

struct TFormTextWrite
{
    /// Empty when the text was written; else what failed and in which view the form was left.
    std::string Error;
    /// After a write that took place: why the form may still show its text view.
    std::string ViewWarning;
};

/// AText is escaped already (see EscapeDfmText); its line breaks become CR LF.
TFormTextWrite WriteFormText(const std::string& AFile, const std::string& AText);

/// Swaps a form that shows its text view back to the designer, when that view is in front.
std::string SwitchBackToDesigner(const std::string& AFormFile);

/// The file name, without folder, of the buffer in front; empty without one. Main thread.
std::string TopEditorFileName();

} // namespace Kelm::Mcp
