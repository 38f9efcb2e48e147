// What the source files of the editor tools share among themselves.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.TextArgs.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "platform/ide/EditView.h"
#include "platform/ide/IdeServices.h"

namespace Kelm::Mcp {

void RegisterLineTools(TToolRegistry& ARegistry);
void RegisterReplaceBlockTool(TToolRegistry& ARegistry);
void RegisterInsertBlockTool(TToolRegistry& ARegistry);
void RegisterDeleteBlockTool(TToolRegistry& ARegistry);
void RegisterUnitSourceTool(TToolRegistry& ARegistry);
void RegisterOpenFileTool(TToolRegistry& ARegistry);
void RegisterSelectionTools(TToolRegistry& ARegistry);
void RegisterCursorTools(TToolRegistry& ARegistry);
void RegisterSaveCurrent(TToolRegistry& ARegistry);
void RegisterSaveAll(TToolRegistry& ARegistry);
void RegisterCloseFileTool(TToolRegistry& ARegistry);
void RegisterReloadFileTool(TToolRegistry& ARegistry);
void RegisterOpenModulesTool(TToolRegistry& ARegistry);

inline constexpr char NoEditView[] = "Error: No edit view available";

/// The "file" argument, as most of the tools declare it: `TArg<std::string> File = EditorFileArg();`.
TArg<std::string> EditorFileArg();
/// The "file" argument; a blank one is refused.
std::string FileArg(const TArg<std::string>& AFile);

// The rest is for the main thread.

TRef<IOTAEditView> RequireEditView(const TRef<IOTASourceEditor>& AEditor, const std::string& ARefusal);

template <typename TService>
TRef<TService> RequireIdeService(const char* ARefusal)
{
    if (auto service = IdeService<TService>())
        return service;
    throw EToolRefusal(ARefusal);
}

/// Writes the module without asking anything. The IDE may also fail without a word, so this throws unless the save
/// is confirmed.
void SaveModuleConfirmed(const TRef<IOTAModule>& AModule);

} // namespace Kelm::Mcp
