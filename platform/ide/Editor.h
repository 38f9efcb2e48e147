// The files of a module, and reading and writing source text. A buffer holds the file's exact bytes, byte-order mark
// included. Positions are 0-based byte offsets into it.
#pragma once

#include "platform/runtime/Interface.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Kelm {

struct IOTAEditView;
struct IOTAModule;

struct IOTAEditor : virtual IInterface
{
    virtual std::string GetFileName() const = 0;
    virtual bool GetModified() const = 0;
    virtual void MarkModified() = 0;
    /// Empty once the module has been closed.
    virtual TRef<IOTAModule> GetModule() const = 0;
    virtual void Show() = 0;
};

struct IOTAEditReader : virtual IInterface
{
    /// Up to ACount bytes; none at or beyond the end.
    virtual std::string GetText(std::size_t APosition, std::size_t ACount) const = 0;
};

/// Walks once through the buffer as it was when the writer was made: positions never count the writer's own edits,
/// must not go back, and are cut to the buffer's end. Releasing the writer applies everything as one undo step.
struct IOTAEditWriter : virtual IInterface
{
    virtual void CopyTo(std::size_t APosition) = 0;
    virtual void DeleteTo(std::size_t APosition) = 0;
    virtual void Insert(std::string_view AText) = 0;
};

struct IOTASourceEditor : virtual IOTAEditor
{
    static constexpr TGuid Iid{"{4D460588-10A6-4CAD-87E7-5654266073F9}"};

    virtual TRef<IOTAEditReader> CreateReader() = 0;
    virtual TRef<IOTAEditWriter> CreateUndoableWriter() = 0;
    /// A final line break starts no further line.
    virtual int GetLinesInBuffer() const = 0;
    /// One once the editor has been shown, until its tab is closed.
    virtual int GetEditViewCount() const = 0;
    /// Empty for an index out of range.
    virtual TRef<IOTAEditView> GetEditView(int AIndex) const = 0;
};

/// Offered by source editors.
struct IOTAEditorContent : virtual IInterface
{
    virtual std::string GetContent() const = 0;
    /// Replaces the whole buffer, clears its undo history and marks it modified.
    virtual void SetContent(std::string ABytes) = 0;
};

} // namespace Kelm
