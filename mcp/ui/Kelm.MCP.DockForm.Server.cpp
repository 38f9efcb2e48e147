/*
 * Builds the dockable server window and connects it to the running plug-in. A frame holds a status
 * line with a start/stop button above a set of pages, and its list pages go through one report
 * helper that fills the rows and makes their hints on demand. Data is pulled, not pushed: the
 * constructor, a page's OnShow and the window becoming visible read the current state from the
 * main instance or the session store. Code that changes the server elsewhere calls
 * UpdateServerWindow, which refreshes the status line alone.
 */
#include "mcp/ui/Kelm.MCP.DockForm.Server.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.DockableForm.h"
#include "common/ide/Kelm.OTAHelper.ListView.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "mcp/core/server/Kelm.MCP.Main.Intf.h"
#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "mcp/core/server/Kelm.MCP.SessionContext.h"
#include "mcp/skills/Kelm.MCP.Resource.Skills.h"
#include "mcp/tools/database/Kelm.MCP.Db.Frame.Connections.h"
#include "mcp/tools/database/Kelm.MCP.Db.Store.h"
#include "mcp/ui/Kelm.MCP.ServerHints.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Pages.h"

namespace Kelm::Mcp {

namespace {

// Markdown source, so the blank lines (\n\n) separate paragraphs. What it says about the label
// must stay in step with UpdateServerStatus, which writes the address or the port there.
constexpr char StartStopHint[] =
    "### Start / Stop\n\nStarts or stops the HTTP listener of the MCP server. The label on the left shows "
    "the state - the address a client connects to while it runs, the configured port otherwise.\n\nPort and "
    "endpoint live in *Tools > Options > Kelm > MCP Server*. A change there takes effect at once: a running "
    "server is stopped and restarted with the new values.\n\nStopping unloads the server module; the next "
    "start loads it again and registers the tools anew.";

// One column of a TReport. A width of 0 is the mark for automatic sizing, not a real width.
struct TColumnSpec
{
    const char* Caption;
    /// Without one it takes the room that the others leave.
    int Width = 0;
};

/// Makes a row's hint when it is asked for.
using THintMaker = std::function<std::string()>;

// Turns line breaks and tabs into single spaces, so that a text of several lines fits a list cell:
// "Reads\na file" becomes "Reads a file".
std::string OneLine(std::string_view AText)
{
    return Join(SplitTrimmed(AText, " \t\r\n"), " ");
}

/// A sortable list whose rows have markdown hints.
class TReport
{
public:
    // The hint callback captures this, so a TReport must stay where it was built; a copied or
    // moved one would keep calling into the old object.
    TReport(TListView& AList, std::initializer_list<TColumnSpec> AColumns) : List(AList), Helper(AList)
    {
        // A column without a width starts at 160 and is then sized automatically; {"Params", 60}
        // stays at 60.
        for (const auto& column : AColumns)
            List.AddColumn(column.Caption, column.Width ? column.Width : 160).SetAutoSize(column.Width == 0);
        // The cast throws std::bad_any_cast if a row's Data holds another type, so rows must be
        // added through Fill, which stores exactly a THintMaker.
        Helper.OnGetItemHint = [this](int AIndex) { return std::any_cast<THintMaker>(List.Item(AIndex).Data)(); };
    }

    // Replaces all rows. AAddRow adds one row and returns a reference to it; AHintOf turns an item
    // into markdown later, when the hint is needed. The stored function keeps its own copy of the
    // item, because the collection passed in may be a temporary that is gone by then.
    void Fill(const auto& AItems, auto AAddRow, auto AHintOf)
    {
        List.Clear();
        for (const auto& item : AItems)
            AAddRow(item).Data = THintMaker([item, AHintOf] { return AHintOf(item); });
        // Both calls come after the loop, so that the helper works on the finished list and a hint
        // for a former row is not kept.
        Helper.Reapply();
        Helper.InvalidateItemHint();
    }

