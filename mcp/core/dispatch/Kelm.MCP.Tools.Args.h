// The running tool call and its arguments. They belong to the worker thread of the call, and travel with the work
// that it hands to the main thread, so a body and the work that it hands over read them alike.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

#include <climits>
#include <mutex>
#include <vector>

namespace Kelm::Mcp {

/// The German forms of the errors that a call's tool caught and answered with, for the Kelm tab.
class TCaughtErrors
{
public:
    void Note(Loc::TBilingual AText);
    /// AText with each noted error's English in it replaced by its German.
    std::string Shown(std::string AText) const;

private:
    mutable std::mutex FLock;
    std::vector<Loc::TBilingual> FTexts;
};

struct TToolCall
{
    TToolRef Tool;
    TJson Args;
    /// Either may be empty.
    std::string SessionId;
    std::string ClientName;
    mutable TCaughtErrors CaughtErrors{};
};

using TToolCallRef = std::shared_ptr<const TToolCall>;

/// Makes a call, or none, the current one of this thread.
class [[nodiscard]] TCallScope
{
public:
    explicit TCallScope(TToolCallRef ACall);
    ~TCallScope();
    TCallScope(const TCallScope&) = delete;
    TCallScope& operator=(const TCallScope&) = delete;

    static TToolCallRef Current();

private:
    TToolCallRef FCall;
    const TCallScope* FOuter;
};

// Outside a call these are empty.
const std::string& CurrentToolName();
const std::string& CurrentSessionId();
const std::string& CurrentClientName();

/// The members of the running call's tool, for what runs around its body, such as a rule of the dispatcher. TArgs
/// must be the struct that the tool was registered with.
template <typename TArgs>
const TArgs& CurrentToolArgs()
{
    return static_cast<const TDeclaredArgs<TArgs>&>(*TCallScope::Current()->Tool->Arguments).Args;
}

// The getters take a member of the running tool's declaration (Kelm.MCP.Tools.ArgDecl.h). A value that cannot be
// accepted throws `EArgumentException`, with the argument's name and the reason.

/// Whether the argument was given and is not null.
bool HasArg(const TArgBase& AArg);
/// Numbers and Booleans as written, objects and arrays as their JSON text.
std::string ArgString(const TArgBase& AArg, std::string_view ADefault = {});
/// The default need not lie in the range.
int ArgInt(const TArg<int>& AArg, int ADefault, int AMinimum = INT_MIN, int AMaximum = INT_MAX);
int ArgIntRequired(const TArg<int>& AArg, int AMinimum = INT_MIN, int AMaximum = INT_MAX);
int64_t ArgInt64(const TArg<int64_t>& AArg, int64_t ADefault = 0);
bool ArgBool(const TArg<bool>& AArg, bool ADefault = false);
/// The trimmed, non-empty elements of an array, or a single text as a list of one.
TStringArray ArgStringList(const TArg<TStringArray>& AArg);

/// The spellings that `ArgBool` accepts.
std::optional<bool> TryParseBool(std::string_view AText);

} // namespace Kelm::Mcp
