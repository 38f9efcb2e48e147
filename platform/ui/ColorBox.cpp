/*
 * Fills a combo box with the named colours that its style set offers and keeps FColors in step
 * with the rows, so that a row's index finds its colour. Fill rebuilds both from TColor's type
 * information when the style set changes: it reads the choice through Selected first and puts it
 * back through SetSelected.
 */
#include "platform/ui/ColorBox.h"

#include "platform/ui/qt/Peer.h"

#include <QComboBox>
#include <QPainter>

namespace Kelm {
namespace {

/// The class library's three groups of named colours, as TColor's type lists them.
bool Offers(TColorBoxStyle AStyle, std::size_t AIndex, TColor AColor)
{
    // Both counts rely on the order of names in TypeInfoOf(TColor): clBlack to clWhite, then
    // clMoneyGreen to clMedGray.
    constexpr std::size_t StandardCount = 16;
    constexpr std::size_t ExtendedCount = 4;
    if (AIndex < StandardCount)
        return AStyle.Has(cbStandardColors);
    if (AIndex < StandardCount + ExtendedCount)
        return AStyle.Has(cbExtendedColors);
    // Past those, the top byte decides: clWindow, 0xFF000005, passes, while web colours, whose top
    // byte is 0, stay out.
    return (static_cast<std::uint32_t>(AColor) & 0xFF000000U) == 0xFF000000U && AStyle.Has(cbSystemColors);
}

QIcon Swatch(TColor AColor)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(ToQt(AColor));
    QPainter painter(&pixmap);
    painter.setPen(ToQt(clWindowText));
    // A one-pixel pen covers one pixel more than the rectangle's width and height, hence the -1.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

} // namespace

TColorBox::TColorBox(TComponent* AOwner) : TComboBox(AOwner)
{
    SetStyle(csDropDownList);
    Fill();
}

void TColorBox::SetColorStyle(TColorBoxStyle AValue)
{
    FStyle = AValue;
    Fill();
}

TColor TColorBox::Selected() const
{
    const int index = ItemIndex();
    // With no row chosen, FSelected answers, so a colour that the list lacks can still be read
    // back.
    return index >= 0 && index < std::ssize(FColors) ? FColors[static_cast<std::size_t>(index)] : FSelected;
}

void TColorBox::SetSelected(TColor AColor)
{
    FSelected = AColor;
    const auto found = std::ranges::find(FColors, AColor);
    SetItemIndex(found == FColors.end() ? -1 : static_cast<int>(found - FColors.begin()));
}

void TColorBox::Fill()
{
    // Read before FColors is cleared, since the current row's colour is looked up there.
    const auto chosen = Selected();
    std::vector<std::string> names;
    FColors.clear();
    const auto add = [&](TColor AColor, std::string AName) {
        FColors.push_back(AColor);
        names.push_back(FStyle.Has(cbPrettyNames) && AName.starts_with("cl") ? AName.substr(2) : AName);
    };
    if (FStyle.Has(cbIncludeNone))
        add(clNone, "clNone");
    if (FStyle.Has(cbIncludeDefault))
        add(clDefault, "clDefault");
    const auto named = TypeInfoOf(TColor()).Names;
    for (std::size_t i = 0; i < named.size(); ++i) {
        const auto color = static_cast<TColor>(named[i].Value);
        if (color != clNone && color != clDefault && Offers(FStyle, i, color))
            add(color, named[i].Name);
    }
    Items().Assign(names);
    auto& combo = WidgetAs<QComboBox>(*this);
    for (std::size_t i = 0; i < FColors.size(); ++i)
        combo.setItemIcon(static_cast<int>(i), Swatch(FColors[i] == clNone      ? NoneColorColor
                                                      : FColors[i] == clDefault ? DefaultColorColor
                                                                                : FColors[i]));
    SetSelected(chosen);
}

} // namespace Kelm
