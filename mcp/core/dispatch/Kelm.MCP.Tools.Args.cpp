/*
 * Tracks the current tool call of each thread and turns argument values into checked C++ values.
 * Scopes form a chain through `FOuter` with `InnermostScope` as its head, and the name, session
 * and client getters read that head. The typed scalar getters share one path: `TextOf` gives the
 * text, `ParseArg` trims and parses it, `BoundedArg` adds the range check for int, and the public
 * function supplies the default or refuses a missing value. A value that does not parse or is out
 * of range ends in an `EArgumentException`.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"

#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"

namespace Kelm::Mcp {

namespace {

namespace Wordings = RefusalWordings;

// A plain pointer: a thread-local with a destructor would keep the module from unloading.
constinit thread_local const TCallScope* InnermostScope = nullptr;

/// Stays valid while the scope does.
const TToolCall& CurrentCall()
{
    // The getters return references, so a thread without a call needs a lasting object with a tool
    // in it to refer to.
    static const TToolCall none{std::make_shared<TToolDef>()};
    const auto call = TCallScope::Current();
    return call ? *call : none;
}

[[noreturn]] void RefuseValue(std::string_view AName, std::string_view AValue, std::string_view AReason)
{
    throw EArgumentException(Wordings::English(Wordings::InvalidValue, AName, AValue, AReason));
}

std::string TextOf(const TArgBase& AArg, std::string_view ADefault)
{
    const TJson& value = AArg.Value();
    // Only null takes the default: an empty string that was given stays empty.
    if (value.IsNull())
        return std::string(ADefault);
    return value.IsObject() || value.IsArray() ? value.ToString() : value.Text();
}

/// Nothing for a missing or blank argument.
template <typename T>
std::optional<T> ParseArg(const TArgBase& AArg, std::optional<T> (*AParse)(std::string_view),
                          const Loc::TWording& AExpected)
{
    const auto text = Trim(TextOf(AArg, {}));
    // Blank counts as missing, so "  " gives `ArgInt` its default but makes `ArgIntRequired`
    // throw.
    if (text.empty())
        return std::nullopt;
    const auto value = AParse(text);
    if (!value)
        RefuseValue(AArg.Name(), '"' + text + '"', Wordings::English(Wordings::Expected, AExpected.English));
    return value;
}

std::string DescribeBounds(int AMinimum, int AMaximum)
{
    // INT_MIN and INT_MAX stand for an open end: 1 to INT_MAX is worded as at least 1. With both
    // ends open no int is refused, so this is not reached.
    if (AMinimum == INT_MIN)
        return Wordings::English(Wordings::AtMost, std::to_string(AMaximum));
    if (AMaximum == INT_MAX)
        return Wordings::English(Wordings::AtLeast, std::to_string(AMinimum));
    return Wordings::English(Wordings::Between, std::to_string(AMinimum), std::to_string(AMaximum));
}

std::optional<int> BoundedArg(const TArgBase& AArg, int AMinimum, int AMaximum)
{
    const auto value = ParseArg(AArg, TryStrToInt, Wordings::WholeNumber);
    if (value && (*value < AMinimum || *value > AMaximum))
        RefuseValue(AArg.Name(), std::to_string(*value),
                    Wordings::English(Wordings::MustBe, DescribeBounds(AMinimum, AMaximum)));
    return value;
}

int RequiredInt(const TArgBase& AArg, int AMinimum, int AMaximum)
{
    if (const auto value = BoundedArg(AArg, AMinimum, AMaximum))
        return *value;
    throw EArgumentException(Wordings::English(Wordings::MissingValue, AArg.Name()));
}

TStringArray StringList(const TArgBase& AArg)
{
    const auto text = Trim(TextOf(AArg, {}));
    // An array arrives here as its JSON text and is parsed again. Text without a leading bracket
    // is one element, so "a, b" stays a single item, and a missing argument becomes one empty
    // element that the loop drops.
    const auto list = text.starts_with('[') ? TJson::TryParse(text) : TJson::Array({text});
    if (!list)
        RefuseValue(AArg.Name(), text, Wordings::English(Wordings::Expected, Wordings::ListOfStrings.English));
    TStringArray items;
    for (const auto& element : list->Items())
        if (auto item = Trim(element.Text()); !item.empty())
            items.push_back(std::move(item));
    return items;
}

} // namespace

void TCaughtErrors::Note(Loc::TBilingual AText)
{
    const std::scoped_lock lock(FLock);
    FTexts.push_back(std::move(AText));
}

std::string TCaughtErrors::Shown(std::string AText) const
{
    const std::scoped_lock lock(FLock);
    // Replacements run in the order of noting, each on the result of the one before.
    for (const auto& text : FTexts)
        AText = ReplaceAll(AText, text.English, text.Shown);
    return AText;
}

// A scope that holds no call still becomes the innermost one and so hides the outer call. Scopes
// must end on their own thread in reverse order, since the destructor puts `FOuter` back.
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

bool HasArg(const TArgBase& AArg)
{
    return !AArg.Value().IsNull();
}

std::string ArgString(const TArgBase& AArg, std::string_view ADefault)
{
    return TextOf(AArg, ADefault);
}

int ArgInt(const TArg<int>& AArg, int ADefault, int AMinimum, int AMaximum)
{
    // The default comes in after the range check, so a default of 0 with a range of 1 to 10 is
    // returned as it is.
    return BoundedArg(AArg, AMinimum, AMaximum).value_or(ADefault);
}

int ArgIntRequired(const TArg<int>& AArg, int AMinimum, int AMaximum)
{
    return RequiredInt(AArg, AMinimum, AMaximum);
}

int64_t ArgInt64(const TArg<int64_t>& AArg, int64_t ADefault)
{
    return ParseArg(AArg, TryStrToInt64, Wordings::WholeNumber).value_or(ADefault);
}

bool ArgBool(const TArg<bool>& AArg, bool ADefault)
{
    return ParseArg(AArg, TryParseBool, Wordings::TrueOrFalse).value_or(ADefault);
}

TStringArray ArgStringList(const TArg<TStringArray>& AArg)
{
    return StringList(AArg);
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
