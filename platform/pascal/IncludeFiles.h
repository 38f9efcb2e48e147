// The files that a source includes with `{$I name}`, found as the compiler finds them, and the text of a source with
// them read in at their places, which is what the compiler reads. Any thread.
#pragma once

#include "platform/runtime/Text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Pascal {

/// The name that `{$I name}` or `{$INCLUDE name}` includes; nothing for another directive, for a switch such as
/// `{$I+}` and for `{$I %DATE%}`, which the compiler fills in.
std::optional<std::string> IncludedName(std::string_view ADirective);

/// The included file, beside the including file first, then in the folders; a name without extension also as .inc,
/// .pp and .pas.
std::optional<std::string> LocateInclude(const std::string& AName, const std::string& AIncluding,
                                         const TStringArray& AFolders);

/// A source's text with each file that it includes in place of the directive, however the conditions read; a file is
/// read once along one chain of includes, so that one that includes itself ends.
class TIncludedText
{
public:
    TIncludedText(const std::string& AFileName, std::string_view AText, const TStringArray& AFolders);

    const std::string& Text() const { return FText; }
    /// The offset in Text() of an offset into the source's own text.
    std::size_t OffsetOf(std::size_t AOwnOffset) const;
    /// The file that an offset of Text() comes from, and the offset into that file's text.
    std::pair<std::string, std::size_t> Origin(std::size_t AOffset) const;

private:
    struct TPiece
    {
        std::size_t Begin = 0; ///< In FText.
        std::size_t Length = 0;
        std::string FileName;
        std::size_t Offset = 0; ///< In that file's text.
    };

    void Read(const std::string& AFileName, std::string_view AText, std::vector<std::string>& AChain);
    void Add(const std::string& AFileName, std::string_view AText, std::size_t AFrom, std::size_t ATo);

    const TStringArray& FFolders;
    std::string FFileName;
    std::string FText;
    std::vector<TPiece> FPieces;
};

} // namespace Kelm::Pascal