    // A reference only: the list has to outlive the report.
    TListView& List;
    TListViewHelper Helper;
};

class TfrmMCPServerFrame : public TBaseFrame
{
public:
    // The controls already exist here, since the member initialisers at the end of the class run
    // before this body. The hints are set before AttachMdHint, and the lists and the status are
    // filled last, when the layout is complete.
    explicit TfrmMCPServerFrame(TComponent* AOwner) : TBaseFrame(AOwner)
    {
        // An ampersand in the status text is shown as it is instead of underlining the next
        // letter.
        lblStatus.SetShowAccelChar(false);
        lblStatus.SetEllipsisPosition(epEndEllipsis);
        btnStartStop.SetHint(StartStopHint);
        btnStartStop.OnClick = [this] { StartOrStop(); };
        pnlTop.SetLayout(Row({Grow(lblStatus), btnStartStop}).Margin(0));
        // The window opens with the focus on its pages, so that a key pressed right after opening it cannot stop
        // the server.
        pnlTop.SetTabOrder(1);

        // This page gets no OnShow, so its list is filled by the RefreshTools call below.
        AddPage("tsTools", "Tools", FTools.List);
        AddPage("tsSessions", "Sessions", FSessions.List).OnShow = [this] { RefreshSessions(); };
        AddPage("tsDbConnections", "DB-Connections", Make<TfrmDbConnectionsFrame>("fraDbConnections")).OnShow =
            TDbStore::Reload;
        AddPage("tsSkills", "Skills", FSkills.List).OnShow = [this] { RefreshSkills(); };
        SetLayout(Column({pnlTop, Grow(pgcMain)}).Margin(6));
        // Runs before UpdateServerStatus, so the label and the button end up with the captions for
        // the actual state and not with their design-time texts.
        LocalizeComponents(*this);
        AttachMdHint(*this);

        RefreshTools();
        RefreshSkills();
        UpdateServerStatus();
    }

    TListViewHelper& ToolsListHelper() { return FTools.Helper; }

    // Reads the state afresh on each call and keeps none of its own. Without a main instance the
    // button is disabled and keeps its last caption; otherwise the button names the action that a
    // click would take, the opposite of the state in the label.
    void UpdateServerStatus()
    {
        const auto main = MainInstance();
        btnStartStop.SetEnabled(static_cast<bool>(main));
        if (!main)
            return lblStatus.SetCaption(Loc::Text("ServerWindow.NotAvailable", "MCP Server: not available"));
        if (const auto& server = main->GetServer(); server.Running()) {
            lblStatus.SetCaption(Loc::Format("ServerWindow.Running", "MCP Server: Running on %s", server.ServerUrl()));
            btnStartStop.SetCaption(Loc::Text("ServerWindow.Stop", "Stop"));
        } else {
            lblStatus.SetCaption(Loc::Format("ServerWindow.Stopped", "MCP Server: Stopped (Port %d)", server.Port()));
            btnStartStop.SetCaption(Loc::Text("ServerWindow.Start", "Start"));
        }
    }

protected:
    /// A window opened again shows the state of now, not that of when it was closed.
    void ShowingChanged() override
    {
        TBaseFrame::ShowingChanged();
        // The notification also comes when the window is hidden, and then there is nothing to
        // refresh.
        if (!Showing())
            return;
        UpdateServerStatus();
        // Reopening the window does not switch pages, so the refresh of the active page is called
        // by hand. OnShow may be empty, and calling an empty std::function would throw.
        if (const TTabSheet* page = pgcMain.ActivePage(); page && page->OnShow)
            page->OnShow();
    }

private:
    // Returns the page so that the caller can attach an OnShow to it.
    TTabSheet& AddPage(const char* AName, const char* ACaption, TControl& AContent)
    {
        TTabSheet& page = pgcMain.AddPage(AName, ACaption);
        page.SetLayout(Column({AContent}).Margin(0));
        return page;
    }

    // Decides by the server's state at the moment of the click, not by the button's caption. The
    // status is read again afterwards instead of being assumed, so a server that did not come up
    // still shows as stopped.
    void StartOrStop()
    {
        if (const auto main = MainInstance()) {
            auto& server = main->GetServer();
            server.Running() ? server.Stop(Loc::FormatBoth("Server.StopReason.User", "user")) : server.Start();
        }
        UpdateServerStatus();
    }

