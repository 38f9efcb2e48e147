/*
 * Loads a package library, has it register its components and keeps what it reports. The library
 * answers through the callback Collect, which fills a TRegistration on the caller's stack; the
 * same callback serves registration and finalization. An empty Failure afterwards counts as
 * success.
 */
#include "workbench/packages/LoadedPackage.h"

#include "platform/runtime/Format.h"
#include "workbench/compiler/PackageLibrary.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

namespace {

using TPackageCall = void(TComponentReport, void*);

struct TRegistration
{
    std::vector<TRegisteredComponent> Components;
    std::string Failure;
};

// A null page marks a failure, whose reason then comes in place of the class name. The strings are
// copied, so the library need not keep them. Being noexcept, the callback never throws into the
// package's code.
void Collect(void* AContext, const char* APage, const char* AClassName, const char* AUnitName) noexcept
{
    auto& registration = *static_cast<TRegistration*>(AContext);
    const std::string name = AClassName ? AClassName : "";
    if (!APage)
        registration.Failure = name;
    else
        registration.Components.push_back({APage, name, AUnitName ? AUnitName : ""});
}

} // namespace

TLoadedPackage::TLoadedPackage(const std::string& APath) : FModule(APath)
{
    auto* const registerPackage = FModule.Find<TPackageCall>(RegisterPackageExport);
    if (!registerPackage)
        throw TrError<Exception>("%s is no package of the workbench: it does not export %s.",
                                 "%s ist kein Package der Workbench: Es exportiert %s nicht.", APath,
                                 RegisterPackageExport);
    TRegistration registration;
    registerPackage(&Collect, &registration);
    if (!registration.Failure.empty()) {
        // The destructor does not run when the constructor throws, so the units are finalized
        // here, before FModule is destroyed.
        Finalize();
        throw TrError<Exception>(
            "The package %s failed in a unit's initialization or Register: %s",
            "Das Package %s ist in der Initialisierung oder im Register einer Unit gescheitert: %s", APath,
            registration.Failure);
    }
    FComponents = std::move(registration.Components);
}

TLoadedPackage::~TLoadedPackage()
{
    Finalize();
}

std::string TLoadedPackage::Finalize()
{
    // A library built before it could finalize its units leaves that to the loader.
    auto* const finalize = FModule.Find<TPackageCall>(FinalizePackageExport);
    if (!finalize)
        return {};
    TRegistration outcome;
    finalize(&Collect, &outcome);
    return outcome.Failure;
}

} // namespace Kelm::Workbench
