// Small helpers around the IDE's modules, projects and theme. Main thread only.
#pragma once

#include "platform/ide/Debugger.h"
#include "platform/ide/Editor.h"
#include "platform/ide/Module.h"
#include "platform/ide/Project.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/runtime/TextEdits.h"
#include "platform/ui/Colors.h"

#include <functional>
#include <string>
#include <vector>

namespace Kelm {

class TComponent;

bool IsDarkColor(TColor AColor);
/// Also themes the form that owns the component.
void ApplyIdeThemeTo(TComponent& AComponent);

std::vector<TRef<IOTAEditor>> ModuleEditors(const IOTAModule& AModule);
/// The module's first editor that offers TEditor and that AAccept, if given, takes.
template <class TEditor>
TRef<TEditor> FindModuleEditor(const IOTAModule& AModule, const std::function<bool(TEditor&)>& AAccept = {})
{
    for (const auto& editor : ModuleEditors(AModule)) {
        if (auto wanted = Supports<TEditor>(editor); wanted && (!AAccept || AAccept(*wanted)))
            return wanted;
    }
    return nullptr;
}

/// Each takes an empty reference for "none".
std::vector<TRef<IOTAModule>> OpenModules(const TRef<IOTAModuleServices>& AServices);
std::vector<TRef<IOTAEditor>> ModuleEditors(const TRef<IOTAModule>& AModule);
template <class TEditor>
TRef<TEditor> FindModuleEditor(const TRef<IOTAModule>& AModule, const std::function<bool(TEditor&)>& AAccept = {})
{
    return AModule ? FindModuleEditor<TEditor>(*AModule, AAccept) : nullptr;
}
TRef<IOTASourceEditor> FindSourceEditor(const TRef<IOTAModule>& AModule);

/// The whole buffer, as the exact bytes that the IDE holds, byte-order mark included.
std::string ReadSourceEditorText(IOTASourceEditor& AEditor);
/// One undo step. The edits ascend, do not overlap, and all refer to the buffer as it is before the call.
void ApplySourceEdits(IOTASourceEditor& AEditor, const TTextEdits& AEdits);

std::vector<TRef<IOTAProject>> GroupProjects(const IOTAProjectGroup& AGroup);
/// Those of the main project group in its order, or else the active project alone: a project opened without a group
/// stands for a group of its own. Empty when no project is open.
std::vector<TRef<IOTAProject>> OpenProjects(const IOTAModuleServices& AModules);
/// The project's build configurations, when its options offer them.
TRef<IOTAProjectOptionsConfigurations> ProjectConfigurations(const IOTAProject& AProject);
/// In the IDE's order, without the common base, which is not built on its own.
std::vector<std::string> BuildableConfigurationNames(const IOTAProject& AProject);
std::vector<TRef<IOTAThread>> ProcessThreads(const IOTAProcess& AProcess);

} // namespace Kelm
