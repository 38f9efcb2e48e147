// The Pascal signatures of event types, by the type name that an event property publishes ("TNotifyEvent"), so that
// a designer can declare and write the handler method. Main thread only.
#pragma once

#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/EnumSet.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

enum TParamFlag { pfVar, pfConst, pfOut };
using TParamFlags = TEnumSet<TParamFlag>;

struct TEventParam
{
    TParamFlags Flags;
    std::string Name;
    std::string TypeName;
};

struct TEventSignature
{
    std::string Name;
    /// The unit that declares the event type, "System.Classes".
    std::string UnitName;
    std::vector<TEventParam> Params;
    /// Empty for a procedure.
    std::string ResultType = {};
    TMethodKind Kind() const { return ResultType.empty() ? mkProcedure : mkFunction; }
};

/// Null for a type that nothing registered. The layer's own event types are always there.
const TEventSignature* FindEventSignature(std::string_view ATypeName);
/// For a module's own event types; unregister before the module goes.
void RegisterEventSignature(const TEventSignature& ASignature);
void UnregisterEventSignature(std::string_view ATypeName);

/// "procedure TForm1.Button1Click(Sender: TObject)": "function " for a function type, the parameters joined by "; "
/// with "var ", "const " or "out " in front, and the result type. No semicolon at the end.
std::string MethodHeading(const TEventSignature& ASignature, std::string_view AMethodName);

} // namespace Kelm
