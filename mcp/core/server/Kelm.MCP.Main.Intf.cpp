/*
 * Holds the one reference through which the rest of the plug-in reaches `IMain`, and turns build
 * messages into JSON and counts. `IsMcpServerRunning` builds on `MainInstance` and so answers
 * false while no instance is set.
 */
#include "mcp/core/server/Kelm.MCP.Main.Intf.h"

#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "platform/runtime/LockedRef.h"

#include <algorithm>
#include <span>

namespace Kelm::Mcp {

namespace {

TLockedRef<IMain> Instance;

} // namespace

TJson BuildMessagesToJson(const TBuildMessages& AMessages, size_t AMaxCount)
{
    // Capped at the size because `first` must not reach past the end: of 5 messages, a limit of 3
    // gives 3, while 10 or 0 gives 5.
    const size_t count = AMaxCount == 0 ? AMessages.size() : std::min(AMaxCount, AMessages.size());
    return TJson::ArrayOf(std::span(AMessages).first(count), [](const TBuildMessage& AMessage) {
        return TJson::Object({{"type", AMessage.MsgType},
                              {"fileName", AMessage.FileName},
                              {"line", AMessage.Line},
                              {"column", AMessage.Column},
                              {"message", AMessage.Message}});
    });
}

size_t CountBuildMessages(const TBuildMessages& AMessages, std::string_view AMsgType)
{
    return std::ranges::count(AMessages, AMsgType, &TBuildMessage::MsgType);
}

TRef<IMain> MainInstance()
{
    return Instance.Get();
}

void SetMainInstance(TRef<IMain> AMain)
{
    Instance.Set(std::move(AMain));
}

bool IsMcpServerRunning()
{
    // The local reference is tested and then used, so a concurrent `SetMainInstance` cannot swap
    // the instance between the two.
    const auto main = MainInstance();
    return main && main->GetServer().Running();
}

} // namespace Kelm::Mcp
