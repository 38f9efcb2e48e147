// What the source files of the editor tools share among themselves. docs/mcp-editor-tools.md has an overview of
// the tools.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Wordings.h"
#include "platform/ide/EditView.h"
#include "platform/ide/IdeServices.h"

namespace Kelm::Mcp {

inline constexpr std::string_view NoEditView = EditorErrors::NoEditView.English;

/// The "file" argument, as most of the tools declare it: `TPathArg File = EditorFileArg();`.
TPathArg EditorFileArg();
/// The "file" argument; a blank one is refused.
std::string FileArg(const TArg<std::string>& AFile);

// The rest is for the main thread.

TRef<IOTAEditView> RequireEditView(const TRef<IOTASourceEditor>& AEditor, std::string_view ARefusal);

template <typename TService>
TRef<TService> RequireIdeService(const Loc::TWording& ARefusal)
{
    if (auto service = IdeService<TService>())
        return service;
    throw EToolRefusal(std::string(ARefusal.English));
}

/// Writes the module without asking anything. The IDE may also fail without a word, so this throws unless the save
/// is confirmed.
void SaveModuleConfirmed(const TRef<IOTAModule>& AModule);

} // namespace Kelm::Mcp
