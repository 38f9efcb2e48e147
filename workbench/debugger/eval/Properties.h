// The debug information leaves out properties that have an access method, so they are looked up in the source. For the
// session's worker thread.
#pragma once

#include "workbench/debugger/symbols/Symbols.h"

namespace Kelm::Debug {

/// What follows `read` in the property's declaration, in ARecord or an ancestor. Where no source tells, the
/// customary "Get" and the name, which is right for the library's own classes.
std::string PropertyGetterName(const TType& ARecord, const std::string& AProperty);

} // namespace Kelm::Debug
