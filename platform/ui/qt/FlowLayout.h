// A layout that puts its items side by side while they fit and wraps the rest onto further rows, as words wrap in a
// paragraph, so that what it holds needs no more width than its widest item. Main thread only.
#pragma once

#include <QLayout>
#include <vector>

namespace Kelm {

class TFlowLayout : public QLayout
{
public:
    TFlowLayout() = default;
    ~TFlowLayout() override;

    /// A growing item takes the width of a row up to its maximum; the others keep the width they would like. Either
    /// gives way to a narrow row down to its minimum.
    void AddWidget(QWidget& AWidget, bool AGrows);
    void AddLayout(QLayout& ALayout, bool AGrows);

    void addItem(QLayoutItem* AItem) override { AddItem(AItem, false); }
    int count() const override { return static_cast<int>(FItems.size()); }
    QLayoutItem* itemAt(int AIndex) const override;
    QLayoutItem* takeAt(int AIndex) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int AWidth) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& ARect) override;

private:
    struct TItem
    {
        QLayoutItem* Item;
        bool Grows;
    };

    void AddItem(QLayoutItem* AItem, bool AGrows);
    int WidthIn(const TItem& AItem, int ARoom) const;
    /// Places the items in the rectangle when AApply, and returns the height that they take.
    int Arrange(const QRect& ARect, bool AApply) const;

    std::vector<TItem> FItems;
};

} // namespace Kelm
