// Cursor, selection and scroll position of an editor's tab. The edit control shows this state and changes it; none of
// it lives in a widget. Main thread only.
#pragma once

#include "platform/ide/EditView.h"
#include "workbench/text/TextBuffer.h"

namespace Kelm::Workbench {

class TSourceEditor;

class TEditView : public TInterfacedObject<IOTAEditView>
{
public:
    explicit TEditView(TSourceEditor& AEditor);
    /// An add-on may hold the view longer than its tab exists; it then shows an empty text.
    void Close();

    TTextBuffer& Buffer() const { return *FBuffer; }
    std::size_t Cursor() const { return FCursor; }
    /// The other end of the selection.
    std::size_t Anchor() const { return FAnchor; }
    std::size_t SelectionStart() const { return std::min(FCursor, FAnchor); }
    std::size_t SelectionEnd() const { return std::max(FCursor, FAnchor); }
    bool HasSelection() const { return FCursor != FAnchor; }
    std::string_view SelectedText() const;

    void Select(std::size_t AAnchor, std::size_t ACursor);
    void SetTopRow(int ALine);
    int RowCount() const { return FRowCount; }
    /// How many whole lines the control can show.
    void SetRowCount(int ACount);

    TRef<IOTASourceEditor> GetBuffer() const override;
    TOTAEditPos GetCursorPos() const override { return ToEditPos(FCursor); }
    void SetCursorPos(TOTAEditPos APosition) override { SetBlock(APosition, APosition); }
    std::optional<TOTAEditBlock> GetBlock() const override;
    void SetBlock(TOTAEditPos AStart, TOTAEditPos AEnd) override;
    std::size_t CharPosToPos(TOTACharPos APosition) const override;
    int GetTopRow() const override { return FTopRow; }
    int GetBottomRow() const override;
    void Center(int ALine, int ACol) override;
    void MoveViewToCursor() override;
    void Paint() override { OnChange.Emit(); }

    /// Anything that the control shows has changed.
    TSignal<> OnChange;
    /// The control is to scroll sideways until this offset is visible.
    TSignal<std::size_t> OnReveal;

private:
    TOTAEditPos ToEditPos(std::size_t AOffset) const;
    std::size_t ToOffset(TOTAEditPos APosition) const;
    void Follow(const TTextChange& AChange);

    TSourceEditor* FEditor;
    TTextBuffer FNoText;
    TTextBuffer* FBuffer;
    std::size_t FCursor = 0;
    std::size_t FAnchor = 0;
    int FTopRow = 1;
    int FRowCount = 30;
    std::optional<int> FCenteredLine; ///< Kept in the middle until the control has its final size.
    THook FBufferChanged;
};

} // namespace Kelm::Workbench
