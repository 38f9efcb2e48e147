// The root object that the first line of a form file (.dfm, .fmx) names: `object Form1: TForm1`, or `inherited` or
// `inline` in place of `object`. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kelm::Pascal {

struct TFormFileRoot
{
    /// `object`, `inherited` or `inline`, in lower case.
    std::string Kind;
    std::string Name;
    std::string ClassName;
};

/// From the form file's text (UTF-8, a byte-order mark allowed); nothing when its first line names no root. A name
/// may be any word, a directive such as `override` too.
std::optional<TFormFileRoot> ParseDfmHeader(std::string_view AText);

} // namespace Kelm::Pascal
