/*
 * Looks up the windows' texts in the module's resources and turns finished English messages back
 * into wordings that can be shown in German. Text goes from key to text. TextOf goes the other
 * way: it matches a message against the English patterns, recovers the values, and formats them
 * into the looked-up text. Patterns may hold counted forms, which WithCountedForms settles before
 * the values are put in. One flag, set by SetGerman, steers texts, numbers and dates alike.
 */
#include "common/ide/Kelm.OTAHelper.Loc.h"

#include "platform/os/OsErrorTexts.h"
#include "platform/os/Resources.h"
#include "platform/runtime/Text.h"

#include <atomic>

namespace Kelm::Loc {
namespace {

// Atomic, since texts may be looked up on other threads than the one that sets it.
std::atomic<bool> German = false;

std::string WithLineBreaks(std::string_view AText)
{
    // The texts hold a line break as a backslash and an n, two characters.
    return ReplaceAll(AText, "\\n", CrLf);
}

bool IsOne(const TFormatArg& AArgument)
{
    return std::visit(
        [](auto AValue) {
            // Values recovered from a message are text, so "1" has to count as one just as the
            // number does.
            if constexpr (std::is_same_v<decltype(AValue), std::string_view>)
                return Trim(AValue) == "1";
            else
                return AValue == 1;
        },
        AArgument.Value);
}

/// The choice "{N:one|other}" at the start of AText, and the length of its text.
struct TChoice
{
    size_t Index;
    std::string_view One, Other;
    size_t Length;
};

std::optional<TChoice> ReadChoice(std::string_view AText)
{
    // Starts behind the brace. "{0:file|files}" has its colon at 2, bar at 7 and end at 13, which
    // gives "file", "files" and a length of 14.
    size_t digits = 1;
    while (digits < AText.size() && IsAsciiDigit(AText[digits]))
        ++digits;
    const size_t bar = AText.find('|', digits);
    const size_t end = AText.find('}', digits);
    // A missing bar is npos and so lies beyond any end; a bar behind the closing brace belongs to
    // later text. Either way this is not a choice.
    if (digits == 1 || digits >= AText.size() || AText[digits] != ':' || bar > end || end == AText.npos)
        return std::nullopt;
    size_t index = 0;
    for (const char digit : AText.substr(1, digits - 1))
        index = index * 10 + size_t(digit - '0');
    return TChoice{index, AText.substr(digits + 1, bar - digits - 1), AText.substr(bar + 1, end - bar - 1), end + 1};
}

} // namespace

std::string WithCountedForms(std::string_view APattern, std::span<const TFormatArg> AArguments)
{
    std::string result;
    for (size_t brace; (brace = APattern.find('{')) != APattern.npos;) {
        result += APattern.substr(0, brace);
        APattern.remove_prefix(brace);
        const auto choice = ReadChoice(APattern);
        // An ordinary placeholder such as "{0}" is copied brace first, and the search goes on
        // right behind it.
        if (!choice) {
            result += '{';
            APattern.remove_prefix(1);
            continue;
        }
        // An index without an argument takes the other form.
        const bool one = choice->Index < AArguments.size() && IsOne(AArguments[choice->Index]);
        result += one ? choice->One : choice->Other;
        APattern.remove_prefix(choice->Length);
    }
    return result.append(APattern);
}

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
    // The first wording that fits wins, so the order of AWordings matters. Values are read back in
    // the same way, but only those shorter than the whole text, so the recursion comes to an end.
    for (const auto& wording : AWordings)
        if (auto values = ReadFormatted(wording.English, AText)) {
            // A value may be a line of its own that a wrapping line quotes, as a reason behind a prefix is.
            for (auto& value : *values)
                if (value.size() < AText.size())
                    value = TextOf(AWordings, value);
            // The arguments may refer to the strings in values, which therefore have to outlive
            // the formatting.
            const std::vector<TFormatArg> arguments(values->begin(), values->end());
            return FormatList(WithCountedForms(Text(wording.Key, wording.English), arguments), arguments, Numbers());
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
    // English needs no lookup, as the default is the English text. A translation whose
    // placeholders differ from the default's is passed over, because the caller's arguments would
    // not fit it.
    const auto translation = AGerman ? OwnResources().Find(std::string("DE.").append(AKey)) : std::nullopt;
    // An empty default asks for the German text as it is.
    const bool fits =
        translation && !translation->empty() && (ADefault.empty() || SamePlaceholders(*translation, ADefault));
    return WithLineBreaks(fits ? *translation : ADefault);
}

} // namespace Kelm::Loc
