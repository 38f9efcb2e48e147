// The packages that the IDE lists: the host that carries the add-ons, the workbench's own controls, and those that
// the user installed, which are kept under "Known Packages" in the registry and loaded at the start. Main thread only.
#pragma once

#include "platform/ide/Packages.h"
#include "workbench/app/Feature.h"

#include <vector>

namespace Kelm::Workbench {

class TPackageEntry;

class TPackageServices : public TFeature, public TInterfacedObject<IOTAPackageServices210, IOTAPackageServices>
{
public:
    explicit TPackageServices(TWorkbench& AWorkbench);
    ~TPackageServices() override;

    int GetPackageCount() const override { return static_cast<int>(FPackages.size()); }
    std::string GetPackageName(int AIndex) const override;
    int GetComponentCount(int APackageIndex) const override;
    std::string GetComponentName(int APackageIndex, int AComponentIndex) const override;
    TRef<IOTAPackageInfo> GetPackageInfo(int AIndex) const override;
    bool InstallPackage(const std::string& AFileName) override;
    bool UninstallPackage(const std::string& AFileName) override;

private:
    TPackageEntry* At(int AIndex) const;
    TPackageEntry* FindInstalled(const std::string& AFileName) const;
    TPackageEntry* FindNamed(const std::string& AName) const;
    void Report(const std::string& AText) const;

    TWorkbench& FWorkbench;
    std::vector<TRef<TPackageEntry>> FPackages;
};

} // namespace Kelm::Workbench
