// A tool's arguments, declared once as typed members of a struct. The members make the tool's schema, in the order
// in which they are declared, and they are what the body reads:
//
//     struct TUnitArgs
//     {
//         TArg<std::string> Unit{"unit", "Name of the unit.", Required};
//         TArg<int> Depth{"depth", "How many levels to show."};
//         TArg<std::string> Mode{"mode", "What to show.", Optional, {"uses", "used-by"}};
//     };
//
//     TMcpToolResult ShowUnit(const TUnitArgs& AArgs)   // reads ArgString(AArgs.Unit), ArgInt(AArgs.Depth, 3, 1, 10)
//
//     ARegistry.Add({.Name = "unit_show", .Description = "..."}, ShowUnit);
//
// The registry builds the struct once, when the tool is added; its members say which argument to read, and the getters
// of Kelm.MCP.Tools.Args.h read it from the running call. The declaration is also the check: before the body runs, the
// dispatcher refuses a value of another JSON type than the member's, and a name or path that breaks the rule for names
// (`TNameArg`, `TPathArg`). A getter refuses a member of any other struct (another tool's, or one made outside the
// registry): a misspelt member does not compile, a foreign one fails every call.
//
// Arguments that several tools share are declared once, as a function that returns the member, for example
// `TPathArg Project = OpenProjectArg();`, or as a struct of members that the tool's struct holds; a helper
// that several tools call takes the member it reads. `Add` learns the struct from the body's parameter; a generic
// lambda names it, `ARegistry.Add<TUnitArgs>(...)`.
//
// Declaring and reading are for any thread. The struct lives as long as the tool, so work handed to the main thread
// may refer to it; the value it reads is that of the call the work belongs to.
#pragma once

#include "mcp/transport/Kelm.MCP.HostContract.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kelm {
class TJson;
}

namespace Kelm::Mcp {

using TToolParam = TMcpParamDef;

TToolParam Required(std::string AName, TMcpParamType AType, std::string ADescription,
                    std::vector<std::string> AEnumValues = {});
TToolParam Optional(std::string AName, TMcpParamType AType, std::string ADescription,
                    std::vector<std::string> AEnumValues = {});

/// `Required`, for an argument that the tool reads with NonBlankArg or a check of its own, whose refusal of a blank
/// value has words of its own: a call that leaves it out, or gives a blank name or path, reaches the tool too, and is
/// refused in those words. A `Required` name or path that is blank is refused as one left out.
TToolParam RequiredWordedByTool(std::string AName, TMcpParamType AType, std::string ADescription,
                                std::vector<std::string> AEnumValues = {});

/// `Required`, `RequiredWordedByTool` or `Optional`.
using TArgPresence = decltype(&Required);

/// What a text argument holds, for the rule that the dispatcher applies to it before the body runs.
enum class TTextKind {
    /// Any text.
    Text,
    /// The name of a component, a configuration, a profile or a file: `NameProblem` (Kelm.MCP.Tools.TextArgs.h).
    Name,
    /// A path of a file or folder, whose every name follows the same rule: `PathProblem`.
    Path
};

/// The arguments that one tool declares, in their order.
class TArgDeclaration
{
public:
    TArgDeclaration(const TArgDeclaration&) = delete;
    TArgDeclaration& operator=(const TArgDeclaration&) = delete;

    const std::vector<TToolParam>& Params() const { return FParams; }
    /// Beside `Params`, in their order.
    const std::vector<TTextKind>& TextKinds() const { return FTextKinds; }

protected:
    /// The members constructed from here on, on this thread, until `EndDeclaring`, belong to this declaration.
    TArgDeclaration();
    ~TArgDeclaration();
    void EndDeclaring();

private:
    friend class TArgBase;

    void Declare(TToolParam AParam, TTextKind AKind);

    std::vector<TToolParam> FParams;
    std::vector<TTextKind> FTextKinds;
    TArgDeclaration* FOuter;
};

/// What the getters need of a member, whatever its type.
class TArgBase
{
public:
    TArgBase(const TArgBase&) = delete;
    TArgBase& operator=(const TArgBase&) = delete;

    const std::string& Name() const { return FName; }
    /// The running call's value, null when it is not given. Throws `EInvalidOpException` unless the running tool
    /// declares this very member.
    const TJson& Value() const;

protected:
    TArgBase(TToolParam AParam, TTextKind AKind);
    ~TArgBase() = default;

private:
    std::string FName;
    const TArgDeclaration* FOwner;
};

template <typename T>
struct TArgKind;
template <>
struct TArgKind<std::string>
{
    static constexpr TMcpParamType Value = mptString;
};
template <>
struct TArgKind<int>
{
    static constexpr TMcpParamType Value = mptInteger;
};
template <>
struct TArgKind<int64_t>
{
    static constexpr TMcpParamType Value = mptInteger;
};
template <>
struct TArgKind<bool>
{
    static constexpr TMcpParamType Value = mptBoolean;
};
template <>
struct TArgKind<std::vector<std::string>>
{
    static constexpr TMcpParamType Value = mptArrayOfStrings;
};
/// Any JSON value; `ArgString` gives its text.
template <>
struct TArgKind<TJson>
{
    static constexpr TMcpParamType Value = mptJson;
};

/// One argument. T picks the getter that reads it and the type that the schema announces.
template <typename T>
class TArg : public TArgBase
{
public:
    TArg(std::string AName, std::string ADescription, TArgPresence APresence = Optional,
         std::vector<std::string> AEnumValues = {})
        : TArg(TTextKind::Text, std::move(AName), std::move(ADescription), APresence, std::move(AEnumValues))
    {}

protected:
    TArg(TTextKind AKind, std::string AName, std::string ADescription, TArgPresence APresence,
         std::vector<std::string> AEnumValues)
        : TArgBase(APresence(std::move(AName), TArgKind<T>::Value, std::move(ADescription), std::move(AEnumValues)),
                   AKind)
    {}
};

/// A text argument of a kind that the rule for names checks; the getters take it as any text argument.
template <TTextKind Kind>
class TTextArg final : public TArg<std::string>
{
public:
    TTextArg(std::string AName, std::string ADescription, TArgPresence APresence = Optional,
             std::vector<std::string> AEnumValues = {})
        : TArg(Kind, std::move(AName), std::move(ADescription), APresence, std::move(AEnumValues))
    {}
};
using TNameArg = TTextArg<TTextKind::Name>;
using TPathArg = TTextArg<TTextKind::Path>;

/// The declaration of a tool with the arguments TArgs.
template <typename TArgs>
class TDeclaredArgs final : public TArgDeclaration
{
public:
    TDeclaredArgs() { EndDeclaring(); }

    const TArgs Args{};
};

/// For a tool without arguments.
struct TNoArgs
{};

} // namespace Kelm::Mcp
