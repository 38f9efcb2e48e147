/*
 * Builds the window text of an error beside its English, taking a German form that came with the
 * error before one looked up from the English.
 */
#include "common/ide/Kelm.OTAHelper.ErrorText.h"

#include "platform/os/OsError.h"

namespace Kelm::Loc {

TBilingual ErrorText(const std::exception& AError)
{
    const auto* error = dynamic_cast<const Exception*>(&AError);
    return ErrorText(AError.what(), error ? error->GermanMessage : std::string());
}

TBilingual DescribeError(const std::exception& AError)
{
    return ExceptionClassName(AError) + ": " + ErrorText(AError);
}

TBilingual ErrorText(std::string_view AEnglish)
{
    // With no wordings to try, ReadBack is left with the platform's own error texts.
    return ReadBack({}, AEnglish);
}

TBilingual ErrorText(std::string_view AEnglish, std::string_view AGerman)
{
    // An empty German form falls through to the lookup.
    if (IsGerman() && !AGerman.empty())
        return {std::string(AGerman), std::string(AEnglish)};
    return ErrorText(AEnglish);
}

TBilingual SysErrorText(int AErrorCode)
{
    return {IsGerman() ? GermanSysErrorMessage(AErrorCode) : SysErrorMessage(AErrorCode), SysErrorMessage(AErrorCode)};
}

} // namespace Kelm::Loc
