#include "platform/os/OwnerTag.h"

#include "platform/runtime/Guid.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace Kelm {
namespace {

// "KELM" in ASCII: a version 4 GUID starts so once in four billion times, and no other program marks its names so.
constexpr std::string_view Mark = "4B454C4D-";
constexpr std::size_t TagLength = 36;

} // namespace

std::string NewOwnerTag(int AProcessId)
{
    const auto process = static_cast<std::uint32_t>(AProcessId);
    // The last two groups stay random, and the variant digit with them.
    return fmt::format("{}{:04X}-{:04X}-{}", Mark, process >> 16, process & 0xFFFF,
                       TGuid::New().ToBareString().substr(19));
}

bool IsAbandonedOwnerTag(std::string_view AText)
{
    if (AText.size() != TagLength || !AText.starts_with(Mark) || !TGuid::Parse(AText))
        return false;
    const auto digits = std::string(AText.substr(9, 4)) + std::string(AText.substr(14, 4));
    std::uint32_t process = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), process, 16).ec != std::errc())
        return false;
    return HasProcessEnded(static_cast<int>(process));
}

int ProcessInName(std::string_view AName, std::string_view AHead, std::string_view ATail)
{
    if (!AName.starts_with(AHead) || AName.size() <= AHead.size() + ATail.size())
        return 0;
    const auto tail = AName.substr(AName.size() - ATail.size());
    if (!std::ranges::equal(tail, ATail, [](char AGiven, char AWanted) { return AWanted == '?' || AGiven == AWanted; }))
        return 0;
    const auto digits = AName.substr(AHead.size(), AName.size() - AHead.size() - ATail.size());
    int process = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), process);
    return error == std::errc() && end == digits.data() + digits.size() && IsAsciiDigit(digits.front()) ? process : 0;
}

bool HasProcessEnded(int AProcessId)
{
    return AProcessId > 0 && AProcessId != CurrentProcessId() && !IsProcessAlive(AProcessId);
}

} // namespace Kelm
