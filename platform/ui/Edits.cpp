/*
 * Wraps Qt's line edit, plain text edit and spin box as edit controls. The widgets hold the text,
 * and the getters read it back from there. Changes by the user and from code both end in Change,
 * which calls Mirror and fires OnChange. So that a setter reports just once, each control keeps
 * Qt's signal apart from its own calls: TEdit listens to a signal that only typing sends, TMemo
 * ignores its signal while FEditing is set, and TSpinEdit blocks it.
 */
#include "platform/ui/Edits.h"

#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/WindowRegistry.h"
#include "platform/ui/qt/Peer.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextBlock>

namespace Kelm {
namespace {

// The number of document characters that Describe takes from a memo.
constexpr int MirroredMemoLength = 8192;

class TTypingLimits : public QValidator
{
public:
    using QValidator::QValidator;

    // Qt asks this for each edit by the user, and Invalid refuses the edit. The limits are read
    // from the control each time, so changing them takes effect at once. A MaxLength of 0 means no
    // limit, and an empty text passes even with NumbersOnly.
    State validate(QString& AText, int&) const override
    {
        const auto* edit = dynamic_cast<TEdit*>(ControlOf(static_cast<QWidget*>(parent())));
        const bool tooLong = edit && edit->MaxLength > 0 && AText.size() > edit->MaxLength;
        const bool noNumber =
            edit && edit->NumbersOnly && !std::ranges::all_of(AText, [](QChar c) { return c.isDigit(); });
        return tooLong || noNumber ? Invalid : Acceptable;
    }
};

class TMemoWidget : public QPlainTextEdit
{
public:
    QSize sizeHint() const override { return {256, HeightOf(Lines)}; }
    QSize minimumSizeHint() const override { return {60, HeightOf(std::min(Lines, 2))}; }

    // The wished height in lines. After a change the layout must be told through updateGeometry,
    // as SetVisibleLines does.
    int Lines = 8;

private:
    // With a line spacing of 16 pixels, 8 lines give 140; the 12 are for what surrounds the text.
    int HeightOf(int ALines) const { return ALines * fontMetrics().lineSpacing() + 12; }
};

/// As on Windows, a field that the focus reaches other than by a click holds its text selected, so that typing
/// replaces it: at the window's first showing and from code, as Qt itself does for Tab. Coming back to the window
/// keeps what was selected.
class TLineEditWidget : public QLineEdit
{
protected:
    void focusInEvent(QFocusEvent* AEvent) override
    {
        QLineEdit::focusInEvent(AEvent);
        const auto reason = AEvent->reason();
        // The first showing and a return to the window both arrive with ActiveWindowFocusReason;
        // the flag from the last loss of focus tells them apart.
        if (reason == Qt::OtherFocusReason || (reason == Qt::ActiveWindowFocusReason && !FLeftWithWindow))
            selectAll();
        FLeftWithWindow = false;
    }

    void focusOutEvent(QFocusEvent* AEvent) override
    {
        QLineEdit::focusOutEvent(AEvent);
        // A popup counts like leaving the window, so the selection also outlives a menu.
        FLeftWithWindow = AEvent->reason() == Qt::ActiveWindowFocusReason || AEvent->reason() == Qt::PopupFocusReason;
    }

private:
    bool FLeftWithWindow = false;
};

TMemoWidget& MemoOf(const TControl& AMemo)
{
    return WidgetAs<TMemoWidget>(AMemo);
}

/// Qt's own plain text would also turn no-break spaces into blanks.
std::string FromDocument(QString AText)
{
    // The document separates paragraphs with U+2029 and soft line breaks with U+2028; both become
    // CR LF.
    return FromQt(AText.replace(QChar::ParagraphSeparator, CrLf).replace(QChar::LineSeparator, CrLf));
}

} // namespace

void TCustomEdit::Change()
{
    // Comes before the event, so it is done even if a handler throws.
    Mirror();
    Fire(OnChange);
}

TPopupMenu* TCustomEdit::ContextMenuAt(TPoint)
{
    // The field's own Cut and Paste menu comes before a parent's.
    return PopupMenu();
}

void TCustomEdit::Describe(TWindowInfo& AInfo) const
{
    AInfo.Role = wrText;
    AInfo.Title = Text();
}

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner, {new TLineEditWidget})
{
    auto& edit = WidgetAs<QLineEdit>(*this);
    // Qt's own limit of 32767 would also cut text set from code; MaxLength is checked by the
    // validator, which setText does not ask.
    edit.setMaxLength(std::numeric_limits<int>::max());
    edit.setValidator(new TTypingLimits(&edit));
    edit.setTextMargins(1, 1, 1, 1);
    // textEdited is not sent for setText, so SetText calls Change itself and nothing is reported
    // twice.
    Peer().On(edit, &QLineEdit::textEdited, [this] { Change(); });
}

