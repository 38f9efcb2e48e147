#include "platform/os/OsError.h"

#include "platform/os/OsErrorTexts.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <system_error>

namespace Kelm {
namespace {

struct TCounterpart
{
    int ErrorNumber;
    int Code;
};

/// Where several values share a code, the first one supplies its text.
constexpr TCounterpart Counterparts[] = {
    {0, 0},
    {ENOENT, ErrorFileNotFound},
    {ENOTDIR, ErrorPathNotFound},
    {EMFILE, 4},
    {EACCES, ErrorAccessDenied},
    {EPERM, ErrorAccessDenied},
    {EISDIR, ErrorAccessDenied},
    {EBADF, 6},
    {ENOMEM, 8},
    {EXDEV, 17},
    {EROFS, 19},
    {EBUSY, ErrorSharingViolation},
    {ETXTBSY, ErrorSharingViolation},
    {EEXIST, ErrorFileExists},
    {EINVAL, 87},
    {EPIPE, 109},
    {ENOSPC, ErrorDiskFull},
    {EDQUOT, ErrorDiskFull},
    {ENOTEMPTY, 145},
    {ENOEXEC, ErrorBadImageFormat},
    {ENAMETOOLONG, 206},
    {EIO, 1117},
};

constexpr int ApplicationBit = 1 << 29;

} // namespace

int Win32ErrorOf(int AErrorNumber)
{
    const auto* found = std::ranges::find(Counterparts, AErrorNumber, &TCounterpart::ErrorNumber);
    return found != std::end(Counterparts) ? found->Code : ApplicationBit | AErrorNumber;
}

namespace {

/// The codes that no errno value stands for, which the layer still reports.
struct TCodeText
{
    int Code;
    std::string_view English;
    std::string_view German;
};

constexpr TCodeText CodeTexts[] = {
    {ErrorModuleNotFound, "The module could not be found", "Das angegebene Modul wurde nicht gefunden"},
    {ErrorInvalidData, "The data is invalid", "Die Daten sind ungültig"},
    {ErrorNotFound, "Element not found", "Element nicht gefunden"},
    {ErrorNoSuchLogonSession, "A specified logon session does not exist. It may already have been terminated",
     "Eine angegebene Anmeldesitzung ist nicht vorhanden. Sie wurde eventuell bereits beendet"},
};

std::string ReasonIn(bool AGerman, int AErrorNumber)
{
    return AGerman ? GermanReason(AErrorNumber) : std::generic_category().message(AErrorNumber);
}

std::string SysErrorMessageIn(bool AGerman, int AErrorCode)
{
    if (const auto* text = std::ranges::find(CodeTexts, AErrorCode, &TCodeText::Code); text != std::end(CodeTexts))
        return std::string(AGerman ? text->German : text->English);
    if (AErrorCode & ApplicationBit)
        return ReasonIn(AGerman, AErrorCode & ~ApplicationBit);
    const auto* found = std::ranges::find(Counterparts, AErrorCode, &TCounterpart::Code);
    if (found == std::end(Counterparts))
        return (AGerman ? "Systemfehler " : "System error ") + std::to_string(AErrorCode);
    return ReasonIn(AGerman, found->ErrorNumber);
}

} // namespace

std::string SysErrorMessage(int AErrorCode)
{
    return SysErrorMessageIn(false, AErrorCode);
}

std::string GermanSysErrorMessage(int AErrorCode)
{
    return SysErrorMessageIn(true, AErrorCode);
}

std::optional<std::string> GermanCodeText(std::string_view AEnglish)
{
    if (const auto* text = std::ranges::find(CodeTexts, AEnglish, &TCodeText::English); text != std::end(CodeTexts))
        return std::string(text->German);
    return std::nullopt;
}

} // namespace Kelm
