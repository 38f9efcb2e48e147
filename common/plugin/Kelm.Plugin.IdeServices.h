// The IDE's most used services, through the host. Each is empty without one. Any thread may look them up.
#pragma once

#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Messages.h"
#include "platform/ide/Module.h"
#include "platform/ide/Services.h"

namespace Kelm {

inline TRef<IOTAServices> GetOTAServices()
{
    return GetHostService<IOTAServices>();
}

inline TRef<IOTAModuleServices> GetModuleServices()
{
    return GetHostService<IOTAModuleServices>();
}

inline TRef<INTAServices> GetNTAServices()
{
    return GetHostService<INTAServices>();
}

inline TRef<IOTAMessageServices> GetMessageServices()
{
    return GetHostService<IOTAMessageServices>();
}

/// Adds the notifier to a service of the host until the registration ends; see `AddServiceNotifier`.
template <typename TService, typename TNotifier>
TScopedRegistration AddHostNotifier(TNotifier ANotifier)
{
    return AddServiceNotifier<TService, GetHostService<TService>>(std::move(ANotifier));
}

} // namespace Kelm
