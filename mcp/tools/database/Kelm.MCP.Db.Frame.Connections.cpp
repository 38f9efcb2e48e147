/*
 * Lists the stored database connections with check marks, shows the databases of the selected one
 * beside them, and offers adding, editing, deleting and enabling. Each change goes to TDbStore,
 * whose notification makes RefreshDbConnections refill the rows from a new snapshot. Rows are
 * matched to FDbConnections by index, so both must keep the same order. FDbUpdating separates
 * check marks set by a refill from those set by a person.
 */
#include "mcp/tools/database/Kelm.MCP.Db.Frame.Connections.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/tools/database/Kelm.MCP.Db.Form.ConnEdit.h"
#include "mcp/tools/database/Kelm.MCP.Db.Form.Hints.h"
#include "mcp/tools/database/Kelm.MCP.Db.Store.h"
#include "mcp/tools/database/Kelm.MCP.Db.Wordings.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/core/WindowRegistry.h"

namespace Kelm::Mcp {

namespace {

// Shows an exception from the change as a message box and gives false, so that a caller whose
// screen is already ahead of the store can put it back, as StoreCheckMark does.
bool ChangeStore(const std::string& AFailure, const std::function<void()>& AChange)
{
    try {
        AChange();
        return true;
    } catch (const std::exception& error) {
        MessageDlg(AFailure + CrLf + CrLf + ShownDbText(error.what()), mtError);
        return false;
    }
}

// AConn is this call's own copy, so what happens to it here does not reach the page's list.
// Nothing is saved unless the dialog gives true.
void EditAndSave(TDbConnection AConn, bool AIsNew)
{
    if (EditDbConnection(AConn, AIsNew))
        ChangeStore(Loc::Text("DbPage.SaveFailed", "Could not save the connection:"),
                    [&] { TDbStore::Save(AConn, AConn.Scope); });
}

// The cells after the name, in the order in which Arrange adds the columns: scope, driver, server,
// user. A server "db1" with port 3306 reads "db1:3306"; with port 0 it stays "db1".
TStringArray CellsOf(const TDbConnection& AConn)
{
    const std::string scope = ScopeCaption(AConn.Scope);
    return {AConn.Shadowed ? Loc::Format("DbPage.Shadowed", "%s (shadowed)", scope) : scope, AConn.DriverId,
            AConn.Server + (AConn.Port > 0 ? ":" + std::to_string(AConn.Port) : ""), AConn.UserName};
}

} // namespace

TfrmDbConnectionsFrame::TfrmDbConnectionsFrame(TComponent* AOwner) : TBaseFrame(AOwner)
{
    // The page writes the connection files, which name what a connection opens and which client library the IDE loads.
    WindowRegistry::ReserveForPerson(Handle());
    Arrange();
    FillMenu();
    lvDbConnections.SetHint(DbHints::Connections);
    lvDbConnections.OnDblClick = [this] { EditSelectedConnection(); };
    lvDbConnections.OnItemChecked = [this](TListItem& AItem) { StoreCheckMark(AItem); };
    lvDbConnections.OnSelectItem = [this](TListItem&, bool) { RefreshDbDatabases(); };
    LocalizeComponents(*this);
    AttachMdHint(*this);

    // The constructor does not fill the list itself but relies on the notification that comes with
    // Reload, so the listener has to be in place first.
    TDbStore::SetOnChange([this] { RefreshDbConnections(); });
    TDbStore::Reload();
}

TfrmDbConnectionsFrame::~TfrmDbConnectionsFrame()
{
    // The listener captured this page, so it must be gone before the members are.
    TDbStore::SetOnChange(nullptr);
}

void TfrmDbConnectionsFrame::Arrange()
{
    lvDbConnections.SetCheckboxes(true);
    lvDbConnections.AddColumn("Name", 150);
    lvDbConnections.AddColumn("Scope", 130);
    lvDbConnections.AddColumn("Driver", 70);
    lvDbConnections.AddColumn("Server", 110).SetAutoSize(true);
    lvDbConnections.AddColumn("User", 80);
    lvDbDatabases.AddColumn("Database", 100).SetAutoSize(true);

    auto& panes = Make<TSplitter>("pnlClient");
    panes.AddPane(lvDbConnections, 3);
    panes.AddPane(lvDbDatabases, 1);
    panes.SetSizes({560, 216});
    SetLayout(Column({Grow(panes)}).Margin(0));
}

void TfrmDbConnectionsFrame::FillMenu()
{
    TMenuItem& items = pmDb.Items();
    items.Add("miDbNew", "New...", [this] { AddConnection(); });
    TMenuItem& edit = items.Add("miDbEdit", "Edit...", [this] { EditSelectedConnection(); });
    items.AddSeparator();
    TMenuItem& remove = items.Add("miDbDelete", "Delete", [this] { DeleteSelectedConnection(); });
    items.AddSeparator();
    items.Add("miDbRefresh", "Refresh", TDbStore::Reload);
    // Runs each time the menu opens, so the items follow the current selection. The two items are
    // captured by reference and have to live as long as this handler.
    pmDb.OnPopup = [this, &edit, &remove] {
        edit.SetEnabled(SelectedConnection().has_value());
        remove.SetEnabled(edit.Enabled());
    };
    lvDbConnections.SetPopupMenu(&pmDb);
}

void TfrmDbConnectionsFrame::RefreshDbConnections()
{
    // Has to come before the new snapshot: the selected row index has a meaning only against the
    // old list.
    const auto selected = SelectedConnection();
    // Setting check marks below can call StoreCheckMark, which would write the values just read
    // back to the store. The flag stops that and is reset on leaving, also by an exception.
    const TScopedValue updating(FDbUpdating, true);
    FDbConnections = TDbStore::Snapshot();
    // Rows are reused: this also runs inside the handler of a row's check mark.
    while (lvDbConnections.Count() > std::ssize(FDbConnections))
        lvDbConnections.Delete(lvDbConnections.Count() - 1);
    lvDbConnections.ClearSelection();
    for (int row = 0; const auto& connection : FDbConnections) {
        TListItem& item = row < lvDbConnections.Count() ? lvDbConnections.Item(row) : lvDbConnections.Add();
        item.SetCaption(connection.Name);
        item.SetSubItems(CellsOf(connection));
        item.SetChecked(connection.Enabled);
        // The selection follows the Id and not the row, so it survives a changed order. If the
        // connection is gone, nothing stays selected and the databases pane ends up empty.
        if (selected && SameText(selected->Id, connection.Id))
            lvDbConnections.SetSelected(&item);
        ++row;
    }
    RefreshDbDatabases();
}

void TfrmDbConnectionsFrame::RefreshDbDatabases()
{
    lvDbDatabases.Clear();
    if (const auto connection = SelectedConnection())
        for (const auto& database : connection->Databases)
            lvDbDatabases.Add(database);
}

std::optional<TDbConnection> TfrmDbConnectionsFrame::SelectedConnection() const
{
    const int row = lvDbConnections.ItemIndex();
    // An index of -1 means no selection. The upper bound counts during a refill, when
    // FDbConnections may already be shorter than the rows still shown.
    return row >= 0 && row < std::ssize(FDbConnections) ? std::optional(FDbConnections[row]) : std::nullopt;
}

void TfrmDbConnectionsFrame::StoreCheckMark(const TListItem& AItem)
{
    if (FDbUpdating)
        return;
    // A copy, because SetEnabled can lead to a refill that replaces FDbConnections while the Id is
    // still in use. When the change fails, the reload sets the box back to the stored state.
    const std::string id = FDbConnections.at(AItem.Index()).Id;
    if (!ChangeStore(Loc::Text("DbPage.EnableFailed", "Could not change the enabled state:"),
                     [&] { TDbStore::SetEnabled(id, AItem.Checked()); }))
        TDbStore::Reload();
}

void TfrmDbConnectionsFrame::AddConnection()
{
    TDbConnection connection;
    // There is no break, so the last available scope in AllDbScopes becomes the preset. With none
    // available, the connection keeps its default scope.
    for (const TDbScope scope : AllDbScopes)
        if (TDbStore::ScopeAvailable(scope))
            connection.Scope = scope;
    EditAndSave(std::move(connection), true);
}

void TfrmDbConnectionsFrame::EditSelectedConnection()
{
    if (const auto connection = SelectedConnection())
        EditAndSave(*connection, false);
}

void TfrmDbConnectionsFrame::DeleteSelectedConnection()
{
    // The connection named in the question is the one deleted, even if the selection moves while
    // the question is open.
    const auto connection = SelectedConnection();
    if (connection && ConfirmByPerson(Loc::Format("DbPage.ConfirmDelete", R"(Delete connection "%s" (%s)?\n\nFile: %s)",
                                                  connection->Name, ScopeCaption(connection->Scope),
                                                  TDbStore::ScopeFilePath(connection->Scope))))
        ChangeStore(Loc::Text("DbPage.DeleteFailed", "Could not delete the connection:"),
                    [&] { TDbStore::Delete(connection->Id); });
}

} // namespace Kelm::Mcp
