/*
 * Provides the options page on which a person sets where the server listens, whether it starts by
 * itself and which IDE windows and commands tools may operate. The frame copies the shared
 * configuration into its controls, checks the input, and on saving writes the values back, partly
 * directly and partly through the server. Saving relies on a successful check before it, since it
 * reads the port without testing it again. The switches for IDE control come from one table that
 * drives their creation, loading and saving alike.
 */
#include "mcp/ui/Kelm.MCP.Options.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.Options.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/core/server/Kelm.MCP.Main.Intf.h"
#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.ControlGuard.h"
#include "mcp/ui/Kelm.MCP.DockForm.Server.h"
#include "mcp/ui/Kelm.MCP.Options.Hints.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/core/WindowRegistry.h"

namespace Kelm::Mcp {

namespace {

// One row per kind of guarded control, in the order of the check boxes on the page. A new row is
// enough for a new switch: MakeControlGroup creates its box, and LoadSettings and SaveSettings
// reach it through FSwitches.
constexpr struct
{
    // Turned into a text key by IdeControlClassName; the configuration is read and written under
    // that key.
    TIdeControlClass Class;
    const char *Name, *Caption, *Hint;
} ControlSwitches[] = {
    {iccIdeFault, "chkCtlIdeFault", "Error dialogs of the IDE", OptionHints::IdeFault},
    {iccWorkWindow, "chkCtlWorkWindow", "Windows of running work", OptionHints::WorkWindow},
    {iccEditorDesigner, "chkCtlEditorDesigner", "Code editor and form designer", OptionHints::EditorDesigner},
    {iccSessionCommands, "chkCtlSessionCommands", "Menu commands for the session and installation",
     OptionHints::SessionCommands},
    {iccBuildCommands, "chkCtlBuildCommands", "Building and running through the menu", OptionHints::BuildCommands},
    {iccVcsCommands, "chkCtlVcsCommands", "Git commands in the Project Manager", OptionHints::VcsCommands},
    {iccProjectCommands, "chkCtlProjectCommands", "Removing and renaming in the Project Manager",
     OptionHints::ProjectCommands}};

/// What was wrong with the file when the IDE read it, which stays so until the page is saved.
std::string ShownProblems(const TConfig& AConfig)
{
    // The heading is there even when no problem follows, so LoadSettings hides the label in that
    // case.
    TStringArray lines{Loc::Text("Options.ConfigProblems", "When the IDE started, the settings file had problems:")};
    for (const auto& problem : AConfig.Problems())
        lines.push_back(ShownProblem(problem));
    return Join(lines, "\n");
}

std::string PortSwitchNote(const TConfig& AConfig)
{
    // A port of 0 marks a switch whose value cannot be used. With the switch text "9000" the first
    // note names port 9000; with "abc" the effective port is 0 and the second note says that the
    // server does not start.
    if (AConfig.EffectivePort() != 0)
        return Loc::Format(
            "Options.PortFromCmdLine",
            "The IDE was started with --kelm-mcp-port:%s, so the server runs on port %d. The value entered here is "
            "saved, but applies only to a start without this switch.",
            AConfig.CmdLinePortText(), AConfig.EffectivePort());
    return Loc::Format(
        "Options.PortFromCmdLineInvalid",
        "The IDE was started with --kelm-mcp-port:%s, which is not a port in 1..65535, so the server does not "
        "start. The value entered here is saved, but applies only to a start without this switch.",
        AConfig.CmdLinePortText());
}

class TfrmMcpOptionsGeneralFrame : public TBaseFrame, public IKelmOptionsFrame
{
public:
    explicit TfrmMcpOptionsGeneralFrame(TComponent* AOwner) : TBaseFrame(AOwner)
    {
        // The page writes mcp-config.json: where the server listens, whether it starts, and what tools may operate.
        WindowRegistry::ReserveForPerson(Handle());
        // This does not replace the check in FirstProblem: an empty field or 70000 can still be
        // entered.
        edtPort.NumbersOnly = true;
        edtPort.SetHint(OptionHints::Port);
        edtEndpoint.SetHint(OptionHints::Endpoint);
        chkAutoStart.SetHint(OptionHints::AutoStart);
        chkSkillsExtension.SetHint(OptionHints::SkillsExtension);
        lblConfigPath.SetShowAccelChar(false);
        // A long path is shortened in the middle, so that the file name stays readable.
        lblConfigPath.SetEllipsisPosition(epPathEllipsis);
        lblPortHint.SetWordWrap(true);
        lblConfigProblems.SetWordWrap(true);
        lblConfigProblems.SetShowAccelChar(false);
        // MakeControlGroup also fills FSwitches, so it must run exactly once, and before
        // LoadSettings goes through that list.
        SetLayout(Column({Grid(2, {Make<TLabel>("lblPort", "Port:"), AtLeft(edtPort),
                                   Make<TLabel>("lblEndpoint", "Endpoint:"), Grow(AtLeft(edtEndpoint))}),
                          chkAutoStart, chkSkillsExtension, Space(2), Make<TLabel>("lblConfig", "Configuration:"),
                          lblConfigPath, lblConfigProblems, lblPortHint, Space(2), MakeControlGroup(), Stretch()}));
        LocalizeComponents(*this);
        AttachMdHint(*this);
    }

