// A set of up to 32 enumerators, written {ssShift, ssCtrl}. A plain value; any thread.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace Kelm {

template <class TEnum>
struct TEnumSet
{
    std::uint32_t Bits = 0;

    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<TEnum> AMembers)
    {
        for (const auto member : AMembers)
            Include(member);
    }

    bool operator==(const TEnumSet&) const = default;
    constexpr bool Has(TEnum AMember) const { return (Bits >> AMember & 1U) != 0; }
    constexpr bool IsEmpty() const { return Bits == 0; }
    constexpr void Include(TEnum AMember, bool AOn = true)
    {
        Bits = AOn ? Bits | 1U << AMember : Bits & ~(1U << AMember);
    }
};

} // namespace Kelm
