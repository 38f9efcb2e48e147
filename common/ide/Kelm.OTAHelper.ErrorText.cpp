#include "common/ide/Kelm.OTAHelper.ErrorText.h"

#include "platform/os/OsError.h"

namespace Kelm::Loc {

TBilingual ErrorText(const std::exception& AError)
{
    const auto* error = dynamic_cast<const Exception*>(&AError);
    if (IsGerman() && error && !error->GermanMessage.empty())
        return {error->GermanMessage, AError.what()};
    return ErrorText(AError.what());
}

TBilingual DescribeError(const std::exception& AError)
{
    return ExceptionClassName(AError) + ": " + ErrorText(AError);
}

TBilingual ErrorText(std::string_view AEnglish)
{
    return ReadBack({}, AEnglish);
}

TBilingual SysErrorText(int AErrorCode)
{
    return {IsGerman() ? GermanSysErrorMessage(AErrorCode) : SysErrorMessage(AErrorCode), SysErrorMessage(AErrorCode)};
}

} // namespace Kelm::Loc
