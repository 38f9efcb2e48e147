// What a Pascal project does with the files it lists. Any thread.
#pragma once

#include <string_view>

namespace Kelm::Pascal {

/// A file that the project links or only lists, so it is no unit or form: .res, .dcp, .bpi, .obj, .lib, .dcu, .o.
bool IsLinkedProjectFile(std::string_view APath);

} // namespace Kelm::Pascal
