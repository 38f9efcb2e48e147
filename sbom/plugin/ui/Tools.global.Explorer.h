// Showing a file or folder in the file manager, and deleting a list of files with one report of what failed. Both
// log their failures and never raise. Main thread only.
#pragma once

#include "platform/runtime/Text.h"

namespace Kelm::Sbom {

/// A file is shown selected in its folder; a folder, or the folder of a file that is gone, is opened.
void ShowInExplorer(const std::string& APath);

/// One line for each file that could not be deleted, each starting with a line break; empty when all went. Missing
/// files are skipped. AContext names the caller in the log.
std::string DeleteFiles(const TStringArray& AFiles, const std::string& AContext);

} // namespace Kelm::Sbom
