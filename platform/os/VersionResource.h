// The version facts of a file: the version resource of a Windows program or library, or what the build embedded in
// one of our modules. None of the file's code runs. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelm {

enum class TVersionResourceState {
    vrMissing,       ///< No such file, or it has no version resource.
    vrDamaged,       ///< It has one that cannot be read.
    vrNoTranslation, ///< Read, but it names no language, so there are no strings.
    vrComplete
};

struct TVersionResource
{
    using TNumbers = std::array<std::uint16_t, 4>;

    TVersionResourceState State = TVersionResourceState::vrMissing;
    std::optional<TNumbers> FileVersion; ///< Of the fixed part: major, minor, release, build.
    std::optional<TNumbers> ProductVersion;
    /// The string table of the first translation: "ProductName", "CompanyName", "FileDescription", "FileVersion",
    /// "LegalCopyright", "Comments", "WebURL" and whatever else it holds.
    std::vector<std::pair<std::string, std::string>> Strings;

    /// "1.2.3.4", or empty without a fixed part.
    std::string FileVersionText() const;
    /// Case-blind, untrimmed; empty when absent.
    std::string Value(std::string_view AName) const;
};

/// "1.2.3.4" as numbers; a missing or unreadable part is 0.
TVersionResource::TNumbers ParseVersionNumbers(std::string_view AText);

/// Never throws: every problem shows in State.
TVersionResource ReadVersionResource(std::string_view APath);

} // namespace Kelm
