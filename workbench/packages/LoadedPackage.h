// A package library in memory, and the component classes that its units registered when it was loaded. Main thread
// only: the package's code runs in it.
#pragma once

#include "platform/os/Module.h"

#include <vector>

namespace Kelm::Workbench {

struct TRegisteredComponent
{
    std::string Page;
    std::string ClassName;
    std::string UnitName;
};

class TLoadedPackage
{
public:
    /// Loads the library, initializes its units and calls their `Register`. Throws with the reason; nothing stays
    /// loaded then.
    explicit TLoadedPackage(const std::string& APath);
    /// Finalizes what `Finalize` has not. Whether the library has really left memory is for the caller to check, with
    /// `IsModuleMapped`.
    ~TLoadedPackage();
    TLoadedPackage(const TLoadedPackage&) = delete;
    TLoadedPackage& operator=(const TLoadedPackage&) = delete;

    /// Finalizes the package's units; the reason when one of them failed, else empty. The library stays loaded.
    std::string Finalize();

    const std::vector<TRegisteredComponent>& Components() const { return FComponents; }

private:
    TModule FModule;
    std::vector<TRegisteredComponent> FComponents;
};

} // namespace Kelm::Workbench
