/*
 * Turns Qt's key, mouse and scroll events into calls on the view, which holds cursor, selection
 * and top row. The view reports back through OnChange, and ViewChanged then sets the vertical
 * scroll bar, restarts the caret and repaints. The widget itself keeps only what concerns pixels:
 * the blinking caret, the sideways scroll, the widest line seen and the x that vertical moves aim
 * for. FSyncing keeps the scroll bar from writing back a position it was just given.
 */
#include "workbench/editor/TextWidget.h"

#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/qt/Bridge.h"
#include "workbench/modules/Editing.h"
#include "workbench/modules/ModuleList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace Kelm::Workbench {

namespace {

struct TMotionKey
{
    Qt::Key Key;
    TMotion Plain;
    TMotion WithControl;
};

constexpr std::array<TMotionKey, 4> MotionKeys{{
    {Qt::Key_Left, moLeft, moWordLeft},
    {Qt::Key_Right, moRight, moWordRight},
    {Qt::Key_Home, moLineStart, moTextStart},
    {Qt::Key_End, moLineEnd, moTextEnd},
}};

bool TypesText(const QKeyEvent& AEvent)
{
    // Escape, for one, has a text too, but it is a control character. Combinations with Control,
    // Alt or Meta are left to others.
    const auto text = AEvent.text();
    return !text.isEmpty() && text.front().category() != QChar::Other_Control &&
           !AEvent.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace

TTextWidget::TTextWidget(TSourceEditor& AEditor) : FEditor(&AEditor), FView(AEditor.View()), FPainter(AEditor, *FView)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    horizontalScrollBar()->setSingleStep(FPainter.CharWidth());
    FBlink.callOnTimeout([this] {
        FCaretOn = !FCaretOn;
        viewport()->update();
    });
    FViewChanged = FView->OnChange.Connect([this] { ViewChanged(); });
    FRevealWanted = FView->OnReveal.Connect([this](std::size_t AOffset) { Reveal(AOffset); });
    // Marks move neither text nor cursor, so a repaint is enough.
    FMarksChanged = AEditor.Marks().OnChange.Connect([this] { viewport()->update(); });
}

void TTextWidget::ViewChanged()
{
    // Setting range or value can call scrollContentsBy, which would otherwise pass a half-updated
    // position on to the view.
    const TScopedValue syncing(FSyncing, true);
    auto& bar = *verticalScrollBar();
    // 100 lines in 30 rows give 1 to 71, where the last line stands at the bottom. A view already
    // scrolled further extends the range, so the bar doesn't pull it back.
    bar.setRange(1, std::max(FView->GetTopRow(), FView->Buffer().LineCount() - FView->RowCount() + 1));
    bar.setPageStep(FView->RowCount());
    bar.setValue(FView->GetTopRow());
    FGoalX.reset();
    RestartCaret();
}

void TTextWidget::RestartCaret()
{
    // The caret starts lit, so it stays visible while it is being moved.
    FCaretOn = hasFocus();
    // The flash time covers on and off together. At 0 the timer stops and the caret stays lit.
    const int period = QApplication::cursorFlashTime() / 2;
    if (FCaretOn && period > 0)
        FBlink.start(period);
    else
        FBlink.stop();
    viewport()->update();
}

// Only lines that have been shown count, so that no edit has to measure the whole file.
void TTextWidget::WidenTo(int AWidth)
{
    FWidest = std::max(FWidest, AWidth);
    const int room = viewport()->width() - FPainter.TextLeft();
    // With a width of 1000, room for 600 and characters of 8 pixels the range ends at 1000 + 16 -
    // 600 = 416. A width of 0 only recomputes it for a new size.
    horizontalScrollBar()->setRange(0, std::max(0, FWidest + 2 * FPainter.CharWidth() - room));
    horizontalScrollBar()->setPageStep(room);
}

void TTextWidget::Reveal(std::size_t AOffset)
{
    const int room = viewport()->width() - FPainter.TextLeft() - 2 * FPainter.CharWidth();
    if (!isVisible() || room <= 0)
        return;
    const int x = FPainter.XOf(AOffset);
    // The range must grow first, or the bar would cut off the value set next.
    WidenTo(x);
    // Scrolls only as far as needed: with room 500 and x 800, a value of 0 becomes 300, while 400
    // stays.
    horizontalScrollBar()->setValue(std::clamp(horizontalScrollBar()->value(), x - room, x));
}

void TTextWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int widest = FPainter.Paint(painter, viewport()->rect(), horizontalScrollBar()->value(), FCaretOn);
    // New scroll ranges can trigger further updates, so they wait until painting is over.
    if (widest > FWidest)
        QTimer::singleShot(0, this, [this, widest] { WidenTo(widest); });
}

