#include "common/plugin/Kelm.Plugin.Services.h"

#include <mutex>

namespace Kelm {
namespace {

constinit TGetInterface HostLookup;

// Constant-initialised and without a destructor, so that the module's other statics may log at any time.
constinit std::mutex LogSourceLock;
constinit std::array<char, 64> LogSource{"PLUGIN"};

void Log(void (IKelmMainFunctions::*ALevel)(std::string_view, std::string_view), std::string_view AMessage)
{
    if (const auto host = GetMainFunctions())
        (*host.*ALevel)(GetLogSource(), AMessage);
}

} // namespace

void SetHostLookup(const TGetInterface& AGetInterface)
{
    HostLookup = AGetInterface;
}

TRef<IInterface> GetHostService(const TGuid& AIntfGuid)
{
    return HostLookup ? HostLookup(AIntfGuid) : nullptr;
}

TRef<IKelmMainFunctions> GetMainFunctions()
{
    return GetHostService<IKelmMainFunctions>();
}

TRef<IKelmPluginService> GetPluginService()
{
    return GetHostService<IKelmPluginService>();
}

TRef<IKelmAutomation> GetAutomation()
{
    return GetHostService<IKelmAutomation>();
}

TRef<IKelmEventBus> GetEventBus()
{
    return GetHostService<IKelmEventBus>();
}

void SetLogSource(std::string_view ASource)
{
    const std::lock_guard lock(LogSourceLock);
    LogSource[ASource.copy(LogSource.data(), LogSource.size() - 1)] = '\0';
}

std::string GetLogSource()
{
    const std::lock_guard lock(LogSourceLock);
    return LogSource.data();
}

void PluginLogDebug(std::string_view AMessage)
{
    Log(&IKelmMainFunctions::LogDebug, AMessage);
}

void PluginLogInfo(std::string_view AMessage)
{
    Log(&IKelmMainFunctions::LogInfo, AMessage);
}

void PluginLogWarning(std::string_view AMessage)
{
    Log(&IKelmMainFunctions::LogWarning, AMessage);
}

void PluginLogError(std::string_view AMessage)
{
    Log(&IKelmMainFunctions::LogError, AMessage);
}

// A host older than the log in two languages still shows the line.
void PluginLog(TKelmLogLevel ALevel, std::string_view AShown, std::string_view AEnglish)
{
    if (const auto log = GetHostService<IKelmBilingualLog>())
        return log->LogBoth(ALevel, GetLogSource(), AShown, AEnglish);
    switch (ALevel) {
    case TKelmLogLevel::llDebug:
        return PluginLogDebug(AShown);
    case TKelmLogLevel::llWarning:
        return PluginLogWarning(AShown);
    case TKelmLogLevel::llError:
        return PluginLogError(AShown);
    default:
        return PluginLogInfo(AShown);
    }
}

void UnsubscribeEventHandlers(const void* AObject)
{
    if (const auto bus = GetEventBus())
        bus->Unsubscribe(AObject);
}

} // namespace Kelm
