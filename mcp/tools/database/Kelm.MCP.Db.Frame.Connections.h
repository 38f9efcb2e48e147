// The "DB-Connections" page of the server window. While it exists it is the store's listener. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "mcp/tools/database/Kelm.MCP.Db.Connection.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"

namespace Kelm::Mcp {

class TfrmDbConnectionsFrame : public TBaseFrame
{
public:
    explicit TfrmDbConnectionsFrame(TComponent* AOwner = nullptr);
    ~TfrmDbConnectionsFrame() override;

private:
    void Arrange();
    void FillMenu();
    void RefreshDbConnections();
    void RefreshDbDatabases();
    /// A copy, since the list is refilled whenever the store changes, also behind a dialog.
    std::optional<TDbConnection> SelectedConnection() const;

    void StoreCheckMark(const TListItem& AItem);
    void AddConnection();
    void EditSelectedConnection();
    void DeleteSelectedConnection();

    TDbConnectionList FDbConnections;
    bool FDbUpdating = false;

    TListView& lvDbConnections = Make<TListView>("lvDbConnections");
    TListView& lvDbDatabases = Make<TListView>("lvDbDatabases");
    TPopupMenu& pmDb = Make<TPopupMenu>("pmDb");
};

} // namespace Kelm::Mcp
