/*
 * Moves whole files between disk and memory. The readers load all bytes first and then settle the
 * encoding; the writers share ReplaceFile, where a callback fills a replacement that is flushed
 * and only then committed over the target. Errors of flush and commit are thrown again with the
 * path in the message and the same error code.
 */
#include "sbom/engine/document/Tools.global.Files.h"

#include "platform/os/FileWrite.h"
#include "platform/os/OsError.h"
#include "platform/runtime/Encoding.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <fmt/core.h>

#include <thread>

namespace Kelm::Sbom {

namespace {

constexpr int MaxReplaceAttempts = 5;
constexpr std::chrono::milliseconds RetryStep{50};

[[noreturn]] void RaiseWriteError(const Loc::TWording& AFailure, std::string_view APath, int ACode)
{
    throw EOSError(Format(RuntimePattern(AFailure.English), APath, SysErrorMessage(ACode), ACode), ACode);
}

void CommitWithRetries(TFileReplacement& AReplacement, std::string_view APath)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return AReplacement.Commit();
        } catch (const EOSError& error) {
            const int code = error.ErrorCode;
            // Only these two codes are taken to pass with time. A different one, or the fifth
            // failure, ends the attempts at once.
            if (attempt == MaxReplaceAttempts || (code != ErrorAccessDenied && code != ErrorSharingViolation))
                RaiseWriteError(LogLines::CannotReplaceFile, APath, code);
            LOG.Log(Format(LogLines::CannotReplaceYetWin32Error.English, APath, code, attempt, MaxReplaceAttempts));
        }
        // The waits are 50, 100, 150 and 200 ms, 500 ms in all; the fifth failure throws before it
        // gets here.
        std::this_thread::sleep_for(RetryStep * attempt);
    }
}

void ReplaceFile(std::string_view APath, const std::function<void(TFileReplacement&)>& AWrite)
{
    TFileReplacement replacement(APath);
    // An error raised while writing passes on unchanged, and the commit is not reached.
    AWrite(replacement);
    try {
        replacement.Flush();
    } catch (const EOSError& error) {
        RaiseWriteError(LogLines::CannotFlushFile, APath, error.ErrorCode);
    }
    CommitWithRetries(replacement, APath);
}

} // namespace

std::string ReadTextFile(std::string_view APath)
{
    const auto bytes = ReadFileBytes(APath);
    if (DetectTextForm(bytes).Encoding == encAnsi)
        LOG.Log(Format(LogLines::NotValidUTF8Read.English, APath), llWarning);
    return DecodeAnyText(bytes);
}

TStringArray ReadTextLines(std::string_view APath)
{
    return SplitLines(ReadTextFile(APath));
}

std::string ReadUtf8File(std::string_view APath)
{
    auto bytes = ReadFileBytes(APath);
    // This asks whether there is an offset, not whether it is above 0, so a bad first byte is
    // reported too.
    if (const auto offset = FindInvalidUtf8(bytes))
        throw EEncodingError(Format(LogLines::NotValidUtf8.English, APath, *offset));
    // The difference in size is 3 with a byte-order mark and 0 without one.
    bytes.erase(0, bytes.size() - WithoutUtf8Bom(bytes).size());
    return bytes;
}

std::string DecodeBytesText(std::string_view ABytes)
{
    return Decode(ABytes, IsValidUtf8(ABytes) ? encUtf8 : encAnsi);
}

std::optional<TJson> LoadJsonObject(std::string_view APath)
{
    try {
        if (auto value = TJson::Parse(ReadUtf8File(APath)); value.IsObject())
            return value;
        return std::nullopt;
    } catch (const EJSONParseException& error) {
        // Only syntax errors need the path added; the encoding error of ReadUtf8File names the
        // file already.
        throw EJSONException(Format(LogLines::NotValidJson.English, APath, error.what()));
    }
}

std::string FormatJson(const TJson& AValue, int AIndent)
{
    return AValue.Format(AIndent);
}

void WriteFileAtomic(std::string_view APath, std::string_view AText)
{
    ReplaceFile(APath, [&](TFileReplacement& AReplacement) { AReplacement.Write(AText); });
}

void WriteJsonFileAtomic(std::string_view APath, const TJson& AValue)
{
    ReplaceFile(APath, [&](TFileReplacement& AReplacement) {
        AValue.FormatTo([&](std::string_view ABlock) { AReplacement.Write(ABlock); });
    });
}

} // namespace Kelm::Sbom