void TTextWidget::resizeEvent(QResizeEvent*)
{
    // Counts whole rows only; a partly visible one is painted but not counted.
    FView->SetRowCount(viewport()->height() / FPainter.LineHeight());
    ViewChanged();
    WidenTo(0);
}

void TTextWidget::scrollContentsBy(int, int ADy)
{
    // Only the user's vertical scrolling goes to the view; sideways scrolling just needs the
    // repaint.
    if (ADy != 0 && !FSyncing)
        FView->SetTopRow(verticalScrollBar()->value());
    viewport()->update();
}

void TTextWidget::keyPressEvent(QKeyEvent* AEvent)
{
    const auto modifiers = AEvent->modifiers();
    Guarded([&] {
        // A key that neither handler takes stays unaccepted, so Qt passes it on to the parent.
        AEvent->setAccepted(HandleMotionKey(AEvent->key(), modifiers.testFlag(Qt::ControlModifier),
                                            modifiers.testFlag(Qt::ShiftModifier)) ||
                            HandleEditKey(*AEvent));
    });
}

bool TTextWidget::HandleMotionKey(int AKey, bool AControl, bool AShift)
{
    if (const auto key = std::ranges::find(MotionKeys, AKey, &TMotionKey::Key); key != MotionKeys.end()) {
        MoveCursor(*FView, AControl ? key->WithControl : key->Plain, AShift);
        return true;
    }
    const int direction = AKey == Qt::Key_Up || AKey == Qt::Key_PageUp ? -1 : 1;
    if (AKey == Qt::Key_Up || AKey == Qt::Key_Down) {
        MoveByLines(direction, AShift);
        return true;
    }
    if (AKey == Qt::Key_PageUp || AKey == Qt::Key_PageDown) {
        verticalScrollBar()->setValue(FView->GetTopRow() + direction * FView->RowCount());
        MoveByLines(direction * FView->RowCount(), AShift);
        return true;
    }
    return false;
}

bool TTextWidget::HandleEditKey(const QKeyEvent& AEvent)
{
    const int key = AEvent.key();
    const bool control = AEvent.modifiers().testFlag(Qt::ControlModifier);
    const bool shift = AEvent.modifiers().testFlag(Qt::ShiftModifier);
    // The order matters for Tab: with Shift or a selection it indents lines, otherwise it types
    // IndentUnit. With Control it falls through to TypesText, which refuses it.
    if (key == Qt::Key_Backspace)
        DeleteTowards(*FView, control ? moWordLeft : moLeft);
    else if (key == Qt::Key_Delete)
        DeleteTowards(*FView, control ? moWordRight : moRight);
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        BreakLine(*FView);
    else if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !control && (shift || FView->HasSelection()))
        IndentLines(*FView, shift);
    else if (key == Qt::Key_Tab && !control)
        TypeText(*FView, IndentUnit);
    else if (TypesText(AEvent))
        TypeText(*FView, FromQt(AEvent.text()));
    else
        return false;
    return true;
}

