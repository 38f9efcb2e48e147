#include "common/ide/Kelm.OTAHelper.ErrorText.h"

#include "platform/os/OsError.h"

namespace Kelm::Loc {

TBilingual ErrorText(const std::exception& AError)
{
    const auto* osError = dynamic_cast<const EOSError*>(&AError);
    if (IsGerman() && osError && !osError->GermanMessage.empty())
        return {osError->GermanMessage, AError.what()};
    return ErrorText(AError.what());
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
