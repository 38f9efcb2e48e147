/*
 * Keeps shortened limits by name in one table for the process, which `TTimeLimit::Value` asks
 * before it falls back to the default. The first access creates the table and fills it from the
 * environment, so later changes to the variable have no effect. A scope remembers the entry it
 * found, replaces it and puts it back at its end.
 */
#include "platform/runtime/TimeLimits.h"

#include "platform/runtime/Text.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

namespace Kelm {

namespace {

using std::chrono::milliseconds;

class TShortenedLimits
{
public:
    TShortenedLimits()
    {
        if (const char* variable = std::getenv(TimeLimitVariableName))
            for (const auto& entry : Split(variable, ';'))
                Read(entry);
    }

    std::optional<milliseconds> Find(std::string_view AName) const
    {
        // Skips the lock while nothing is shortened. FEmpty is atomic because it is read here
        // without the lock; `Set` updates it together with the map.
        if (FEmpty)
            return std::nullopt;
        const std::lock_guard lock(FLock);
        const auto found = FValues.find(AName);
        return found == FValues.end() ? std::nullopt : std::optional(found->second);
    }

    void Set(const std::string& AName, std::optional<milliseconds> AValue)
    {
        const std::lock_guard lock(FLock);
        if (AValue)
            FValues.insert_or_assign(AName, *AValue);
        else
            FValues.erase(AName);
        FEmpty = FValues.empty();
    }

private:
    /// A malformed entry is left out: the limit keeps the value that users get.
    void Read(std::string_view AEntry)
    {
        // The last "=" divides the entry, so a name may contain one itself.
        const auto equals = AEntry.rfind('=');
        if (equals == std::string_view::npos)
            return;
        if (const auto value = TryStrToInt64(AEntry.substr(equals + 1)); value && *value >= 0)
            Set(std::string(AEntry.substr(0, equals)), milliseconds(*value));
    }

    mutable std::mutex FLock;
    std::map<std::string, milliseconds, std::less<>> FValues;
    std::atomic<bool> FEmpty = true;
};

// Never destroyed: threads that outlive main's return may still look at a limit.
TShortenedLimits& Shortened()
{
    static auto* const limits = new TShortenedLimits;
    return *limits;
}

} // namespace

milliseconds TTimeLimit::Value() const
{
    return Shortened().Find(FName).value_or(FDefault);
}

std::string TTimeLimit::SecondsText() const
{
    return Kelm::SecondsText(Value());
}

std::string SecondsText(milliseconds ASpan)
{
    return fmt::format("{}", std::chrono::duration<double>(ASpan).count());
}

// FName must be declared before FBefore, whose initializer reads it. Nested scopes must end in
// reverse order, or an outer scope's value would come back after its end.
TScopedTimeLimit::TScopedTimeLimit(const TTimeLimit& ALimit, milliseconds AValue)
    : FName(ALimit.Name()), FBefore(Shortened().Find(FName))
{
    Shortened().Set(FName, AValue);
}

TScopedTimeLimit::~TScopedTimeLimit()
{
    // An empty FBefore erases the entry, which brings the default back.
    Shortened().Set(FName, FBefore);
}

std::string TimeLimitVariable(std::initializer_list<std::pair<const TTimeLimit&, milliseconds>> ALimits)
{
    std::vector<std::string> entries;
    for (const auto& [limit, value] : ALimits)
        entries.push_back(fmt::format("{}={}", limit.Name(), value.count()));
    return fmt::format("{}={}", TimeLimitVariableName, fmt::join(entries, ";"));
}

} // namespace Kelm
