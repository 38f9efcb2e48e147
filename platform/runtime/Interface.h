// Counted interfaces: what crosses a module boundary. Counting is safe on any thread.
//
//     struct IGreeter : virtual IInterface
//     {
//         static constexpr TGuid Iid{"{...}"};    // only if it is looked up by GUID
//         virtual void Greet() = 0;
//     };
//     class TGreeter : public TInterfacedObject<IGreeter> { ... };
//
//     TRef<IInterface> object = MakeRef<TGreeter>();
//     if (auto greeter = Supports<IGreeter>(object)) ...
#pragma once

#include "platform/runtime/Guid.h"

#include <atomic>
#include <concepts>
#include <utility>

namespace Kelm {

struct IInterface
{
    virtual void AddRef() const noexcept = 0;
    virtual void Release() const noexcept = 0;
    /// Whether the object answers the interface with this GUID.
    virtual bool Implements(const TGuid& AIid) const noexcept = 0;

protected:
    virtual ~IInterface() = default;
};

/// A counted reference. The count lives in the object, so a plain pointer (`this`) converts to one safely.
template <typename T>
class TRef
{
public:
    TRef() = default;
    TRef(T* AObject) : FObject(AObject)
    {
        if (FObject)
            FObject->AddRef();
    }
    TRef(const TRef& AOther) : TRef(AOther.FObject) {}
    TRef(TRef&& AOther) noexcept : FObject(std::exchange(AOther.FObject, nullptr)) {}
    template <typename TOther>
    requires std::convertible_to<TOther*, T*> TRef(const TRef<TOther>& AOther) : TRef(AOther.Get()) {}
    ~TRef()
    {
        if (FObject)
            FObject->Release();
    }

    TRef& operator=(TRef AOther) noexcept
    {
        std::swap(FObject, AOther.FObject);
        return *this;
    }

    /// Takes over a count that the caller holds.
    static TRef Adopt(T* AObject)
    {
        TRef reference;
        reference.FObject = AObject;
        return reference;
    }

    T* Get() const { return FObject; }
    T* operator->() const { return FObject; }
    T& operator*() const { return *FObject; }
    explicit operator bool() const { return FObject != nullptr; }

    template <typename TOther>
    bool operator==(const TRef<TOther>& AOther) const
    {
        return FObject == AOther.Get();
    }
    bool operator==(const T* AOther) const { return FObject == AOther; }

private:
    T* FObject = nullptr;
};

/// Implements the counting and answers the GUIDs of the listed interfaces. To answer for a base interface too,
/// derive from that one virtually and list both.
///
/// The count starts at one, held by whoever made the object: the reference that `MakeRef` returns, or the owner
/// of a member or local variable, which no reference then frees.
template <typename... TInterfaces>
class TInterfacedObject : public virtual IInterface, public virtual TInterfaces...
{
public:
    void AddRef() const noexcept override { FCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() const noexcept override
    {
        if (FCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    bool Implements([[maybe_unused]] const TGuid& AIid) const noexcept override
    {
        return (HasIid<TInterfaces>(AIid) || ...);
    }

private:
    template <typename TInterface>
    static bool HasIid([[maybe_unused]] const TGuid& AIid)
    {
        if constexpr (requires { TInterface::Iid; })
            return TInterface::Iid == AIid;
        else
            return false;
    }

    mutable std::atomic<int> FCount = 1;
};

template <typename T, typename... TArguments>
TRef<T> MakeRef(TArguments&&... AArguments)
{
    return TRef<T>::Adopt(new T(std::forward<TArguments>(AArguments)...));
}

/// The object as the wanted interface; empty if it is not one, or is absent.
template <typename TWanted>
TRef<TWanted> Supports(IInterface* AObject)
{
    return dynamic_cast<TWanted*>(AObject);
}

template <typename TWanted, typename T>
TRef<TWanted> Supports(const TRef<T>& AObject)
{
    return dynamic_cast<TWanted*>(AObject.Get());
}

} // namespace Kelm
