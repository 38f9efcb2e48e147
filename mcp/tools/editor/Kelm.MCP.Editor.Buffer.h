// Reading and changing a source editor's buffer, as the exact bytes that the IDE holds. Main thread only.
#pragma once

#include "platform/ide/Editor.h"

#include <string>

namespace Kelm::Mcp {

/// `bomPresent` is the UTF-8 mark; `bomOtherMark` that of UTF-16.
enum TBomState { bomPresent, bomAbsent, bomUnknown, bomOtherMark };

/// The whole buffer, with its byte-order mark; empty without an editor.
std::string ReadEditorUtf8(const TRef<IOTASourceEditor>& AEditor);
/// Returns how many LF and CR became CR LF. Converting any clears the buffer's undo history. Throws, with the buffer
/// as it was, when the IDE does not take the converted text.
size_t ConvertBufferToCrlf(const TRef<IOTASourceEditor>& AEditor);

/// Which byte-order mark the editor's file on disk begins with.
TBomState DiskFileBomState(const TRef<IOTASourceEditor>& AEditor);
/// Empty unless the new text needs UTF-8 and the file does not say that it is.
std::string EncodingWarningText(TBomState AState, std::string_view ANewText);

} // namespace Kelm::Mcp
