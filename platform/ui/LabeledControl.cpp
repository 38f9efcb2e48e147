#include "platform/ui/LabeledControl.h"

#include "platform/ui/core/Errors.h"

namespace Kelm {

TLabel& MakeCaption(TComponent& AOwner, const TCaptionRow& ACaption)
{
    return AOwner.Make<TLabel>(ACaption.Name, ACaption.Caption);
}

TLabel* FindCaption(const TWinControl& AControl)
{
    if (!AControl.Owner())
        return nullptr;
    for (auto* component : AControl.Owner()->Components())
        if (auto* label = dynamic_cast<TLabel*>(component); label && label->FocusControl() == &AControl)
            return label;
    return nullptr;
}

TLabel& CaptionOf(const TWinControl& AControl)
{
    if (auto* caption = FindCaption(AControl))
        return *caption;
    throw EComponentError(AControl.Name() + " has no caption");
}

TFieldRow::TFieldRow(TControl& AControl)
{
    auto* control = dynamic_cast<TWinControl*>(&AControl);
    if (auto* caption = control ? FindCaption(*control) : nullptr)
        Cells = {*caption, Grow(AControl)};
    else
        Cells = {Span(AControl, 2)};
}

TFieldRow::TFieldRow(TLayoutItem AItem) : Cells{Span(std::move(AItem), 2)} {}

TFieldRow::TFieldRow(TLayoutItem ACaption, TLayoutItem AField) : Cells{std::move(ACaption), std::move(AField)} {}

TLayoutItem Fields(std::vector<TFieldRow> ARows)
{
    std::vector<TLayoutItem> cells;
    for (auto& row : ARows)
        for (auto& cell : row.Cells)
            cells.push_back(std::move(cell));
    return Grid(2, std::move(cells));
}

} // namespace Kelm
