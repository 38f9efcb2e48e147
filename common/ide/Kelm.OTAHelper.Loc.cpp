#include "common/ide/Kelm.OTAHelper.Loc.h"

#include "platform/os/OsErrorTexts.h"
#include "platform/os/Resources.h"
#include "platform/runtime/Text.h"

#include <atomic>

namespace Kelm::Loc {
namespace {

std::atomic<bool> German = false;

std::string WithLineBreaks(std::string_view AText)
{
    return ReplaceAll(AText, "\\n", CrLf);
}

} // namespace

void SetGerman(bool AValue)
{
    German = AValue;
}

bool IsGerman()
{
    return German;
}

const TNumberFormat& Numbers()
{
    return German ? GermanNumbers : EnglishNumbers;
}

std::string ShortDate(const TDateTime& ADate)
{
    return FormatDateTime(German ? "dd.mm.yyyy" : "yyyy-mm-dd", ADate);
}

std::string English(std::string_view ADefault)
{
    return WithLineBreaks(ADefault);
}

std::string TextOf(std::span<const TWording> AWordings, std::string_view AText)
{
    for (const auto& wording : AWordings)
        if (auto values = ReadFormatted(wording.English, AText)) {
            // A value may be a line of its own that a wrapping line quotes, as a reason behind a prefix is.
            for (auto& value : *values)
                if (value.size() < AText.size())
                    value = TextOf(AWordings, value);
            const std::vector<TFormatArg> arguments(values->begin(), values->end());
            return FormatList(Text(wording.Key, wording.English), arguments, Numbers());
        }
    // Texts of the platform's errors come inside many of the wordings, and as they are.
    return German ? GermanOsText(AText) : std::string(AText);
}

TBilingual ReadBack(std::span<const TWording> AWordings, std::string_view AEnglish)
{
    return {TextOf(AWordings, AEnglish), std::string(AEnglish)};
}

std::string Text(std::string_view AKey, std::string_view ADefault)
{
    return TextIn(German, AKey, ADefault);
}

std::string TextIn(bool AGerman, std::string_view AKey, std::string_view ADefault)
{
    const auto translation = AGerman ? OwnResources().Find(std::string("DE.").append(AKey)) : std::nullopt;
    return WithLineBreaks(translation && !translation->empty() ? *translation : ADefault);
}

} // namespace Kelm::Loc
