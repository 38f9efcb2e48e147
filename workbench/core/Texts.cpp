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

} // namespace Kelm::Workbench
