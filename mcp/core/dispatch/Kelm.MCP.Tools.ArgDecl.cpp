/*
 * Collects a tool's arguments while its struct is being constructed and ties each member to the
 * declaration that owns it. A declaration makes itself current on its thread, members built
 * meanwhile add themselves to it, and EndDeclaring restores the previous one. A later read goes
 * through the running call and throws if the member belongs to another declaration.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tools.ArgDecl.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

// A plain pointer: a thread-local with a destructor would keep the module from unloading.
constinit thread_local TArgDeclaration* Declaring = nullptr;

} // namespace

TToolParam Required(std::string AName, TMcpParamType AType, std::string ADescription,
                    std::vector<std::string> AEnumValues)
{
    return {std::move(AName), std::move(ADescription), AType, true, std::move(AEnumValues)};
}

TToolParam RequiredWordedByTool(std::string AName, TMcpParamType AType, std::string ADescription,
                                std::vector<std::string> AEnumValues)
{
    auto param = Required(std::move(AName), AType, std::move(ADescription), std::move(AEnumValues));
    param.AbsenceWordedByTool = true;
    return param;
}

TToolParam Optional(std::string AName, TMcpParamType AType, std::string ADescription,
                    std::vector<std::string> AEnumValues)
{
    return {std::move(AName), std::move(ADescription), AType, false, std::move(AEnumValues)};
}

TArgDeclaration::TArgDeclaration() : FOuter(std::exchange(Declaring, this)) {}

TArgDeclaration::~TArgDeclaration()
{
    // Also covers a member that throws during construction, after which Declaring would otherwise
    // point to a destroyed object.
    EndDeclaring();
}

void TArgDeclaration::EndDeclaring()
{
    // Makes a second call harmless, such as the destructor's after a normal end.
    if (Declaring == this)
        Declaring = FOuter;
}

void TArgDeclaration::Declare(TToolParam AParam, TTextKind AKind)
{
    if (std::ranges::find(FParams, AParam.Name, &TToolParam::Name) != FParams.end())
        throw EInvalidOpException(fmt::format(R"(The argument "{}" is declared twice.)", AParam.Name));
    FParams.push_back(std::move(AParam));
    FTextKinds.push_back(AKind);
}

// Outside a declaration the owner stays null, and Value then throws.
TArgBase::TArgBase(TToolParam AParam, TTextKind AKind) : FName(AParam.Name), FOwner(Declaring)
{
    if (Declaring)
        Declaring->Declare(std::move(AParam), AKind);
}

const TJson& TArgBase::Value() const
{
    const auto call = TCallScope::Current();
    // Compares addresses, so an argument of the same name in another tool's struct is refused too.
    if (!call || !FOwner || call->Tool->Arguments.get() != FOwner)
        throw EInvalidOpException(
            fmt::format(R"({} reads the argument "{}", which is not one of the members that it declares.)",
                        CurrentToolName(), FName));
    return call->Args[FName];
}

} // namespace Kelm::Mcp
