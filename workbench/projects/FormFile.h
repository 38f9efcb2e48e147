// The root of a form file (.dfm, .fmx) as its first line names it. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kelm::Workbench {

struct TFormRoot
{
    /// `object`, `inherited` or `inline`.
    std::string Kind;
    std::string Name;
    std::string ClassName;
};

/// From the form file's text (UTF-8, a byte-order mark allowed); nothing when its first line names no root.
std::optional<TFormRoot> ReadFormRoot(std::string_view AText);

} // namespace Kelm::Workbench