    void LoadSettings() override
    {
        // The saved port, which can differ from the one in use when the IDE was started with the
        // port switch; lblPortHint explains that case.
        edtPort.SetText(std::to_string(FConfig.Port()));
        edtEndpoint.SetText(FConfig.Endpoint());
        chkAutoStart.SetChecked(FConfig.AutoStart());
        chkSkillsExtension.SetChecked(FConfig.SkillsExtension());
        lblConfigPath.SetCaption(FConfig.FilePath());
        lblConfigProblems.SetCaption(ShownProblems(FConfig));
        lblConfigProblems.SetVisible(!FConfig.Problems().empty());
        lblPortHint.SetCaption(PortSwitchNote(FConfig));
        // The note is computed in any case but shown only when the switch was given.
        lblPortHint.SetVisible(FConfig.HasCmdLinePort());
        for (const auto& [key, box] : FSwitches)
            box->SetChecked(FConfig.IdeControlEnabled(key));
    }

    bool ValidateContents(std::string& AError) override
    {
        // The text is set on success too, so an empty AError and a result of true mean the same.
        AError = FirstProblem();
        return AError.empty();
    }

    // Expects input that ValidateContents has accepted. The status window is refreshed last, since
    // the address or port it shows may have changed.
    void SaveSettings() override
    {
        for (const auto& [key, box] : FSwitches)
            FConfig.SetIdeControlEnabled(key, box->Checked());
        // Compared before the new value is written; afterwards both sides would be equal and the
        // restart in ApplyTo would never happen.
        const bool skillsSwitched = chkSkillsExtension.Checked() != FConfig.SkillsExtension();
        if (skillsSwitched)
            FConfig.SetSkillsExtension(chkSkillsExtension.Checked());
        if (const auto main = MainInstance())
            ApplyTo(main->GetServer(), skillsSwitched);
        UpdateServerWindow();
    }

private:
    // Creates the boxes from ControlSwitches and records each one under its key. Rows are added in
    // the order in which they appear, the explanation first.
    TGroupBox& MakeControlGroup()
    {
        auto& explanation = Make<TLabel>(
            "lblIdeControl",
            "Tools may operate these windows or trigger these commands only when ticked here and named in the call. "
            "Reading and capturing windows is always allowed.");
        explanation.SetWordWrap(true);
        std::vector<TLayoutItem> rows;
        rows.emplace_back(explanation);
        for (const auto& guard : ControlSwitches) {
            auto& box = Make<TCheckBox>(guard.Name, guard.Caption);
            box.SetHint(guard.Hint);
            // Every box is reserved by its own handle, in addition to the page that the
            // constructor reserves.
            WindowRegistry::ReserveForPerson(box.Handle());
            FSwitches.emplace_back(IdeControlClassName(guard.Class), &box);
            rows.emplace_back(box);
        }
        auto& group = Make<TGroupBox>("grpIdeControl", "Operating IDE windows");
        group.SetLayout(Column(std::move(rows)));
        return group;
    }

