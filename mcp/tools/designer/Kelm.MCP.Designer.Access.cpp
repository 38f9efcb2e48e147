#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Pages.h"
#include "platform/ui/core/Component.h"

namespace Kelm::Mcp {

std::string WithoutErrorPrefix(std::string_view AText)
{
    return std::string(AText.starts_with("Error: ") ? AText.substr(7) : AText);
}

TRef<IOTAFormEditor> FormEditorOrRefusal(const std::string& AFile, bool AShow)
{
    try {
        return FindFormEditor(AFile, AShow);
    } catch (const EToolRefusal& refusal) {
        throw EToolRefusal(WithoutErrorPrefix(refusal.what()));
    }
}

TComponent& DesignerComponent(const IOTAFormEditor& AEditor, const std::string& AName, std::string_view APrefix)
{
    const auto component = FindDesignerComponent(AEditor, AName);
    if (!component)
        throw EToolRefusal(std::string(APrefix) + Format(DesignerErrors::ComponentNotFound.English, AName));
    auto* object = component->GetComponentHandle();
    if (!object)
        throw EToolRefusal(std::string(APrefix) + Format(DesignerErrors::NoComponentObject.English, AName));
    return *object;
}

TRef<IDesigner> RequireDesigner(IOTAFormEditor& AEditor)
{
    const auto native = Supports<INTAFormEditor>(&AEditor);
    if (!native)
        throw EToolRefusal(std::string(DesignerErrors::NoNativeEditor.English));
    auto designer = native->GetFormDesigner();
    if (!designer)
        throw EToolRefusal(std::string(DesignerErrors::NoDesigner.English));
    return designer;
}

TRef<IDesigner> FindDesigner(IOTAFormEditor& AEditor)
{
    const auto native = Supports<INTAFormEditor>(&AEditor);
    return native ? native->GetFormDesigner() : nullptr;
}

void MarkFormChanged(IOTAFormEditor& AEditor)
{
    if (const auto designer = FindDesigner(AEditor))
        designer->Modified();
    AEditor.MarkModified();
}

TNameArg ComponentNameArg()
{
    return {"componentName",
            "Name of the component (e.g. \"Button1\"). Empty/omitted = the form/datamodule/frame root itself."};
}

TPathArg FormFileArg(std::string_view ADescription)
{
    return {"file", std::string(ADescription), Required};
}

std::string DesignerNameArg(const TArg<std::string>& AArg)
{
    return Trim(ArgString(AArg));
}

std::vector<TPageState> PagesShownAround(TWinControl* AParent)
{
    std::vector<TPageState> pages;
    for (auto* control = AParent; control; control = control->Parent())
        if (auto* pageControl = dynamic_cast<TPageControl*>(control))
            pages.push_back({pageControl, pageControl->ActivePage()});
    return pages;
}

bool ShowAgain(const TPageState& AState)
{
    auto* pageControl = AState.Control.Get();
    if (!pageControl || pageControl->ActivePage() == AState.Page.Get())
        return false;
    pageControl->SetActivePage(AState.Page);
    return true;
}

} // namespace Kelm::Mcp
