// The workbench's own texts, each written with its translation where it is used. Main thread only.
#pragma once

#include <string>

namespace Kelm::Workbench {

enum class TLanguage { lgEnglish, lgGerman };

/// Set once at start, before any text is built.
void SetLanguage(TLanguage ALanguage);
TLanguage Language();

/// The text in the language of this run.
std::string Tr(const char* AEnglish, const char* AGerman);

} // namespace Kelm::Workbench
