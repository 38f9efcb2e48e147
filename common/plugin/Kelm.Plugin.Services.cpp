/*
 * Finds the host's services through one stored lookup function and passes the plug-in's log lines
 * to them. Until SetHostLookup has supplied that function, lookups yield null and PluginLog drops
 * its text. The log source has a lock of its own.
 */
#include "common/plugin/Kelm.Plugin.Services.h"

#include <mutex>

namespace Kelm {
namespace {

constinit TGetInterface HostLookup;

// Constant-initialised and without a destructor, so that the module's other statics may log at any time.
constinit std::mutex LogSourceLock;
constinit std::array<char, 64> LogSource{"PLUGIN"};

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
    // Copies at most 63 characters and ends the text right after them: a name of 6 puts the
    // terminator at index 6, one of 100 is cut and puts it at index 63.
    LogSource[ASource.copy(LogSource.data(), LogSource.size() - 1)] = '\0';
}

std::string GetLogSource()
{
    const std::lock_guard lock(LogSourceLock);
    // The string is built before the lock is released, so the caller gets a copy that a later
    // SetLogSource cannot change.
    return LogSource.data();
}

// A host older than the log in two languages still shows the line.
void PluginLog(TKelmLogLevel ALevel, const Loc::TBilingual& AText)
{
    // Asked first, because the calls further down carry only the shown text and lose the English
    // one.
    if (const auto log = GetHostService<IKelmBilingualLog>())
        return log->LogBoth(ALevel, GetLogSource(), AText.Shown, AText.English);
    const auto host = GetMainFunctions();
    if (!host)
        return;
    const auto source = GetLogSource();
    switch (ALevel) {
    case TKelmLogLevel::llDebug:
        return host->LogDebug(source, AText.Shown);
    case TKelmLogLevel::llWarning:
        return host->LogWarning(source, AText.Shown);
    case TKelmLogLevel::llError:
        return host->LogError(source, AText.Shown);
    default:
        return host->LogInfo(source, AText.Shown);
    }
}

void PluginLogOutput(std::string_view AOutput, std::size_t ANumber, std::string_view ALine)
{
    if (const auto log = GetHostService<IKelmOutputLog>())
        return log->LogOutput(GetLogSource(), AOutput, ANumber, ALine);
    // Without an output log, the line goes to the general log and its output name and number are
    // dropped.
    PluginLogInfo(Loc::Untranslated(ALine));
}

void UnsubscribeEventHandlers(const void* AObject)
{
    if (const auto bus = GetEventBus())
        bus->Unsubscribe(AObject);
}

} // namespace Kelm
