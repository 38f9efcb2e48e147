// Names for temporary files that say beyond doubt that they are ours and which process made them, so that
// what a killed process left behind can be told from what is still in use, and from anything of anyone else's. Any
// thread.
#pragma once

#include "platform/os/Process.h"

#include <string>
#include <string_view>

namespace Kelm {

/// A GUID as 36 upper-case characters, new at each call: a fixed first group marks it as ours, and the next two
/// hold the id of the process, this one unless another is named.
std::string NewOwnerTag(int AProcessId = CurrentProcessId());

/// The process id in a name made of AHead, the id in decimal and ATail, in which "?" stands for any one character;
/// 0 for another name.
int ProcessInName(std::string_view AName, std::string_view AHead, std::string_view ATail);

/// Whether the process has ended. This process has not, and its things may be in use on another thread.
bool HasProcessEnded(int AProcessId);

/// Whether the text is such a tag, made by a process that has ended. A tag of this process never is, for another
/// thread may be using what it names.
bool IsAbandonedOwnerTag(std::string_view AText);

} // namespace Kelm
