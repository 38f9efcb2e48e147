// The IDE's logs, the tabs of the message window and the debugger's event log, as resources.
#pragma once

#include <string>
#include <vector>

namespace Kelm {
class TComponent;
}

namespace Kelm::Mcp {

class TResourceRegistry;

inline constexpr char IdeLogCatalogUri[] = "delphi-ide://logs";

/// The keys are "build", "output", "kelm", "events" and the captions of further tabs.
std::string IdeLogUri(std::string_view AKey);

struct TLogSource
{
    std::string Key;
    std::string Caption;
    std::string ComponentName;
    /// Among the tabs of the message window; -1 for the event log.
    int TabIndex = -1;
    /// Null while the log is not available.
    TComponent* Tree = nullptr;
};

/// The tabs in their order, then always the event log. Main thread only.
std::vector<TLogSource> CollectLogSources();

void RegisterIdeLogResources(TResourceRegistry& AResources);

} // namespace Kelm::Mcp
