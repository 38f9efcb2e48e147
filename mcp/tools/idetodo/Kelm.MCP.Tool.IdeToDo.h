// todo_list, todo_open_item, todo_toggle_checked, todo_refresh and todo_show_window: the IDE's own to-do list of
// source comments, not the projects' to-dos of the drav_ tools.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterIdeToDoTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
