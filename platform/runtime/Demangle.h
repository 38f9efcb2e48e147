// The names that the C++ compiler gives its symbols and types, as a person writes them. Any thread.
#pragma once

#include <string>

namespace Kelm {

/// "QEventLoop::exec(QFlags<QEventLoop::ProcessEventsFlag>)" for its linker symbol; a name that is not a C++ one
/// comes back as it is.
std::string Demangled(const char* AName);

} // namespace Kelm