std::string TEdit::Text() const
{
    return FromQt(WidgetAs<QLineEdit>(*this).text());
}

void TEdit::SetText(const std::string& AText)
{
    if (AText == Text())
        return;
    auto& edit = WidgetAs<QLineEdit>(*this);
    edit.setText(ToQt(AText));
    // setText leaves the cursor at the end, and a long text would show its tail. While the user is
    // in the field the cursor is left alone.
    if (!edit.hasFocus())
        edit.setCursorPosition(0);
    Change();
}

bool TEdit::ReadOnly() const
{
    return WidgetAs<QLineEdit>(*this).isReadOnly();
}

void TEdit::SetReadOnly(bool AValue)
{
    WidgetAs<QLineEdit>(*this).setReadOnly(AValue);
}

void TEdit::SelectAll()
{
    WidgetAs<QLineEdit>(*this).selectAll();
}

void TEdit::Select(int AStart, int ALength)
{
    auto& edit = WidgetAs<QLineEdit>(*this);
    edit.setCursorPosition(std::max(0, AStart));
    edit.cursorForward(true, ALength);
}

int TEdit::SelStart() const
{
    const auto& edit = WidgetAs<QLineEdit>(*this);
    // Qt gives -1 as the start when nothing is selected, so the cursor's place stands in.
    return edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
}

std::string TEdit::SelText() const
{
    return FromQt(WidgetAs<QLineEdit>(*this).selectedText());
}

std::string TEdit::TextHint() const
{
    return FromQt(WidgetAs<QLineEdit>(*this).placeholderText());
}

void TEdit::SetTextHint(const std::string& AText)
{
    WidgetAs<QLineEdit>(*this).setPlaceholderText(ToQt(AText));
}

void TEdit::SetPasswordChar(char16_t AValue)
{
    FPasswordChar = AValue;
    // Only zero or not zero matters here; Qt picks the character that it draws.
    WidgetAs<QLineEdit>(*this).setEchoMode(AValue != 0 ? QLineEdit::Password : QLineEdit::Normal);
    Mirror();
}

void TEdit::Describe(TWindowInfo& AInfo) const
{
    // With a password character AInfo is left untouched, so the text of the field does not get
    // into it.
    if (FPasswordChar == 0)
        TCustomEdit::Describe(AInfo);
}

/// Every line ends in a break, so the empty block after the last one is no line.
class TMemo::TLines : public TStrings
{
public:
    explicit TLines(TMemo& AMemo) : FMemo(AMemo) {}

    // "a" and "a" with a break both count as one line, though the second has two blocks. An empty
    // memo has one empty block and no lines.
    int Count() const override { return Document().blockCount() - (EndsInBreak() ? 1 : 0); }
    std::string Get(int AIndex) const override { return FromQt(Block(AIndex).text()); }
    void Put(int AIndex, const std::string& AText) override { Replace(AIndex, 0, AText); }
    void Delete(int AIndex) override { Replace(AIndex, 1, {}); }
    void Assign(std::vector<std::string> ALines) override
    {
        // The last line gets its break too, and an empty list gives an empty text, not one blank
        // line.
        FMemo.SetText(ALines.empty() ? "" : Join(ALines, CrLf) + CrLf);
    }

