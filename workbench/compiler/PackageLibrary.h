// The library that a package becomes. Free Pascal refuses dynamic packages on Linux, so the workbench compiles the
// package's units and links them into a library of its own making, whose one export lets the classes' unit procedure
// `RegisterComponents` report to the workbench. Any thread.
#pragma once

#include "workbench/compiler/BuildRequest.h"

namespace Kelm::Workbench {

/// `void KelmRegisterPackage(TComponentReport, void* AContext)`: initializes the contained units and calls their
/// `Register`.
inline constexpr char RegisterPackageExport[] = "KelmRegisterPackage";
/// `void KelmFinalizePackage(TComponentReport, void* AContext)`: finalizes the units that were initialized; the next
/// call finds none. A failure is reported as in `KelmRegisterPackage`.
inline constexpr char FinalizePackageExport[] = "KelmFinalizePackage";
/// What the library calls for each class that a unit registers; the texts are valid during the call only. A unit's
/// initialization or `Register` that raises or faults is reported with a null page and unit, and the exception's class
/// name and message in place of the class name.
using TComponentReport = void (*)(void* AContext, const char* APage, const char* AClassName, const char* AUnitName);

/// Whether a compiled unit declares `procedure Register;` in its interface. Asks ppudump; throws `EBuildError` when
/// it is missing or cannot read the unit.
bool DeclaresRegister(const std::string& ACompiledUnit);

/// The name of the library's source: the package's name, as an identifier.
std::string PackageLibraryName(const TPackageRequest& APackage);
/// The library's source. ARegistering names the units whose `Register` it calls.
std::string PackageLibrarySource(const TPackageRequest& APackage, const TStringArray& ARegistering);

/// A unit beside the library's source, which holds back the initialization of the package's units until
/// `KelmRegisterPackage` runs it and their finalization until `KelmFinalizePackage` does, so that a failure there is
/// reported like one in a `Register`.
inline constexpr char HeldUnitsUnit[] = "KelmHeldUnits";
std::string HeldUnitsSource();

} // namespace Kelm::Workbench
