// An add-on's entries on the splash screen and in the about box. The IDE copies the logo, in which clFuchsia is
// transparent; an empty bitmap is no logo.
#pragma once

#include "platform/ide/IdeServices.h"

#include <string>

namespace Kelm {

class TBitmap;

struct IOTASplashScreenServices : virtual IInterface
{
    static constexpr TGuid Iid{"{3E7A92C4-15B8-4D0F-9A63-C8F2417BD05E}"};

    virtual void AddPluginBitmap(const std::string& ACaption, const TBitmap& ALogo, bool AIsUnregistered,
                                 const std::string& AStatus, const std::string& AEdition) = 0;
};

/// Empty once the IDE has started.
inline TRef<IOTASplashScreenServices> SplashScreenServices()
{
    return IdeService<IOTASplashScreenServices>();
}

struct IOTAAboutBoxServices : virtual IInterface
{
    static constexpr TGuid Iid{"{62A2F7FD-16F1-45B9-9417-A2D293D07A22}"};

    /// Returns the index for removing the entry.
    virtual int AddPluginInfo(const std::string& ATitle, const std::string& ADescription, const TBitmap& ALogo,
                              bool AIsUnregistered, const std::string& AStatus, const std::string& AEdition) = 0;
    virtual void RemovePluginInfo(int AIndex) = 0;
};

} // namespace Kelm
