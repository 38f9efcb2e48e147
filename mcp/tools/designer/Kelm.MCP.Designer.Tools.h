// The designer tools that read and write a form's text, switch between the form and its text, and capture the form.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

/// designer_set_dfm_text, designer_restore_dfm, designer_get_dfm_text, designer_toggle_view, designer_screenshot, in
/// that order.
void RegisterFormTextTools(TToolRegistry& ARegistry);

void RegisterSetDfmTextTools(TToolRegistry& ARegistry);
void RegisterGetDfmTextTool(TToolRegistry& ARegistry);
void RegisterToggleViewTool(TToolRegistry& ARegistry);
void RegisterDesignerScreenshotTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
