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

/// A tool as the plug-in knows it. Written with designated initialisers, in this order.
struct TToolDef
{
    std::string Name, Title, Description;
    /// A JSON tool answers with an object, also when it fails or is refused.
    TMcpReturnType ReturnType = mrtString;
    /// What a client may take for granted. A read-only call is also spared the automation hold.
    bool ReadOnly = false, Destructive = false, Idempotent = false, OpenWorld = false;
    /// Other plug-ins shall treat what it does as done by a person.
    bool ActsAsPerson = false;
    bool RefuseIfDialogOpen = false;
    TModalHandler ModalHandler;

    /// Runs on a worker thread, and finds its arguments through Kelm.MCP.Tools.Args.h.
    TMcpToolFunc Func;
    /// The members that `Func` may read; `TToolRegistry::Add` makes them from the body's struct.
    std::shared_ptr<const TArgDeclaration> Arguments;

    /// The schema, as the members declare it.
    const std::vector<TToolParam>& Params() const;
};

using TToolRef = std::shared_ptr<const TToolDef>;

namespace Detail {

/// The struct of arguments that a tool's body takes: TNoArgs for a body without parameters.
template <typename TBody>
struct TBodyArgs;
template <typename TResult>
struct TBodyArgs<TResult (*)()>
{
    using Type = TNoArgs;
};
template <typename TResult, typename TArgs>
struct TBodyArgs<TResult (*)(const TArgs&)>
{
    using Type = TArgs;
};
template <typename TClass, typename TResult>
struct TBodyArgs<TResult (TClass::*)() const>
{
    using Type = TNoArgs;
};
template <typename TClass, typename TResult, typename TArgs>
struct TBodyArgs<TResult (TClass::*)(const TArgs&) const>
{
    using Type = TArgs;
};
template <typename TBody>
requires requires
{
    &TBody::operator();
}
struct TBodyArgs<TBody> : TBodyArgs<decltype(&TBody::operator())>
{};

template <typename TBody>
concept CToolBody = requires
{
    typename TBodyArgs<TBody>::Type;
};

} // namespace Detail

class TToolRegistry
{
public:
    /// A tool whose body takes the struct of its arguments (Kelm.MCP.Tools.ArgDecl.h), or nothing if it has none.
    /// The members make its `Params`.
    template <typename TBody>
    requires Detail::CToolBody<TBody>
    void Add(TToolDef ADefinition, TBody ABody)
    {
        Add<typename Detail::TBodyArgs<TBody>::Type>(std::move(ADefinition), std::move(ABody));
    }
    /// The same, with the struct named: for a body that does not say it, such as a generic lambda.
    template <typename TArgs, typename TBody>
    void Add(TToolDef ADefinition, TBody ABody)
    {
        auto declared = std::make_shared<const TDeclaredArgs<TArgs>>();
        if constexpr (std::is_invocable_v<const TBody&, const TArgs&>)
            ADefinition.Func = [declared, body = std::move(ABody)] { return body(declared->Args); };
        else
            ADefinition.Func = std::move(ABody);
        ADefinition.Arguments = std::move(declared);
        Add(std::move(ADefinition));
    }
    /// A tool whose `Func` and `Arguments` are already set.
    void Add(TToolDef ADefinition);

    const std::vector<TToolRef>& Items() const { return FItems; }
    size_t Count() const { return FItems.size(); }

private:
    std::vector<TToolRef> FItems;
};

} // namespace Kelm::Mcp
