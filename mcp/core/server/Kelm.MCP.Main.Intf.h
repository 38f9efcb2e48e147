// How tools, resources and windows reach the running plug-in.
#pragma once

#include "platform/runtime/Interface.h"

#include <memory>
#include <vector>

namespace Kelm {
class TJson;
}

namespace Kelm::Mcp {

class TMCPServer;
class TSkillLibrary;

struct TBuildMessage
{
    /// "error", "warning", "hint" or "info".
    std::string MsgType;
    std::string FileName;
    /// 0 where the IDE gives none.
    int Line = 0;
    int Column = 0;
    std::string Message;

    bool operator==(const TBuildMessage&) const = default;
};

using TBuildMessages = std::vector<TBuildMessage>;

/// The first AMaxCount messages; all of them for 0.
TJson BuildMessagesToJson(const TBuildMessages& AMessages, size_t AMaxCount = 0);
size_t CountBuildMessages(const TBuildMessages& AMessages, std::string_view AMsgType);

struct IMain : virtual IInterface
{
    static constexpr TGuid Iid{"{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D}"};

    /// Any thread.
    virtual TMCPServer& GetServer() = 0;
    virtual const TSkillLibrary& GetSkills() const = 0;
    /// Those of the last compilation.
    virtual TBuildMessages GetBuildMessages() const = 0;
    /// The text of the Build tab, with CR LF after each line. Only the main thread reads it afresh.
    virtual std::string GetBuildLog() = 0;
    virtual void ClearBuildData() = 0;
    /// Main thread only: stops the server and lets go of the IDE.
    virtual void Shutdown() = 0;
};

/// Empty before the plug-in has started and after it has shut down. Any thread.
TRef<IMain> MainInstance();
void SetMainInstance(TRef<IMain> AMain);

/// Turns false as soon as the server begins to stop; long work on worker threads ends then. Any thread.
bool IsMcpServerRunning();

} // namespace Kelm::Mcp
