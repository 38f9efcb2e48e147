#include "mcp/tools/project/files/Kelm.MCP.Project.FileTools.h"

#include "platform/os/Path.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

std::string DialogWaitingText(std::string_view ATool, std::string_view ASubject, const TDialogInfo& ADialog,
                              std::string_view AWork, std::string_view ACheck)
{
    const auto question = ADialog.Texts.empty() ? std::string() : " Question: \"" + Join(ADialog.Texts, " ") + "\".";
    TStringArray buttons;
    for (const auto& button : ADialog.Buttons)
        buttons.push_back(button.Caption);
    return fmt::format("Error: {} ({}) is waiting for an IDE dialog it raised: {} (\"{}\").{} Buttons: {}. Answer it "
                       "with ide_click_dialog(handle {}, button) - the {} continues once the dialog is answered. Then "
                       "check {}; the outcome is written to the Kelm tab of the IDE message window.",
                       ATool, ASubject, ADialog.WindowClass, ADialog.Title, question, Join(buttons, ", "),
                       static_cast<int64_t>(ADialog.Handle), AWork, ACheck);
}

} // namespace Kelm::Mcp
