// What the user sees of a source editor: cursor, selection and visible lines. Columns count UTF-16 units, a tab as
// one. Positions beyond a line or the buffer are moved to its end.
#pragma once

#include "platform/ide/Editor.h"

#include <optional>
#include <vector>

namespace Kelm {

/// Both count from 1.
struct TOTAEditPos
{
    int Col = 1;
    int Line = 1;

    bool operator==(const TOTAEditPos&) const = default;
};

/// The index counts from 0, the line from 1.
struct TOTACharPos
{
    int CharIndex = 0;
    int Line = 1;
};

/// The selection; `End` is behind its last character.
struct TOTAEditBlock
{
    TOTAEditPos Start;
    TOTAEditPos End;
    std::string Text;
};

struct IOTAEditView : virtual IInterface
{
    /// Empty once the view has been closed.
    virtual TRef<IOTASourceEditor> GetBuffer() const = 0;

    virtual TOTAEditPos GetCursorPos() const = 0;
    /// Drops the selection and does not scroll.
    virtual void SetCursorPos(TOTAEditPos APosition) = 0;
    /// Nothing when no text is selected.
    virtual std::optional<TOTAEditBlock> GetBlock() const = 0;
    /// Selects the text between the positions and puts the cursor at the second.
    virtual void SetBlock(TOTAEditPos AStart, TOTAEditPos AEnd) = 0;
    virtual std::size_t CharPosToPos(TOTACharPos APosition) const = 0;

    virtual int GetTopRow() const = 0;
    virtual int GetBottomRow() const = 0;
    virtual void Center(int ALine, int ACol) = 0;
    virtual void MoveViewToCursor() = 0;
    virtual void Paint() = 0;
};

struct IOTAEditorServices : virtual IInterface
{
    static constexpr TGuid Iid{"{CAC82350-3885-4CAE-84AE-F1C3B38A6E91}"};

    /// The view of the tab in front; empty when that is no source editor.
    virtual TRef<IOTAEditView> GetTopView() const = 0;
    virtual std::vector<TRef<IOTASourceEditor>> GetEditBuffers() const = 0;
};

} // namespace Kelm
