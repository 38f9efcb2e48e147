/*
 * Adds the plug-in's menu entries and carries out the project setup behind one of them. The click
 * handler asks for a folder, runs the setup on it and reports the outcome in a single dialog,
 * extended by a note if the agent might not load its plug-in there. The entries belong to a
 * component owned by TMenuEntries, so they disappear together with it.
 */
#include "mcp/ui/Kelm.MCP.Menu.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/server/Kelm.MCP.Main.Intf.h"
#include "mcp/setup/Kelm.MCP.AgentFiles.h"
#include "mcp/setup/Kelm.MCP.ClaudePlugin.h"
#include "mcp/setup/Kelm.MCP.ProjectSetup.h"
#include "mcp/ui/Kelm.MCP.DockForm.Server.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"

namespace Kelm::Mcp {

namespace {

// An empty Text means that there is nothing to add. Kind sets the type of the whole closing
// dialog, not just of the note.
struct TSetupNote
{
    std::string Text;
    TMsgDlgType Kind = mtInformation;
};

/// Whether the agent will load its plug-in in that folder; no text if it will.
TSetupNote PluginNote(TSetupOutcome AOutcome, const std::string& AFolder)
{
    // Checked first, because the trust of the folder does not matter when no plug-in was placed in
    // it.
    if (AOutcome == soWithoutPlugin)
        return {Loc::Text("Setup.PluginNotPlaced",
                          "The Claude Code plugin corvane-ide-mcp was not placed; the reason is in the Kelm log."),
                mtWarning};
    const TFolderTrust trust = CheckFolderTrust(AFolder);
    if (trust == ftNotConfirmed)
        return {
            Loc::Text(
                "Setup.Untrusted",
                "Claude Code loads the plugin corvane-ide-mcp only in a folder confirmed as trusted, and this folder is "
                "not confirmed yet. Start claude once in a terminal in this folder and confirm the folder."),
            mtWarning};
    // Kind keeps its default here: an unreadable state is reported as information, not as a
    // warning.
    if (trust == ftUnknown)
        return {Loc::Text(
            "Setup.TrustUnknown",
            "Claude Code loads the plugin corvane-ide-mcp only in a folder confirmed as trusted; whether this folder "
            "is confirmed could not be read.")};
    return {};
}

// Every step that can end the action early comes before the success message: no main instance and
// a cancelled folder choice end it silently, a failed setup with an error dialog.
void SetUpProjectClick()
{
    const auto main = MainInstance();
    if (!main)
        return;
    const auto folder = SelectDirectory(
        Loc::Text("Setup.SelectRoot", "Select the workspace root (target for .mcp.json)"), GetActiveProjectDir());
    if (!folder)
        return;
    // Declared outside the try block because the code after it still needs the result.
    TSetupOutcome outcome;
    try {
        outcome = RunProjectSetup(*folder, main->GetServer());
    } catch (const Exception& error) {
        // A file that the setup leaves alone, or one it could not write, in the window's language.
        MessageDlg(SetupErrorText(error).Shown, mtError);
        return;
    }
    // A missing folder arrives as an outcome, not as an exception, so it needs its own check
    // before success is reported.
    if (outcome == soFolderMissing) {
        MessageDlg(Loc::Format("Setup.DirNotFound", "Directory not found:\r\n%s", *folder), mtError);
        return;
    }
    const auto done = Loc::Format("Setup.Done", "Setup complete:\r\n%s\r\n\r\nDetails are in the Kelm log.", *folder);
    const auto note = PluginNote(outcome, *folder);
    // With a note, the dialog shows the success text, a blank line and the note. A completed setup
    // can therefore appear as a warning.
    MessageDlg(note.Text.empty() ? done : done + "\r\n\r\n" + note.Text, note.Kind);
}

} // namespace

// FOwner has to exist before the first Add, which hands it to the new item.
TMenuEntries::TMenuEntries() : FOwner(std::make_unique<TComponent>())
{
    Add(Loc::Text("Dock.McpServer", "MCP Server"), ShowServerWindow);
    Add(Loc::Text("Menu.SetupProject", "Set up project for MCP..."), SetUpProjectClick);
}

// Defined here and not in the header, where TComponent is only declared: std::unique_ptr needs the
// complete type to delete it.
TMenuEntries::~TMenuEntries() = default;

// Without a host, or when the host returns no item, the entry is skipped without a message.
void TMenuEntries::Add(const std::string& ACaption, std::function<void()> AOnClick)
{
    const auto host = GetMainFunctions();
    if (TMenuItem* item = host ? host->AddMenuItem(ACaption) : nullptr) {
        // The handler is this module's code, so the item must go when we do.
        item->SetOwner(FOwner.get());
        item->OnClick = std::move(AOnClick);
    }
}

} // namespace Kelm::Mcp