    void Insert(int AIndex, const std::string& AText) override
    {
        // An index equal to Count appends. If the last line has no break yet, one is put before
        // the new text: "a" with "b" inserted at 1 becomes "a", break, "b", break. Elsewhere the
        // text goes in at the start of the line and pushes it down.
        const bool appends = AIndex == Count();
        QTextCursor cursor(appends ? Document().lastBlock() : Block(AIndex));
        if (appends)
            cursor.movePosition(QTextCursor::End);
        FMemo.Edit([&] { cursor.insertText(ToQt((appends && !EndsInBreak() ? "\n" : "") + AText + "\n")); });
    }

private:
    QTextDocument& Document() const { return *MemoOf(FMemo).document(); }
    // The length of a block includes its separator, so 1 means empty.
    bool EndsInBreak() const { return Document().lastBlock().length() == 1; }

    QTextBlock Block(int AIndex) const
    {
        // Checked against Count and not the number of blocks, which keeps the empty last block out
        // of reach.
        CheckListIndex(AIndex, Count());
        return Document().findBlockByNumber(AIndex);
    }

    // Selects the line and then as many characters beyond it as ABreaks says, so 1 takes its break
    // along and 0 keeps it. insertText replaces the selection. On a last line without a break
    // there is nothing more to select.
    void Replace(int AIndex, int ABreaks, const std::string& AText)
    {
        QTextCursor cursor(Block(AIndex));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, ABreaks);
        FMemo.Edit([&] { cursor.insertText(ToQt(AText)); });
    }

    TMemo& FMemo;
};

TMemo::TMemo(TComponent* AOwner)
    : TCustomEdit(AOwner,
                  [] {
                      auto* memo = new TMemoWidget;
                      // A QPlainTextEdit scrolls, and its text area is a child widget, the
                      // viewport, which gets the mouse; so both are handed over.
                      return TPeerSetup{memo, memo->viewport()};
                  }()),
      FLines(std::make_unique<TLines>(*this))
{
    SetWantTabs(false);
    // Qt sends textChanged for typing and for code alike; changes from code are left to Edit.
    Peer().On(MemoOf(*this), &QPlainTextEdit::textChanged, [this] {
        if (!FEditing)
            Change();
    });
}

// Defined here, where TLines is complete, as the unique_ptr needs it to delete the lines.
TMemo::~TMemo() = default;

void TMemo::Edit(const std::function<void()>& AEdit)
{
    {
        // Change is called from here and not from Qt's signal, so that its exceptions reach the caller.
        const TScopedValue editing(FEditing, true);
        AEdit();
    }
    // Outside the scope, so FEditing is back to its old value when handlers run. However many
    // signals the edit caused, Change runs once; if the edit throws, it does not run.
    Change();
}

std::string TMemo::Text() const
{
    return FromDocument(MemoOf(*this).document()->toRawText());
}

void TMemo::SetText(const std::string& AText)
{
    // Compared after the breaks are made alike, so setting the same text with other line ends
    // keeps the cursor and the undo steps, which setPlainText would drop.
    if (const auto text = AdjustLineBreaks(AText, CrLf); text != Text())
        Edit([&] { MemoOf(*this).setPlainText(ToQt(text)); });
}

bool TMemo::ReadOnly() const
{
    return MemoOf(*this).isReadOnly();
}

void TMemo::SetReadOnly(bool AValue)
{
    MemoOf(*this).setReadOnly(AValue);
    // Without undo, text added by code to a read-only memo piles up no history; switching it off
    // also drops the steps so far.
    MemoOf(*this).setUndoRedoEnabled(!AValue);
}

void TMemo::SelectAll()
{
    MemoOf(*this).selectAll();
}

void TMemo::Select(int AStart, int ALength)
{
    auto cursor = MemoOf(*this).textCursor();
    // characterCount includes the final separator: "abc" counts 4 and ends at 3, so Select(2, 10)
    // marks just the "c". A line break is one position here, though Text gives two characters for
    // it.
    const int end = cursor.document()->characterCount() - 1;
    const int start = std::clamp(AStart, 0, end);
    cursor.setPosition(start);
    cursor.setPosition(start + std::clamp(ALength, 0, end - start), QTextCursor::KeepAnchor);
    MemoOf(*this).setTextCursor(cursor);
}

