// A plug-in's way to the host: its services, its log and its event bus. Needs neither the IDE nor a display.
//
// Without a host every getter yields nothing and everything else does nothing. Any thread unless noted.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "host/contract/Kelm.Plugin.Contracts.h"
#include "host/contract/Kelm.Plugin.EventBus.h"

namespace Kelm {

/// Called by `InitPlugin`, before the module has other threads.
void SetHostLookup(const TGetInterface& AGetInterface);

TRef<IInterface> GetHostService(const TGuid& AIntfGuid);

/// Any service of the IDE, the host or another plug-in: `GetHostService<IDravService>()`.
template <typename TService>
TRef<TService> GetHostService()
{
    return Supports<TService>(GetHostService(TService::Iid));
}

TRef<IKelmMainFunctions> GetMainFunctions();
TRef<IKelmPluginService> GetPluginService();
TRef<IKelmAutomation> GetAutomation();
TRef<IKelmEventBus> GetEventBus();

inline constexpr std::string_view DefaultLogSource = "PLUGIN";

/// The tag under which this module's lines appear in the log.
void SetLogSource(std::string_view ASource);
std::string GetLogSource();

/// A line that the Kelm tab shows in the windows' language and that agents read in English. There is no form that
/// takes one text: a text of ours comes from `Loc::FormatBoth`, one from elsewhere, such as a tool's output or an
/// exception's message, is marked with `Loc::Untranslated`.
void PluginLog(TKelmLogLevel ALevel, const Loc::TBilingual& AText);
inline void PluginLogDebug(const Loc::TBilingual& AText)
{
    PluginLog(TKelmLogLevel::llDebug, AText);
}
inline void PluginLogInfo(const Loc::TBilingual& AText)
{
    PluginLog(TKelmLogLevel::llInfo, AText);
}
inline void PluginLogWarning(const Loc::TBilingual& AText)
{
    PluginLog(TKelmLogLevel::llWarning, AText);
}
inline void PluginLogError(const Loc::TBilingual& AText)
{
    PluginLog(TKelmLogLevel::llError, AText);
}
/// Line ANumber (from 1) of the output named AOutput ("tms build") that the module passes on, at level info: under a
/// flood the log lets these go first and says which went.
void PluginLogOutput(std::string_view AOutput, std::size_t ANumber, std::string_view ALine);

/// Subscribes `void TListener::Changed(ISomeEvent&)` to the events of its parameter's interface:
/// `SubscribeEventHandler<&TListener::Changed>(this, "Changed")`. The name is for the log.
template <auto AMember, typename TSubscriber>
void SubscribeEventHandler(TSubscriber* AObject, std::string_view AHandlerName)
{
    using TEvent = typename TEventHandlerTraits<decltype(AMember)>::TEvent;
    static_assert(TEvent::Iid != IKelmEvent::Iid || std::same_as<TEvent, IKelmEvent>,
                  "Kelm.EventBus: the parameter of an event handler needs a GUID.");
    if (const auto bus = GetEventBus())
        bus->SubscribeHandler(TEvent::Iid, TKelmEventHandler::Of<AMember>(AObject), AHandlerName);
}

/// Takes the very pointer that was subscribed; call it before the object dies.
void UnsubscribeEventHandlers(const void* AObject);

} // namespace Kelm
