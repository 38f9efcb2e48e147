// Opening files in the IDE's editor for the SBOM plug-in. Main thread only.
#pragma once

#include <string>

namespace Kelm::Sbom {

/// An SBOM file opens with its SBOM Editor tab in front. False, with a line in the log, when the IDE cannot open files.
bool OpenFileInIde(const std::string& AFileName);

/// Closes the file's module, if the IDE has it open, without asking about unsaved changes: for a file that is gone.
void CloseDeletedFileInIde(const std::string& AFileName);

} // namespace Kelm::Sbom
