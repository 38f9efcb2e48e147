// The widget behind the edit control: scroll bars, caret, keys and mouse. Main thread only.
#pragma once

#include "workbench/editor/TextPainter.h"

#include <QAbstractScrollArea>
#include <QTimer>

namespace Kelm::Workbench {

class TTextWidget : public QAbstractScrollArea
{
public:
    explicit TTextWidget(TSourceEditor& AEditor);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void inputMethodEvent(QInputMethodEvent* AEvent) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery AQuery) const override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    /// Tab indents.
    bool focusNextPrevChild(bool) override { return false; }

private:
    void ViewChanged();
    void Reveal(std::size_t AOffset);
    void WidenTo(int AWidth);
    void RestartCaret();
    bool HandleMotionKey(int AKey, bool AControl, bool AShift);
    bool HandleEditKey(const QKeyEvent& AEvent);
    void MoveByLines(int ALines, bool AExtend);
    int LineAt(const QMouseEvent& AEvent) const;
    std::size_t OffsetAt(const QMouseEvent& AEvent);

    // The widget may outlive its tab by a moment.
    TRef<TSourceEditor> FEditor;
    TRef<TEditView> FView;
    mutable TTextPainter FPainter;
    QTimer FBlink;
    bool FCaretOn = false;
    bool FDragging = false;
    bool FSyncing = false;
    int FWidest = 0;
    /// Where Up and Down aim, so that a short line on the way does not lose the column.
    std::optional<int> FGoalX;
    THook FViewChanged;
    THook FRevealWanted;
    THook FMarksChanged;
};

} // namespace Kelm::Workbench
