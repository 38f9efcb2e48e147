#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

// A plain pointer: a thread-local with a destructor would keep the module from unloading.
constinit thread_local const TCallScope* InnermostScope = nullptr;

/// Stays valid while the scope does.
const TToolCall& CurrentCall()
{
    static const TToolCall none{std::make_shared<TMCPToolDef>()};
    const auto call = TCallScope::Current();
    return call ? *call : none;
}

[[noreturn]] void RefuseValue(std::string_view AName, std::string_view AValue, std::string_view AReason)
{
    throw EArgumentException(fmt::format(R"(Invalid value for "{}": {} - {}.)", AName, AValue, AReason));
}

/// Nothing for a missing or blank argument.
template <typename T>
std::optional<T> ParseArg(std::string_view AName, std::optional<T> (*AParse)(std::string_view), const char* AExpected)
{
    const auto text = Trim(ArgString(AName));
    if (text.empty())
        return std::nullopt;
    const auto value = AParse(text);
    if (!value)
        RefuseValue(AName, '"' + text + '"', fmt::format("expected {}", AExpected));
    return value;
}

std::string DescribeBounds(int AMinimum, int AMaximum)
{
    if (AMinimum == INT_MIN)
        return fmt::format("at most {}", AMaximum);
    if (AMaximum == INT_MAX)
        return fmt::format("at least {}", AMinimum);
    return fmt::format("between {} and {}", AMinimum, AMaximum);
}

std::optional<int> BoundedArg(std::string_view AName, int AMinimum, int AMaximum)
{
    const auto value = ParseArg(AName, TryStrToInt, "a whole number");
    if (value && (*value < AMinimum || *value > AMaximum))
        RefuseValue(AName, std::to_string(*value), "must be " + DescribeBounds(AMinimum, AMaximum));
    return value;
}

} // namespace

TCallScope::TCallScope(TToolCallRef ACall) : FCall(std::move(ACall)), FOuter(std::exchange(InnermostScope, this)) {}

TCallScope::~TCallScope()
{
    InnermostScope = FOuter;
}

TToolCallRef TCallScope::Current()
{
    return InnermostScope ? InnermostScope->FCall : nullptr;
}

const std::string& CurrentToolName()
{
    return CurrentCall().Tool->Name;
}

const std::string& CurrentSessionId()
{
    return CurrentCall().SessionId;
}

const std::string& CurrentClientName()
{
    return CurrentCall().ClientName;
}

const TJson& CurrentArgs()
{
    return CurrentCall().Args;
}

bool HasArg(std::string_view AName)
{
    return !CurrentArgs()[AName].IsNull();
}

std::string ArgString(std::string_view AName, std::string_view ADefault)
{
    const TJson& value = CurrentArgs()[AName];
    if (value.IsNull())
        return std::string(ADefault);
    return value.IsObject() || value.IsArray() ? value.ToString() : value.Text();
}

int ArgInt(std::string_view AName, int ADefault, int AMinimum, int AMaximum)
{
    return BoundedArg(AName, AMinimum, AMaximum).value_or(ADefault);
}

int ArgIntRequired(std::string_view AName, int AMinimum, int AMaximum)
{
    if (const auto value = BoundedArg(AName, AMinimum, AMaximum))
        return *value;
    throw EArgumentException(fmt::format(R"(Missing value for "{}" - this parameter is required.)", AName));
}

int64_t ArgInt64(std::string_view AName, int64_t ADefault)
{
    return ParseArg(AName, TryStrToInt64, "a whole number").value_or(ADefault);
}

bool ArgBool(std::string_view AName, bool ADefault)
{
    return ParseArg(AName, TryParseBool, "true or false").value_or(ADefault);
}

TStringArray ArgStringList(std::string_view AName)
{
    const auto text = Trim(ArgString(AName));
    const auto list = text.starts_with('[') ? TJson::TryParse(text) : TJson::Array({text});
    if (!list)
        RefuseValue(AName, text, "expected a list of strings");
    TStringArray items;
    for (const auto& element : list->Items())
        if (auto item = Trim(element.Text()); !item.empty())
            items.push_back(std::move(item));
    return items;
}

std::optional<bool> TryParseBool(std::string_view AText)
{
    if (MatchText(TrimView(AText), {"true", "1", "yes"}))
        return true;
    if (MatchText(TrimView(AText), {"false", "0", "no"}))
        return false;
    return std::nullopt;
}

} // namespace Kelm::Mcp
