// What the editor shows about a single line.
#pragma once

#include "platform/runtime/Interface.h"

#include <bitset>
#include <optional>
#include <string>

namespace Kelm {

struct IOTAEditView;

enum TCodeEditorLineFlag {
    lfHighlighted,
    lfError,
    lfExecutionPoint,
    lfBreakpoint,
    lfInvalidBreakpoint,
    lfDisabledBreakpoint,
    lfCompiled
};

/// Indexed by flag: `flags[lfBreakpoint]`.
using TCodeEditorLineFlags = std::bitset<lfCompiled + 1>;

struct TCodeEditorLineState
{
    int LogicalLine = 0;
    std::string Text; ///< Valid UTF-8, without the line break.
    bool IsElided = false;
    TCodeEditorLineFlags Flags;
};

struct INTACodeEditorState : virtual IInterface
{
    /// Nothing for a line that the buffer does not have.
    virtual std::optional<TCodeEditorLineState> GetLineState(int ALine) const = 0;
};

struct INTACodeEditorServices : virtual IInterface
{
    static constexpr TGuid Iid{"{B41F6E0A-7C58-4D93-A2E6-91D3085C4B7E}"};

    /// Empty for a view that has been closed.
    virtual TRef<INTACodeEditorState> GetEditorState(IOTAEditView& AView) const = 0;
};

} // namespace Kelm
