// The design-time packages that the IDE has installed, and the component classes that each has registered. Packages
// are listed in a fixed order: the IDE's own first, then those that the user installed.
#pragma once

#include "platform/runtime/Interface.h"

#include <string>

namespace Kelm {

struct IOTAPackageInfo : virtual IInterface
{
    /// The full path.
    virtual std::string GetFileName() const = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual bool GetLoaded() const = 0;
    /// Loads or unloads the package; throws with the reason when that fails. An unloaded package stays installed.
    virtual void SetLoaded(bool ALoaded) = 0;
};

struct IOTAPackageServices : virtual IInterface
{
    static constexpr TGuid Iid{"{1E8AB2DA-CC56-4FA5-851A-9CDC957D1D65}"};

    virtual int GetPackageCount() const = 0;
    /// Empty for an index out of range; so are the components of such a package.
    virtual std::string GetPackageName(int AIndex) const = 0;
    /// What the package has registered while it is loaded; nothing once it is unloaded.
    virtual int GetComponentCount(int APackageIndex) const = 0;
    virtual std::string GetComponentName(int APackageIndex, int AComponentIndex) const = 0;
};

struct IOTAPackageServices210 : virtual IOTAPackageServices
{
    static constexpr TGuid Iid{"{2C96F71A-267A-4024-9C54-B11FCC596A6F}"};

    /// Empty for an index out of range.
    virtual TRef<IOTAPackageInfo> GetPackageInfo(int AIndex) const = 0;
    /// Loads the package and keeps it in the list of known packages. False when it or a package of its name is
    /// installed already, or when it cannot be loaded; the reason is in the message view.
    virtual bool InstallPackage(const std::string& AFileName) = 0;
    /// Unloads the package and takes it off the list. False for a package that is not installed or cannot go.
    virtual bool UninstallPackage(const std::string& AFileName) = 0;
};

} // namespace Kelm
