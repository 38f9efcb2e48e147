// Sole ownership of a file descriptor.
#pragma once

#include <utility>

namespace Kelm {

// Holds one descriptor, or -1 for none, and can be moved but not copied. A move takes the number
// out of its source through Release, so two objects never end up owning the same one.
class TFileDescriptor
{
public:
    TFileDescriptor() = default;
    explicit TFileDescriptor(int ADescriptor) : FDescriptor(ADescriptor) {}
    TFileDescriptor(TFileDescriptor&& AOther) noexcept : FDescriptor(AOther.Release()) {}
    TFileDescriptor& operator=(TFileDescriptor&& AOther) noexcept
    {
        Reset(AOther.Release());
        return *this;
    }
    ~TFileDescriptor() { Reset(); }

    explicit operator bool() const { return FDescriptor >= 0; }
    int Get() const { return FDescriptor; }
    int Release() { return std::exchange(FDescriptor, -1); }
    /// Leaves errno as it is.
    void Reset(int ADescriptor = -1) noexcept;

private:
    int FDescriptor = -1;
};

} // namespace Kelm
