#include "common/ide/Kelm.OTAHelper.h"

#include "host/shared/Kelm.Main.Theming.h"
#include "platform/ui/Form.h"

namespace Kelm {

bool IsDarkColor(TColor AColor)
{
    return (30 * RedOf(AColor) + 59 * GreenOf(AColor) + 11 * BlueOf(AColor)) / 100 < 128;
}

void ApplyIdeThemeTo(TComponent& AComponent)
{
    const auto theming = ActiveIdeTheming();
    if (!theming)
        return;
    theming->ApplyTheme(AComponent);
    if (auto* form = dynamic_cast<TForm*>(AComponent.Owner()))
        theming->ApplyTheme(*form);
}

std::vector<TRef<IOTAModule>> OpenModules(const TRef<IOTAModuleServices>& AServices)
{
    std::vector<TRef<IOTAModule>> modules;
    for (int i = 0; AServices && i < AServices->GetModuleCount(); ++i) {
        if (auto module = AServices->GetModule(i))
            modules.push_back(std::move(module));
    }
    return modules;
}

std::vector<TRef<IOTAEditor>> ModuleEditors(const TRef<IOTAModule>& AModule)
{
    std::vector<TRef<IOTAEditor>> editors;
    for (int i = 0; AModule && i < AModule->GetModuleFileCount(); ++i) {
        if (auto editor = AModule->GetModuleFileEditor(i))
            editors.push_back(std::move(editor));
    }
    return editors;
}

TRef<IOTASourceEditor> FindSourceEditor(const TRef<IOTAModule>& AModule)
{
    for (const auto& editor : ModuleEditors(AModule)) {
        if (auto source = Supports<IOTASourceEditor>(editor))
            return source;
    }
    return {};
}

} // namespace Kelm
