// The page "Inkseal" in the IDE's options, below "Kelm": the machine signing settings. It edits a copy; only
// accepting the options dialog saves. Main thread only.
#pragma once

namespace Kelm::Inkseal {

void RegisterInksealOptionsPage();
void UnregisterInksealOptionsPage();

} // namespace Kelm::Inkseal
