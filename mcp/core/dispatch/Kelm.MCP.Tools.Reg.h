// How a tool is declared. The registry is filled before the server first starts, in the order in which clients list
// the tools; then any thread may read it.
#pragma once

#include "mcp/transport/Kelm.MCP.HostContract.h"

#include <memory>

namespace Kelm::Mcp {

struct TAppWindowInfo;

/// Is offered each window that opens during a call, on the observer's thread, until it returns true for it.
using TModalHandler = std::function<bool(const TAppWindowInfo&)>;

using TMcpToolFunc = std::function<TMcpToolResult()>;
using TMCPToolParam = TMcpParamDef;

TMCPToolParam Required(std::string AName, TMcpParamType AType, std::string ADescription,
                       std::vector<std::string> AEnumValues = {});
TMCPToolParam Optional(std::string AName, TMcpParamType AType, std::string ADescription,
                       std::vector<std::string> AEnumValues = {});

/// Written with designated initialisers, in this order.
struct TMCPToolDef
{
    std::string Name;
    std::string Title;
    std::string Description;
    std::vector<TMCPToolParam> Params;
    /// A JSON tool answers with an object, also when it fails or is refused.
    TMcpReturnType ReturnType = mrtString;

    /// Also spares the call the automation hold.
    bool ReadOnly = false;
    bool Destructive = false;
    bool Idempotent = false;
    bool OpenWorld = false;
    /// Other plug-ins shall treat what it does as done by a person.
    bool ActsAsPerson = false;

    bool RefuseIfDialogOpen = false;
    /// Narrows `RefuseIfDialogOpen`; it may read the call's arguments.
    std::function<bool()> RefuseIfDialogOpenWhen;
    TModalHandler ModalHandler;

    /// Runs on a worker thread, and finds its arguments through Kelm.MCP.Tools.Args.h.
    TMcpToolFunc Func;
};

using TToolRef = std::shared_ptr<const TMCPToolDef>;

class TToolRegistry
{
public:
    void Add(TMCPToolDef ADefinition);

    const std::vector<TToolRef>& Items() const { return FItems; }
    size_t Count() const { return FItems.size(); }

private:
    std::vector<TToolRef> FItems;
};

} // namespace Kelm::Mcp
