// Finding a package in the IDE's list by the text that an agent gives. Main thread only.
#pragma once

#include "platform/ide/Packages.h"

#include <string_view>

namespace Kelm::Mcp {

/// By full path, file name, package name, or either without a ".bpl" or ".so" extension, ignoring case; the first
/// package that matches. Only those extensions are taken off, so "Foo.Core" never means "Foo". Empty if none does.
TRef<IOTAPackageInfo> FindInstalledPackage(const IOTAPackageServices210& AServices, std::string_view APackage);

} // namespace Kelm::Mcp
