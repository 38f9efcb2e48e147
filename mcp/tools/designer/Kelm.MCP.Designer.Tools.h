// The designer tools that read and write a form's text and switch between the form and its text.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

/// designer_set_dfm_text, designer_restore_dfm, designer_get_dfm_text, designer_toggle_view, in that order.
void RegisterFormTextTools(TToolRegistry& ARegistry);

void RegisterSetDfmTextTools(TToolRegistry& ARegistry);
void RegisterGetDfmTextTool(TToolRegistry& ARegistry);
void RegisterToggleViewTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
