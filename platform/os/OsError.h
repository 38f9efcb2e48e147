// The errors of this layer. They carry Windows error numbers, which the suite's messages print and compare.
#pragma once

#include "platform/runtime/Exceptions.h"

#include <string>
#include <utility>

namespace Kelm {

inline constexpr int ErrorFileNotFound = 2;
inline constexpr int ErrorPathNotFound = 3;
inline constexpr int ErrorTooManyOpenFiles = 4;
inline constexpr int ErrorAccessDenied = 5;
inline constexpr int ErrorInvalidData = 13;
inline constexpr int ErrorSharingViolation = 32;
inline constexpr int ErrorFileExists = 80;
inline constexpr int ErrorDiskFull = 112;
inline constexpr int ErrorModuleNotFound = 126;
inline constexpr int ErrorBadImageFormat = 193;
inline constexpr int ErrorNotFound = 1168;
inline constexpr int ErrorNoSuchLogonSession = 1312;

/// The Windows number for an errno value. One without counterpart gets the bit that Windows leaves to applications.
int Win32ErrorOf(int AErrorNumber);
/// The text for a Windows error number, without a final point.
std::string SysErrorMessage(int AErrorCode);
/// The same in German, for a German window.
std::string GermanSysErrorMessage(int AErrorCode);

/// An error's message in English and in German.
struct TOsText
{
    std::string English;
    std::string German;
};

struct EOSError : Exception
{
    explicit EOSError(const std::string& AMessage, int AErrorCode = 0, std::string AGermanMessage = {})
        : Exception(AMessage, std::move(AGermanMessage)), ErrorCode(AErrorCode)
    {}
    EOSError(const TOsText& AText, int AErrorCode) : Exception(AText.English, AText.German), ErrorCode(AErrorCode) {}

    int ErrorCode;
};

struct EInOutError : EOSError
{
    using EOSError::EOSError;
};

struct EFOpenError : EInOutError
{
    using EInOutError::EInOutError;
};

struct EFCreateError : EInOutError
{
    using EInOutError::EInOutError;
};

struct EReadError : EInOutError
{
    using EInOutError::EInOutError;
};

struct EWriteError : EInOutError
{
    using EInOutError::EInOutError;
};

/// A program or library file that is not what its headers claim.
struct EInvalidImage : EOSError
{
    explicit EInvalidImage(const TOsText& AText) : EOSError(AText, ErrorBadImageFormat) {}
};

} // namespace Kelm
