// An object that lives inside a project. A reference to it is one to the project, so it never dangles. Main thread
// only.
#pragma once

#include "platform/runtime/Interface.h"

namespace Kelm::Workbench {

template <typename... TInterfaces>
class TProjectPart : public TInterfacedObject<TInterfaces...>
{
public:
    explicit TProjectPart(const IInterface& AOwner) : FOwner(AOwner) {}

    void AddRef() const noexcept override { FOwner.AddRef(); }
    void Release() const noexcept override { FOwner.Release(); }

private:
    const IInterface& FOwner;
};

} // namespace Kelm::Workbench
