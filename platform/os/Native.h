// What the units of this layer share when they talk to the system. Not for use outside it.
#pragma once

#include "platform/os/OsError.h"
#include "platform/os/OsErrorTexts.h"
#include "platform/os/WriteSeam.h"

#include <cerrno>
#include <string>
#include <string_view>

namespace Kelm::Native {

/// The path to hand to the system. One with a drive letter, a network share or a zero byte becomes empty, which names
/// nothing; taken literally it would name some other file.
std::string SystemPath(std::string_view APath);

/// Asks the write seam; false, with errno set, when the step shall fail.
bool MayWrite(TWriteStep AStep, const std::string& APath);

/// False, with errno set, when not all bytes could be written.
bool WriteAll(int ADescriptor, std::string_view ABytes);

/// Repeats a system call that a signal interrupted.
template <typename TCall>
auto Uninterrupted(TCall ACall)
{
    auto result = ACall();
    while (result < 0 && errno == EINTR)
        result = ACall();
    return result;
}

/// `Cannot <AAction> "<APath>". <reason>`
std::string FailureText(std::string_view AAction, std::string_view APath, int AErrorNumber);

template <typename TError>
[[noreturn]] void Fail(std::string_view AAction, std::string_view APath, int AErrorNumber = errno)
{
    throw TError(FailureText(AAction, APath, AErrorNumber), Win32ErrorOf(AErrorNumber),
                 GermanFailureText(AAction, APath, AErrorNumber));
}

} // namespace Kelm::Native
