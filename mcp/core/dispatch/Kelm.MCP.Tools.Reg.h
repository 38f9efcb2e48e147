// How a tool is declared. The registry is filled before the server first starts, in the order in which clients list
// the tools; then any thread may read it.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.ArgDecl.h"

#include <memory>

namespace Kelm::Mcp {

struct TAppWindowInfo;

/// Is offered each window that opens during a call, on the observer's thread, until it returns true for it.
using TModalHandler = std::function<bool(const TAppWindowInfo&)>;

using TMcpToolFunc = std::function<TMcpToolResult()>;

/// The first line of an error answer, as agents read it, in the Kelm tab's language beside the English.
using TShownError = std::function<Loc::TBilingual(std::string_view)>;

/// What the dispatcher does around a tool's body, beyond what a client is told.
struct TToolDispatch
{
    /// Other plug-ins shall treat what it does as done by a person.
    bool ActsAsPerson = false;
    bool RefuseIfDialogOpen = false;
    /// With RefuseIfDialogOpen: the refusal applies only to calls for which it answers true. It reads the call's
    /// arguments, on the calling thread.
    std::function<bool()> RefuseIfDialogOpenWhen{};
    TModalHandler ModalHandler{};
    /// The first line of one of the tool's error answers, or the message of an error it threw without a German form,
    /// in the Kelm tab's language: asked first, for the errors that the tool's own family words, also inside the
    /// server's "Error: %s"; a text that it leaves as it is the server reads back as one of its own refusals. Agents
    /// read the English all the same.
    TShownError ShownError{};
};

/// A tool as the plug-in knows it: the record that the transport is handed (a read-only call is also spared the
/// automation hold; a JSON tool answers with an object, also when it fails or is refused), what dispatch adds, and the
/// body. `TToolRegistry::Add` makes it.
struct TToolDef : TMcpToolInfo, TToolDispatch
{
    /// Runs on a worker thread, and finds its arguments through Kelm.MCP.Tools.Args.h.
    TMcpToolFunc Func{};
    /// The members that `Func` may read; `Params` is made from them.
    std::shared_ptr<const TArgDeclaration> Arguments{};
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
    /// The members make the record's `Params`. Written with designated initialisers, in the record's order.
    template <typename TBody>
    requires Detail::CToolBody<TBody>
    void Add(TMcpToolInfo ARecord, TBody ABody, TToolDispatch ADispatch = {})
    {
        Add<typename Detail::TBodyArgs<TBody>::Type>(std::move(ARecord), std::move(ABody), std::move(ADispatch));
    }
    /// The same, with the struct named: for a body that does not say it, such as a generic lambda.
    template <typename TArgs, typename TBody>
    void Add(TMcpToolInfo ARecord, TBody ABody, TToolDispatch ADispatch = {})
    {
        auto declared = std::make_shared<const TDeclaredArgs<TArgs>>();
        TMcpToolFunc func;
        if constexpr (std::is_invocable_v<const TBody&, const TArgs&>)
            func = [declared, body = std::move(ABody)] { return body(declared->Args); };
        else
            func = std::move(ABody);
        Add({std::move(ARecord), std::move(ADispatch), std::move(func), std::move(declared)});
    }
    /// A tool whose `Func` and `Arguments` are already set; `Params` is made from `Arguments`.
    void Add(TToolDef ADefinition);

    const std::vector<TToolRef>& Items() const { return FItems; }
    size_t Count() const { return FItems.size(); }

private:
    friend class TToolFamily;

    std::vector<TToolRef> FItems;
    TShownError FFamilyError;
};

/// While it lives, each tool added to the registry that brings no ShownError of its own reads its errors with
/// AShownError: the first line of a family's registration, so that no tool of the family is left out.
class TToolFamily
{
public:
    TToolFamily(TToolRegistry& ARegistry, TShownError AShownError);
    ~TToolFamily();
    TToolFamily(const TToolFamily&) = delete;
    TToolFamily& operator=(const TToolFamily&) = delete;

private:
    TToolRegistry& FRegistry;
};

} // namespace Kelm::Mcp
