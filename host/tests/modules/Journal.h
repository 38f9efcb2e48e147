// What the test plug-ins share.
#pragma once

#include "host/contract/Kelm.Plugin.EventBus.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/runtime/Exceptions.h"

#include <dlfcn.h>

namespace Kelm::Testing {

struct IPing : virtual IKelmEvent
{
    static constexpr TGuid Iid{"{7A1C0001-0000-4000-8000-000000000003}"};
};

/// Of the module's own making, so that the host must be rid of it before it frees the module.
struct EPluginFailure : Exception
{
    using Exception::Exception;
};

inline std::string OwnName()
{
    return ExtractFileStem(OwnModulePath());
}

inline bool IsNamed(std::string_view APart)
{
    return OwnName().find(APart) != std::string::npos;
}

inline void FailIfNamed(std::string_view APart)
{
    if (IsNamed(APart))
        throw EPluginFailure("as ordered");
}

inline void PinOwnModule()
{
    dlopen(OwnModulePath().c_str(), RTLD_NOW);
}

inline void Note(const std::string& AStep)
{
    // The last step of a pinned module comes at exit, when the folder is gone.
    if (!IsNamed("Pinned"))
        AppendFileBytes(ExtractFilePath(OwnModulePath()) + "journal", OwnName() + ":" + AStep + " ");
}

} // namespace Kelm::Testing
