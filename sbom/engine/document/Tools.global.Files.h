// How the SBOM code reads and writes its text and JSON files. File errors pass to the caller as EOSError. The routines
// keep no state, but they log.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

namespace Kelm::Sbom {

// By its byte-order mark, else as UTF-8, else (with a warning) in the ANSI code page.
std::string ReadTextFile(std::string_view APath);
TStringArray ReadTextLines(std::string_view APath);
// Skips a byte-order mark; raises EEncodingError for anything that is not UTF-8.
std::string ReadUtf8File(std::string_view APath);
// What a child process printed: UTF-8, else the ANSI code page.
std::string DecodeBytesText(std::string_view ABytes);

// Nothing for valid JSON that is no object. Raises EEncodingError, and EJSONException for bad syntax or a document
// nested deeper than TJson::MaxDepth.
std::optional<TJson> LoadJsonObject(std::string_view APath);
// The form of every file the engine writes: equal documents give equal bytes.
std::string FormatJson(const TJson& AValue, int AIndent = 2);

// Readers see the old or the new content, never a mixture. A target that is busy is tried five times within half a
// second. The folder must exist.
void WriteFileAtomic(std::string_view APath, std::string_view AText);
// The same for the text of FormatJson, which is written as it is formed and never held whole.
void WriteJsonFileAtomic(std::string_view APath, const TJson& AValue);

} // namespace Kelm::Sbom
