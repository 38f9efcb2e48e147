/*
 * Chooses between English and German by one variable for the whole run, which is English until
 * SetLanguage is called.
 */
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

namespace {

TLanguage CurrentLanguage = TLanguage::lgEnglish;

} // namespace

void SetLanguage(TLanguage ALanguage)
{
    CurrentLanguage = ALanguage;
}

TLanguage Language()
{
    return CurrentLanguage;
}

std::string Tr(const char* AEnglish, const char* AGerman)
{
    return CurrentLanguage == TLanguage::lgGerman ? AGerman : AEnglish;
}

std::string ShownMessage(const std::exception& AError)
{
    // Only the workbench's Exception carries a German form; other errors show their what().
    const auto* error = dynamic_cast<const Exception*>(&AError);
    return error ? ShownText(error->Message(), error->GermanMessage) : AError.what();
}

std::string ShownText(const std::string& AEnglish, const std::string& AGerman)
{
    // Unlike Tr, falls back to English when the German text is empty.
    return CurrentLanguage == TLanguage::lgGerman && !AGerman.empty() ? AGerman : AEnglish;
}

} // namespace Kelm::Workbench
