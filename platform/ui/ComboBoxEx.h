// A drop-down list whose entries carry pictures of an image list. Main thread only.
#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/core/Collection.h"

namespace Kelm {

class TImageList;

class TComboExItem : public TCollectionItem
{
public:
    KELM_PUBLISHED
    std::string Caption() const { return FCaption; }
    void SetCaption(const std::string& AValue) { Store(FCaption, AValue); }
    /// Into the list's Images; -1 for none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue) { Store(FImageIndex, AValue); }
    int SelectedImageIndex() const { return FSelectedImageIndex; }
    void SetSelectedImageIndex(int AValue) { Store(FSelectedImageIndex, AValue); }
    int OverlayImageIndex() const { return FOverlayImageIndex; }
    void SetOverlayImageIndex(int AValue) { Store(FOverlayImageIndex, AValue); }
    /// In steps of ten pixels; -1 for none.
    int Indent() const { return FIndent; }
    void SetIndent(int AValue) { Store(FIndent, AValue); }

private:
    std::string FCaption;
    int FImageIndex = -1;
    int FSelectedImageIndex = -1;
    int FOverlayImageIndex = -1;
    int FIndent = -1;
};

enum TComboBoxExStyle { csExDropDown, csExSimple, csExDropDownList };
TTypeInfo TypeInfoOf(TComboBoxExStyle);

/// Its entries are those of ItemsEx, which it shows as its Items.
class TComboBoxEx : public TComboBox
{
public:
    KELM_PUBLISHED
    explicit TComboBoxEx(TComponent* AOwner = nullptr);

    TCollectionOf<TComboExItem>& ItemsEx() { return FItemsEx; }
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* AImages);
    TComboBoxExStyle ExStyle() const { return FExStyle; }
    void SetExStyle(TComboBoxExStyle AValue);

private:
    void ShowItems();

    TCollectionOf<TComboExItem> FItemsEx;
    TComponentRef<TImageList> FImages;
    TComboBoxExStyle FExStyle = csExDropDown;
    THook FItemsExHook;
};

} // namespace Kelm
