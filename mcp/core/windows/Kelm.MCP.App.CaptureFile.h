// Where captures go and how they are written. Any thread.
//
// Captures land in the user's own temporary folder under names that an agent can guess, and an agent may name any
// path, so a capture replaces nothing but an earlier image: not a file that a link leads to, not a source file that a
// careless path names, and it makes none of the settings that only a person changes.
#pragma once

#include "platform/runtime/Exceptions.h"

#include <string>
#include <string_view>

namespace Kelm::Mcp {

struct ECaptureFile : Exception
{
    using Exception::Exception;
};

/// The user's temporary folder for captures (UserTemporaryFolder).
std::string CaptureFolder();

/// The full path for a capture: a rooted APath as it stands, a relative one below the capture folder, which it may
/// not leave, and ADefaultName there when APath is empty; never a guarded settings file or a path below its name. Makes
/// no folder: a capture that makes the missing ones does so for its write alone (TNewFolders). Throws ECaptureFile.
std::string CaptureFilePath(std::string_view APath, std::string_view ADefaultName);

/// Writes the image whole. An existing file, also one that a link leads to, is replaced only when it is a PNG image;
/// anything else there is left alone and ECaptureFile thrown. Other failures throw EOSError.
void WriteCaptureFile(const std::string& APath, std::string_view APng);

} // namespace Kelm::Mcp
