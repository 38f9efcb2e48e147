// Time limits that a test can shorten, so that it sees what happens when one passes without waiting out the value
// that users get. Any thread.
//
// A limit is declared once, with a name and that value, and read where the code waits. A test shortens it in its own
// process with `TScopedTimeLimit`, which also reaches the modules that the process has loaded, and in a program that
// it starts with `TimeLimitVariable`: the variable is read once, at the first look at any limit.
#pragma once

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Kelm {

inline constexpr char TimeLimitVariableName[] = "KELM_TIME_LIMITS";

class TTimeLimit
{
public:
    constexpr TTimeLimit(std::string_view AName, std::chrono::milliseconds AValue) : FName(AName), FDefault(AValue) {}

    constexpr std::string_view Name() const { return FName; }
    /// What users get.
    constexpr std::chrono::milliseconds Default() const { return FDefault; }
    /// `Default`, unless a test has shortened it.
    std::chrono::milliseconds Value() const;
    /// `Value` as `SecondsText` gives it.
    std::string SecondsText() const;

private:
    std::string_view FName;
    std::chrono::milliseconds FDefault;
};

/// In seconds as a message shows them: "10", or "0.2" for a shortened limit.
std::string SecondsText(std::chrono::milliseconds ASpan);

/// For tests: while it exists, the limit has the value given, in this process. Scopes may nest.
class TScopedTimeLimit
{
public:
    TScopedTimeLimit(const TTimeLimit& ALimit, std::chrono::milliseconds AValue);
    ~TScopedTimeLimit();
    TScopedTimeLimit(const TScopedTimeLimit&) = delete;
    TScopedTimeLimit& operator=(const TScopedTimeLimit&) = delete;

private:
    std::string FName;
    std::optional<std::chrono::milliseconds> FBefore;
};

/// For tests: "KELM_TIME_LIMITS=name=milliseconds;...", for the environment of a program that the test starts.
std::string TimeLimitVariable(std::initializer_list<std::pair<const TTimeLimit&, std::chrono::milliseconds>> ALimits);

} // namespace Kelm
