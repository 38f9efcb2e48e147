#include "tests/support/ShownText.h"

namespace Kelm::Testing {

std::string ShownText(std::string_view AKey, std::string_view AEnglish)
{
    return Loc::TextIn(RunInGerman(), AKey, AEnglish);
}

} // namespace Kelm::Testing
