/*
 * Judges a project's file by its extension alone, so the file need not exist or be opened.
 */
#include "platform/pascal/ProjectFiles.h"

#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

namespace Kelm::Pascal {

bool IsLinkedProjectFile(std::string_view APath)
{
    return MatchText(ExtractFileExt(APath), {".res", ".dcp", ".bpi", ".obj", ".lib", ".dcu", ".o"});
}

} // namespace Kelm::Pascal
