/*
 * Turns the entries of ItemsEx into the strings and icons of the inherited combo box, rebuilding
 * them all in ShowItems whenever the collection or the image list changes.
 */
#include "platform/ui/ComboBoxEx.h"

#include "platform/ui/Images.h"
#include "platform/ui/qt/HighlightedIcon.h"
#include "platform/ui/qt/Peer.h"

#include <QComboBox>

namespace Kelm {

TComboBoxEx::TComboBoxEx(TComponent* AOwner)
    : TComboBox(AOwner), FItemsExHook(FItemsEx.Changed.Connect([this] { ShowItems(); }))
{}

void TComboBoxEx::SetImages(TImageList* AImages)
{
    FImages = AImages;
    ShowItems();
}

void TComboBoxEx::SetExStyle(TComboBoxExStyle AValue)
{
    FExStyle = AValue;
    SetStyle(AValue == csExDropDownList ? csDropDownList : csDropDown);
}

void TComboBoxEx::ShowItems()
{
    // Remembered first, as refilling Items can move the selection. Index 4 is restored while five
    // entries remain; with four it becomes -1.
    const int chosen = ItemIndex();
    std::vector<std::string> captions;
    for (int i = 0; i < FItemsEx.Count(); ++i)
        captions.push_back(FItemsEx[i].Caption());
    Items().Assign(captions);
    auto& combo = WidgetAs<QComboBox>(*this);
    for (int i = 0; FImages && i < FItemsEx.Count(); ++i)
        combo.setItemIcon(i, HighlightedIconOf(FImages->GetBitmap(FItemsEx[i].ImageIndex())));
    SetItemIndex(chosen < FItemsEx.Count() ? chosen : -1);
}

} // namespace Kelm
