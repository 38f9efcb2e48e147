// "Sign file...": which file, with which description and address; it shows whether this machine can sign. Main thread.
#pragma once

#include <string>

namespace Kelm::Inkseal {

/// True with the trimmed entries when the user chose to sign a file.
bool ShowSignFileDialog(std::string& AFileName, std::string& ADescription, std::string& AUrl);

} // namespace Kelm::Inkseal
