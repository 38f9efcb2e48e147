// How a tool is declared. The registry is filled before the server first starts, in the order in which clients list
// the tools; then any thread may read it.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.ArgDecl.h"

#include <memory>

namespace Kelm::Mcp {

struct TAppWindowInfo;

/// Is offered each window that opens during a call, on the observer's thread, until it returns true for it.
using TModalHandler = std::function<bool(const TAppWindowInfo&)>;

using TMcpToolFunc = std::function<TMcpToolResult()>;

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
    /// The members that `Func` may read; `TToolRegistry::Add` sets them, with `Params`, from the body's struct.
    std::shared_ptr<const TArgDeclaration> Arguments;
};

using TToolRef = std::shared_ptr<const TMCPToolDef>;

class TToolRegistry
{
public:
    /// The tool whose body reads the members of TArgs (Kelm.MCP.Tools.ArgDecl.h); they make its `Params`.
    template <typename TArgs, typename TBody>
    void Add(TMCPToolDef ADefinition, TBody ABody)
    {
        auto declared = std::make_shared<const TDeclaredArgs<TArgs>>();
        ADefinition.Params = declared->Params();
        ADefinition.Func = [declared, body = std::move(ABody)] { return body(declared->Args); };
        ADefinition.Arguments = std::move(declared);
        Add(std::move(ADefinition));
    }
    template <typename TArgs>
    void Add(TMCPToolDef ADefinition, TMcpToolResult (*ABody)(const TArgs&))
    {
        Add<TArgs, decltype(ABody)>(std::move(ADefinition), ABody);
    }
    /// A tool without arguments.
    void Add(TMCPToolDef ADefinition, TMcpToolResult (*ABody)());
    /// A tool whose `Func` and `Params` are already set.
    void Add(TMCPToolDef ADefinition);

    const std::vector<TToolRef>& Items() const { return FItems; }
    size_t Count() const { return FItems.size(); }

private:
    std::vector<TToolRef> FItems;
};

} // namespace Kelm::Mcp
