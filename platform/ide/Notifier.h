// The base of everything that the IDE calls back. Notifier operations do nothing unless they are overridden.
#pragma once

#include "platform/runtime/Interface.h"

namespace Kelm {

struct IOTANotifier : virtual IInterface
{
    static constexpr TGuid Iid{"{F17A7BCF-E07D-11D1-AB0B-00C04FB16FB3}"};

    virtual void AfterSave() {}
    virtual void BeforeSave() {}
    /// The watched object goes away and forgets the notifier.
    virtual void Destroyed() {}
    virtual void Modified() {}
};

/// `class TWatcher : public TNotifierObject<IOTAIDENotifier> { ... };`
template <typename... TInterfaces>
using TNotifierObject = TInterfacedObject<IOTANotifier, TInterfaces...>;

} // namespace Kelm
