/*
 * Turns the data of an open dialog into one error text; it only formats and leaves the dialog as
 * it is.
 */
#include "mcp/tools/project/files/Kelm.MCP.Project.FileTools.h"

#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "platform/os/Path.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

std::string DialogWaitingText(std::string_view ATool, std::string_view ASubject, const TDialogInfo& ADialog,
                              std::string_view AWork, std::string_view ACheck)
{
    // The question brings its own label and leading space, so a dialog without texts leaves
    // neither a gap nor empty quotes.
    const auto question = ADialog.Texts.empty() ? std::string() : " Question: \"" + Join(ADialog.Texts, " ") + "\".";
    TStringArray buttons;
    for (const auto& button : ADialog.Buttons)
        buttons.push_back(button.Caption);
    return Format(ProjectErrors::DialogWaiting, ATool, ASubject, ADialog.WindowClass, ADialog.Title, question,
                  Join(buttons, ", "), std::to_string(static_cast<int64_t>(ADialog.Handle)), AWork, ACheck);
}

} // namespace Kelm::Mcp
