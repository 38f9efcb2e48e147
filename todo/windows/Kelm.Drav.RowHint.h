// The markdown hint of a row in the list window. One thread at a time.
#pragma once

#include "todo/windows/Kelm.Drav.ListModel.h"

namespace Kelm::Drav {

/// Reads the to-do's notes; all else comes from the model.
std::string TodoHint(const TTodoFileEntry& AEntry, const TDravListModel& AModel, const TTodoFolder& AFolder);

/// The beginning of the notes, with headings that do not outrank the hint's own.
std::string NotesPreview(std::string_view ANotes);

} // namespace Kelm::Drav