int TMemo::SelStart() const
{
    return MemoOf(*this).textCursor().selectionStart();
}

std::string TMemo::SelText() const
{
    return FromDocument(MemoOf(*this).textCursor().selectedText());
}

bool TMemo::WordWrap() const
{
    return MemoOf(*this).lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TMemo::SetWordWrap(bool AValue)
{
    MemoOf(*this).setLineWrapMode(AValue ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool TMemo::WantTabs() const
{
    return !MemoOf(*this).tabChangesFocus();
}

void TMemo::SetWantTabs(bool AValue)
{
    MemoOf(*this).setTabChangesFocus(!AValue);
}

std::string TMemo::TextHint() const
{
    return FromQt(MemoOf(*this).placeholderText());
}

void TMemo::SetTextHint(const std::string& AText)
{
    MemoOf(*this).setPlaceholderText(ToQt(AText));
}

void TMemo::SetVisibleLines(int ACount)
{
    MemoOf(*this).Lines = ACount;
    // Maximum makes the height from sizeHint the upper bound, so the memo does not grow beyond its
    // lines.
    MemoOf(*this).setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    MemoOf(*this).updateGeometry();
}

void TMemo::Describe(TWindowInfo& AInfo) const
{
    // Only the start, or a growing log would be copied whole with every line.
    QTextCursor cursor(MemoOf(*this).document());
    cursor.setPosition(std::min(MirroredMemoLength, cursor.document()->characterCount() - 1), QTextCursor::KeepAnchor);
    auto start = cursor.selectedText();
    // The cut may fall inside a surrogate pair; the lone half is no valid character and is
    // dropped.
    if (!start.isEmpty() && start.back().isHighSurrogate())
        start.chop(1);
    AInfo.Role = wrText;
    AInfo.Title = FromDocument(start);
}

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner, {new QSpinBox})
{
    // Lifts Qt's preset range of 0 to 99, as equal bounds mean no limit.
    SetRange(0, 0);
    Peer().On(WidgetAs<QSpinBox>(*this), &QSpinBox::valueChanged, [this] { Change(); });
}

std::string TSpinEdit::Text() const
{
    return std::to_string(Value());
}

void TSpinEdit::SetText(const std::string& AText)
{
    // Text that is no number gives the lower bound.
    SetValue(StrToIntDef(AText, FMin));
}

bool TSpinEdit::ReadOnly() const
{
    return WidgetAs<QSpinBox>(*this).isReadOnly();
}

void TSpinEdit::SetReadOnly(bool AValue)
{
    WidgetAs<QSpinBox>(*this).setReadOnly(AValue);
}

void TSpinEdit::SelectAll()
{
    WidgetAs<QSpinBox>(*this).selectAll();
}

int TSpinEdit::Value() const
{
    return WidgetAs<QSpinBox>(*this).value();
}

void TSpinEdit::SetValue(int AValue)
{
    const int before = Value();
    // Qt clamps the value, so the outcome is compared and not the argument: at 10 in a range of 1
    // to 10, setting 50 reports nothing. Signals are let through again before Change, so that
    // handlers find the box working as usual.
    QSignalBlocker quiet(WidgetOf(*this));
    WidgetAs<QSpinBox>(*this).setValue(AValue);
    quiet.unblock();
    if (Value() != before)
        Change();
}

void TSpinEdit::SetRange(int AMin, int AMax)
{
    FMin = AMin;
    FMax = AMax;
    using TLimits = std::numeric_limits<int>;
    // Bounds that are equal or reversed open the whole range of int. A narrower range can move the
    // current value, and then Qt's signal calls Change.
    WidgetAs<QSpinBox>(*this).setRange(AMin < AMax ? AMin : TLimits::min(), AMin < AMax ? AMax : TLimits::max());
}

} // namespace Kelm
