// The workbench's own texts, each written with its translation where it is used. Main thread only.
#pragma once

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

#include <exception>
#include <string>

namespace Kelm::Workbench {

enum class TLanguage { lgEnglish, lgGerman };

/// Set once at start, before any text is built.
void SetLanguage(TLanguage ALanguage);
TLanguage Language();

/// The text in the language of this run.
std::string Tr(const char* AEnglish, const char* AGerman);

/// Fills the text in the language of this run, with numbers as that language writes them.
template <typename... TArguments>
std::string TrFormat(TPatternFor<TArguments...> AEnglish, TPatternFor<TArguments...> AGerman,
                     const TArguments&... AArguments)
{
    const bool german = Language() == TLanguage::lgGerman;
    return FormatIn(german ? GermanNumbers : EnglishNumbers, german ? AGerman : AEnglish, AArguments...);
}

/// An error to throw: what() is English, as the add-ons' logs and agents read it, and a window of a German run shows
/// the German form.
template <typename TError, typename... TArguments>
TError TrError(TPatternFor<TArguments...> AEnglish, TPatternFor<TArguments...> AGerman, const TArguments&... AArguments)
{
    return TError(FormatIn(EnglishNumbers, AEnglish, AArguments...), FormatIn(GermanNumbers, AGerman, AArguments...));
}

/// The error's message in the language of this run.
std::string ShownMessage(const std::exception& AError);
/// AGerman in a German run where there is one, else AEnglish: for a text that came in both languages.
std::string ShownText(const std::string& AEnglish, const std::string& AGerman);

} // namespace Kelm::Workbench
