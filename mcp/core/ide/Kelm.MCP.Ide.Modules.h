// Finding the module, source editor or form of the file that an agent names. A look-up that fails throws
// `EToolRefusal`, whose text says which tool to use instead. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.h"
#include "platform/ide/Editor.h"
#include "platform/ide/FormEditor.h"
#include "platform/ide/Module.h"

namespace Kelm {
class TCollection;
class TPersistent;
} // namespace Kelm

namespace Kelm::Mcp {

using TModules = std::vector<TRef<IOTAModule>>;

TRef<IOTAModuleServices> RequireModuleServices();
/// In the order in which they were opened.
TModules GetOpenModules();
/// The module's own file first, then that of each of its editors, which may be the module's file again.
std::vector<std::string> ModuleFileNames(const TRef<IOTAModule>& AModule);
/// The first of the module's editors with unsaved changes; empty if there is none.
TRef<IOTAEditor> FindModifiedEditor(const TRef<IOTAModule>& AModule);
bool ModuleHasModifiedEditor(const TRef<IOTAModule>& AModule);
/// The paths of the active project's units, open or not, that have this file name or unit name.
std::vector<std::string> ActiveProjectFilesNamed(std::string_view AName);

/// AFile is a path, a file name or a unit name. This one is empty, rather than throwing, if the file is not open.
TRef<IOTAModule> TryFindOpenModule(const std::string& AFile);
TRef<IOTAModule> FindOpenModule(const std::string& AFile);
TRef<IOTASourceEditor> FindFileSourceEditor(const std::string& AFile, bool AShow = false);
TRef<IOTAFormEditor> FindFormEditor(const std::string& AFile, bool AShow = false);
/// The module's form designer; empty if it has none, also while its form shows as text.
TRef<IOTAFormEditor> FormEditorOf(const TRef<IOTAModule>& AModule);
/// The editor of the module's form text (.dfm) while the form shows as text; empty otherwise.
TRef<IOTASourceEditor> FormTextEditorOf(const TRef<IOTAModule>& AModule);

/// Why the editor tools do not take a form file; empty for any other.
std::string FormFileRefusal(std::string_view AFile);

/// Centres the line in the editor that is in front.
void ShowEditorLine(int ALine);

std::string ReadFormText(IOTAFormEditor& AFormEditor);
/// The root for a blank name; empty if there is no such component.
TRef<IOTAComponent> FindDesignerComponent(const IOTAFormEditor& AFormEditor, const std::string& AName);
/// Follows a path of properties such as "Panels" or "Header.Columns".
TCollection& ResolveCollectionProperty(TPersistent* AObject, const std::string& APath);

} // namespace Kelm::Mcp
