// A running MCP server with the database tools and a client of it, for tests and benchmarks. Main thread only.
#pragma once

#include "host/tests/support/TestHost.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/database/Kelm.MCP.Db.Session.h"
#include "mcp/tools/database/Kelm.MCP.Db.Store.h"
#include "platform/db/testing/TestEngine.h"
#include "platform/mcp/testing/McpClient.h"
#include "tests/support/TestSupport.h"

namespace Kelm::Mcp {

class TDbToolServer
{
    TConfig FSettings{ConfigDir() + "/mcp-config.json", {"--kelm-mcp-port:" + std::to_string(Testing::FreePort())}};

    int Start()
    {
        TDbStore::Reload();
        for (auto registration : {RegisterDbConnectTool, RegisterDbSqlTool, RegisterDbSchemaTool})
            registration(Server.Catalog().Tools);
        Server.Start();
        return Server.Port();
    }

public:
    ~TDbToolServer() { CloseDbSession(); }

    /// Stores the connection "test" as a user would enter it.
    static TDbConnection Store(const std::string& ADriverId, TConnectionParams AParams)
    {
        TDbConnection conn{.Id = "test",
                           .Name = "test",
                           .DriverId = ADriverId,
                           .Server = AParams.Take("Server", "localhost"),
                           .Port = StrToIntDef(AParams.Take("Port"), 0),
                           .UserName = AParams.Take("User_Name"),
                           .Password = AParams.Take("Password"),
                           .Databases = {AParams.Take("Database")}};
        AParams.Take("CharacterSet");
        for (const auto& [name, value] : AParams.Items())
            conn.Params.push_back({name, value});
        TDbStore::Save(conn, dsSystem);
        return conn;
    }

    Testing::TTestHost Host;
    TMCPServer Server{FSettings, Testing::BinPath("Plugins")};
    Testing::TMcpClient Client{Start()};
};

} // namespace Kelm::Mcp
