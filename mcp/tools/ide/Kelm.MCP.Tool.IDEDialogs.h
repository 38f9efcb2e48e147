// ide_list_dialogs and ide_click_dialog. Neither takes the IDE lock or waits for the main thread, so both answer while
// a dialog blocks the IDE.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterDialogTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
