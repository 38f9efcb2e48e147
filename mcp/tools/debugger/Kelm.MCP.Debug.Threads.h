// Describes the debugged process's threads, and what the system says they wait for.
#pragma once

#include "platform/ide/Debugger.h"
#include "platform/runtime/Json.h"

#include <chrono>

namespace Kelm::Mcp {

/// Main thread only.
TJson ThreadJson(const IOTAThread& AThread, bool AIsCurrent);

/// Any thread. Adds nothing for a thread that does not wait for another.
void AddWaitChain(uint32_t AThreadId, TJson& AObject);
/// The same for an array of `ThreadJson`; returns how many were left out when the budget was spent.
int AddThreadWaitChains(TJson& AThreads, std::chrono::milliseconds ABudget);

} // namespace Kelm::Mcp