void TTextWidget::MoveByLines(int ALines, bool AExtend)
{
    // The goal outlasts short lines: coming from x 200, the cursor returns to 200 on the next line
    // that is long enough.
    const int x = FGoalX.value_or(FPainter.XOf(FView->Cursor()));
    const auto target = FPainter.OffsetAt(FView->Buffer().LineAt(FView->Cursor()) + ALines, x);
    FView->Select(AExtend ? FView->Anchor() : target, target);
    FView->MoveViewToCursor();
    // Set last, because ViewChanged clears it when the view reports the move.
    FGoalX = x;
}

// Dead keys arrive here, and with them "^" on many keyboards.
void TTextWidget::inputMethodEvent(QInputMethodEvent* AEvent)
{
    if (!AEvent->commitString().isEmpty())
        Guarded([&] { TypeText(*FView, FromQt(AEvent->commitString())); });
}

QVariant TTextWidget::inputMethodQuery(Qt::InputMethodQuery AQuery) const
{
    if (AQuery != Qt::ImCursorRectangle)
        return QAbstractScrollArea::inputMethodQuery(AQuery);
    const int row = FView->Buffer().LineAt(FView->Cursor()) - FView->GetTopRow();
    // In viewport coordinates, so the sideways scroll is taken off; OffsetAt adds it back for the
    // mouse.
    const int x = FPainter.TextLeft() + FPainter.XOf(FView->Cursor()) - horizontalScrollBar()->value();
    return QRect(x, row * FPainter.LineHeight(), 1, FPainter.LineHeight());
}

int TTextWidget::LineAt(const QMouseEvent& AEvent) const
{
    // Rounds down, not towards zero: a drag to y = -5 with lines of 18 pixels gives row -1, the
    // line above the top. The result may lie outside the file, and the painter's OffsetAt limits
    // it.
    return FView->GetTopRow() + qFloor(AEvent.position().y() / FPainter.LineHeight());
}

std::size_t TTextWidget::OffsetAt(const QMouseEvent& AEvent)
{
    return FPainter.OffsetAt(LineAt(AEvent), AEvent.pos().x() - FPainter.TextLeft() + horizontalScrollBar()->value());
}

void TTextWidget::mousePressEvent(QMouseEvent* AEvent)
{
    const bool left = AEvent->button() == Qt::LeftButton;
    const bool inGutter = AEvent->pos().x() < FPainter.GutterWidth();
    FDragging = left && !inGutter;
    Guarded([&] {
        const auto offset = OffsetAt(*AEvent);
        // The line is checked because LineAt doesn't stop at the end of the file.
        if (left && inGutter && FEditor->Module() && LineAt(*AEvent) <= FView->Buffer().LineCount())
            FEditor->Module()->List().OnGutterClick.Emit(*FEditor, LineAt(*AEvent));
        else if (left || !FView->HasSelection())
            FView->Select(AEvent->modifiers().testFlag(Qt::ShiftModifier) ? FView->Anchor() : offset, offset);
    });
}

void TTextWidget::mouseMoveEvent(QMouseEvent* AEvent)
{
    // A drag needs a press that began in the text and the button still held.
    if (!FDragging || !AEvent->buttons().testFlag(Qt::LeftButton))
        return;
    Guarded([&] {
        FView->Select(FView->Anchor(), OffsetAt(*AEvent));
        FView->MoveViewToCursor();
    });
}

void TTextWidget::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    // Qt sends this event in place of the second press, so the press is handled here first; in the
    // gutter it counts as one more click.
    mousePressEvent(AEvent);
    // True only after a left press in the text. Clearing it keeps small mouse movements from
    // changing the word just selected.
    if (std::exchange(FDragging, false))
        Guarded([&] { SelectWordAt(*FView, FView->Cursor()); });
}

void TTextWidget::focusInEvent(QFocusEvent*)
{
    RestartCaret();
}

void TTextWidget::focusOutEvent(QFocusEvent*)
{
    RestartCaret();
}

} // namespace Kelm::Workbench
