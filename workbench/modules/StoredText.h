// How an editor's text is stored in its file. Editors hold UTF-8, as the IDE's buffers do; a file in the ANSI code page
// or in UTF-16 is converted when it is read and again when it is written, so that edits stay in the file's encoding.
// Any thread.
#pragma once

#include "platform/runtime/Encoding.h"

#include <string>
#include <string_view>

namespace Kelm::Workbench {

struct TStoredForm
{
    TEncoding Encoding = encUtf8;
    /// Written before the text. A UTF-8 file's own mark is part of the text instead.
    std::string_view Mark;
    /// The file's bytes do not come back from its text, as with an unpaired surrogate or an odd last byte of UTF-16:
    /// writing the text would change lines that nobody edited.
    bool Lossy = false;
};

struct TStoredText
{
    std::string Text;
    TStoredForm Form;
};

/// As DetectTextForm reads the bytes.
TStoredText ReadStoredText(std::string_view ABytes);

/// The bytes of the text in its file's form. A character that the ANSI code page lacks turns the file into UTF-8 with
/// a byte-order mark, so that compilers read it as such; AForm says so afterwards. Throws for a lossy form, naming
/// APath.
std::string StoredBytes(std::string_view AText, TStoredForm& AForm, const std::string& APath);

} // namespace Kelm::Workbench
