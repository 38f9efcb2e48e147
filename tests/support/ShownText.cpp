/*
 * Looks up texts in the run's language; a level is the text under "Log.Level." and its name, in
 * brackets.
 */
#include "tests/support/ShownText.h"

namespace Kelm::Testing {

std::string ShownText(std::string_view AKey, std::string_view AEnglish)
{
    return Loc::TextIn(RunInGerman(), AKey, AEnglish);
}

std::string ShownLevel(std::string_view ALevel)
{
    return "[" + ShownText(std::string("Log.Level.").append(ALevel), ALevel) + "]";
}

} // namespace Kelm::Testing
