// How tools, resources and windows reach the running plug-in.
#pragma once

#include "platform/runtime/Interface.h"

#include <memory>

namespace Kelm::Mcp {

class TMCPServer;
class TSkillLibrary;

struct IMain : virtual IInterface
{
    static constexpr TGuid Iid{"{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D}"};

    /// Any thread.
    virtual TMCPServer& GetServer() = 0;
    virtual const TSkillLibrary& GetSkills() const = 0;
    /// Main thread only: stops the server and lets go of the IDE.
    virtual void Shutdown() = 0;
};

/// Empty before the plug-in has started and after it has shut down. Any thread.
TRef<IMain> MainInstance();
void SetMainInstance(TRef<IMain> AMain);

/// Turns false as soon as the server begins to stop; long work on worker threads ends then. Any thread.
bool IsMcpServerRunning();

} // namespace Kelm::Mcp
