// Working the IDE's main menu as a user does. Main thread only.
#pragma once

#include <string_view>

namespace Kelm::Testing {

/// Clicks the first entry of the main menu whose caption holds the text; the test fails when there is none.
void ClickMenuEntry(std::string_view ACaptionPart);

} // namespace Kelm::Testing
