// The platform of the process that the IDE and its add-ons run in. Any thread.
#pragma once

namespace Kelm {

/// The IDE loads a package into its own process, so a package is built for this platform before any other.
#if defined(__linux__) && defined(__x86_64__)
inline constexpr char IdeProcessPlatform[] = "Linux64";
#else
#error "The IDE's own platform is not known for this system."
#endif

} // namespace Kelm