    void RefreshTools()
    {
        // The explicit return type matters: without it the lambda would return a copy of the item,
        // and the hint that Fill assigns to Data would be lost. The same holds for the other two
        // addRow lambdas.
        const auto addRow = [this](const TToolRef& ATool) -> TListItem& {
            return FTools.List.Add(ATool->Name, {OneLine(ATool->Description), std::to_string(ATool->Params.size()),
                                                 ATool->Annotations.ReadOnly ? "R" : "R/W"});
        };
        if (const auto main = MainInstance())
            FTools.Fill(main->GetServer().Catalog().Tools.Items(), addRow,
                        [](const TToolRef& ATool) { return ToolItemHint(*ATool); });
    }

    // Needs no main instance, unlike the other two refreshes, because the sessions come from their
    // own store.
    void RefreshSessions()
    {
        const auto addRow = [this](const auto& ASession) -> TListItem& {
            return FSessions.List.Add(ASession->SessionId,
                                      {FormatLocalTime(ASession->Created), FormatLocalTime(ASession->LastActivity()),
                                       std::to_string(ASession->DataClasses().size()), ASession->ProtocolVersion()});
        };
        FSessions.Fill(Sessions().Snapshot(), addRow, [](const auto& ASession) { return SessionItemHint(*ASession); });
    }

    void RefreshSkills()
    {
        const auto addRow = [this](const TSkillManifest& ASkill) -> TListItem& {
            // Either a limit warning or a single problem is enough for the mark: a skill "build"
            // with one problem is listed as "build (!)". SkillItemHint spells out the reasons.
            const bool troubled = !ASkill.LimitWarning.empty() || !ASkill.Problems.empty();
            return FSkills.List.Add(ASkill.Name + (troubled ? " (!)" : ""),
                                    {std::to_string(ASkill.Files.size()), FormatByteSize(ASkill.TotalBytes()),
                                     OneLine(ASkill.Frontmatter.FindField("description").Text())});
        };
        if (const auto main = MainInstance())
            FSkills.Fill(main->GetSkills().SkillManifests(), addRow, SkillItemHint);
    }

    TPanel& pnlTop = Make<TPanel>("pnlTop");
    TLabel& lblStatus = Make<TLabel>("lblStatus", "MCP Server: Stopped");
    TButton& btnStartStop = Make<TButton>("btnStartStop", "Start");
    TPageControl& pgcMain = Make<TPageControl>("pgcMain");
    // The column order must match the cells that the refresh methods add: the first column is the
    // item's caption, the rest follow in the order of the braced list. A new column needs a new
    // cell at the same position.
    TReport FTools{Make<TListView>("lvTools"), {{"Name", 200}, {"Description"}, {"Params", 60}, {"R/O", 40}}};
    TReport FSessions{
        Make<TListView>("lvSessions"),
        {{"Session ID", 280}, {"Created", 130}, {"Last Activity", 130}, {"Data Keys", 80}, {"Protocol", 100}}};
    TReport FSkills{Make<TListView>("lvSkills"), {{"Skill", 160}, {"Files", 55}, {"Size", 80}, {"Description"}}};
};

// Binds the frame to the IDE's docking through the base class, whose static Register, Show and
// Frame the functions below use.
class TfrmMCPServer : public TDockableFormBase<TfrmMCPServer, TfrmMCPServerFrame>
{
    std::string GetCaption() override { return Loc::Text("Dock.McpServer", "MCP Server"); }
    // Not localised, unlike the caption, since an identifier has to be the same in every language.
    std::string GetIdentifier() override { return "QuarnelSystems.MCP.ServerWindow"; }
    TListViewHelper* GetListViewHelper() override { return &Frame()->ToolsListHelper(); }
};

} // namespace

// The caller has to keep the returned object, because the registration ends with it.
TScopedRegistration RegisterServerWindow()
{
    return TfrmMCPServer::Register(GetNTAServices());
}

void ShowServerWindow()
{
    TfrmMCPServer::Show();
}

void UpdateServerWindow()
{
    // No frame means that there is nothing to update: a frame created later reads the state in its
    // constructor.
    if (auto* frame = TfrmMCPServer::Frame())
        frame->UpdateServerStatus();
}

} // namespace Kelm::Mcp
