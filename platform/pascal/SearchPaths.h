// Search paths as projects and the IDE's settings store them: folders between ";" that name macros as "$(Name)". The
// callers know which macros exist; this holds how a list is expanded and tidied. Any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Kelm::Pascal {

struct TMacroExpansion
{
    std::function<std::string(const std::string& AName)> ValueOf;
    /// Told of each reference that is dropped; may be empty.
    std::function<void(const std::string& AReference)> OnDropped;
    int Rounds = 50;
    /// A macro that names itself twice doubles the text in each round, so the rounds alone are no limit.
    size_t LongestText = 1 << 20;
};

/// The name in the first "$(...)" that has one.
std::optional<std::string> FirstMacroName(std::string_view AText);
/// Replaces the macro at all its places. False, with the text unchanged, when there is no value or the text would
/// become longer than ALongestText.
bool SubstituteMacro(std::string& AText, std::string_view AName, std::string_view AValue, size_t ALongestText);

/// Replaces the first macro left, at all its places, round after round, so that a value may name further macros.
/// One without a value, or whose value would make the text longer than allowed, is dropped everywhere.
std::string ExpandMacrosInRounds(std::string AText, const TMacroExpansion& AExpansion);

/// Without empty entries, and without ";" or blanks at either end.
std::string TidySearchPath(std::string_view AText);

} // namespace Kelm::Pascal