    // Empty when the text is not a number; blanks around it are ignored, so " 8080 " gives 8080.
    std::optional<int> Port() const { return TryStrToInt(Trim(edtPort.Text())); }
    std::string Endpoint() const { return Trim(edtEndpoint.Text()); }

    // Returns the message for the first rule that is broken, or an empty text. The number check
    // has to come first: an empty optional compares as less than 1, so "abc" would otherwise be
    // reported as out of range.
    std::string FirstProblem() const
    {
        if (!Port())
            return Loc::Text("Options.PortNotNumber", "The port must be a number.");
        if (Port() < 1 || Port() > 65535)
            return Loc::Text("Options.PortRange", "The port must be between 1 and 65535.");
        // The text is already trimmed, so a field of blanks counts as empty. After that "mcp"
        // fails for its missing slash and "/mcp" passes.
        if (Endpoint().empty())
            return Loc::Text("Options.EndpointEmpty", "The endpoint must not be empty (e.g. /mcp).");
        if (!Endpoint().starts_with('/'))
            return Loc::Text("Options.EndpointSlash", "The endpoint must start with a slash (e.g. /mcp).");
        return "";
    }

    void ApplyTo(TMCPServer& AServer, bool ASkillsSwitched)
    {
        // With the port switch the entered value goes only to the configuration, so the server
        // keeps the port from the command line. Without it the server itself takes the new port.
        if (FConfig.HasCmdLinePort())
            FConfig.SetPort(Port().value());
        else
            AServer.SetPort(Port().value());
        AServer.SetEndpoint(Endpoint());
        if (chkAutoStart.Checked() != FConfig.AutoStart())
            FConfig.SetAutoStart(chkAutoStart.Checked());
        // Comes last, so that the restarted server already has the new port and endpoint. A
        // stopped server is left stopped.
        if (ASkillsSwitched && AServer.Running()) {
            AServer.Stop(Loc::FormatBoth("Server.StopReason.Skills", "skills extension switched"));
            AServer.Start();
        }
    }

    // The shared configuration, not a copy: what SaveSettings writes is visible to its other users
    // at once.
    TConfig& FConfig = Config();
    // Configuration key and check box of each switch, filled by MakeControlGroup.
    std::vector<std::pair<std::string, TCheckBox*>> FSwitches;

    // The texts given here are placeholders until LoadSettings replaces them.
    TEdit& edtPort = Make<TEdit>("edtPort", "8080");
    TEdit& edtEndpoint = Make<TEdit>("edtEndpoint", "/mcp");
    TCheckBox& chkAutoStart = Make<TCheckBox>("chkAutoStart", "Start the server when the plugin loads");
    TCheckBox& chkSkillsExtension =
        Make<TCheckBox>("chkSkillsExtension", "Offer the skills through the skills extension");
    TLabel& lblConfigPath = Make<TLabel>("lblConfigPath");
    TLabel& lblConfigProblems = Make<TLabel>("lblConfigProblems");
    TLabel& lblPortHint = Make<TLabel>("lblPortHint");
};

class TMcpOptionsPage : public TKelmOptionsPageBase
{
    TFrameClass GetFrameClass() override { return FrameClassOf<TfrmMcpOptionsGeneralFrame>; }
    // Uses the same text key as the dockable window and its menu entry, so one translation serves
    // all three.
    std::string PageCaption() override { return Loc::Text("Dock.McpServer", "MCP Server"); }
};

} // namespace

TScopedRegistration RegisterMcpOptionsPage()
{
    // A failure is logged and not thrown, so the plug-in goes on loading without the page.
    if (!RegisterOptionsPage(MakeRef<TMcpOptionsPage>()))
        PluginLogError(
            Loc::FormatBoth("Options.RegisterFailed",
                            "Could not register the options page: INTAEnvironmentOptionsServices is not available."));
    // Runs when the caller drops the returned object. That has to happen before this module is
    // unloaded, because the page's code lives in it.
    return TScopedRegistration([] {
        if (!UnregisterOptionsPages())
            PluginLogError(
                Loc::FormatBoth("Options.UnregisterFailed",
                                "Could not unregister the options page: INTAEnvironmentOptionsServices is not "
                                "available; the page stays registered and unloading the plugin is not safe."));
    });
}

} // namespace Kelm::Mcp
