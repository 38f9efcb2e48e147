// How much a line of the debugger's event log matters when the log makes room for newer lines. Any thread.
#pragma once

namespace Kelm::Workbench {

/// A routine line tells of a thread or module that came or went; a notable one of the process, a halt or a failure.
enum class TEventWeight { ewNotable, ewRoutine };

} // namespace Kelm::Workbench
