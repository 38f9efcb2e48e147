// Working the IDE's main menu as a user does. Main thread only.
#pragma once

#include <string_view>

namespace Kelm::Testing {

/// Clicks the first entry of the main menu whose caption holds the text, in the workbench's language; the test fails
/// when there is none.
void ClickMenuEntry(std::string_view ACaptionPart);
/// Clicks the entry of the main menu, at any depth, whose component name or whose action's name is AName, as
/// "ViewEventLogCommand": it is found in every language. The test fails when there is none.
void ClickMenuEntryNamed(std::string_view AName);

} // namespace Kelm::Testing
