// Breaks text into lines for a width that the caller measures. Any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Sbom {

using TMeasureText = std::function<double(std::string_view AText)>;

// Keeps the text's own line breaks and empty lines. A word that is too wide is cut after punctuation where possible,
// and never inside a character. Measuring must not make a longer text narrower.
std::vector<std::string> WrapTextToWidth(std::string_view AText, double AMaxWidth, const TMeasureText& AMeasure);

} // namespace Kelm::Sbom
