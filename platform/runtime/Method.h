#pragma once

#include <utility>

namespace Kelm {

template <typename TSignature>
class TMethod;

/// A member function bound to its object. Unlike a closure it compares, as the pair (object, code), so the
/// expression that subscribed a handler also unsubscribes it: `THandler::Of<&TView::Changed>(this)`.
template <typename TResult, typename... TArguments>
class TMethod<TResult(TArguments...)>
{
public:
    TMethod() = default;

    template <auto AMember, typename TObject>
    static TMethod Of(TObject* AObject)
    {
        return TMethod(AObject, &Invoke<AMember, TObject>);
    }

    TResult operator()(TArguments... AArguments) const
    {
        return FCode(FObject, std::forward<TArguments>(AArguments)...);
    }

    explicit operator bool() const { return FCode != nullptr; }
    const void* Object() const { return FObject; }
    bool operator==(const TMethod&) const = default;

private:
    using TCode = TResult (*)(void*, TArguments...);

    TMethod(void* AObject, TCode ACode) : FObject(AObject), FCode(ACode) {}

    template <auto AMember, typename TObject>
    static TResult Invoke(void* AObject, TArguments... AArguments)
    {
        return (static_cast<TObject*>(AObject)->*AMember)(std::forward<TArguments>(AArguments)...);
    }

    void* FObject = nullptr;
    TCode FCode = nullptr;
};

} // namespace Kelm
