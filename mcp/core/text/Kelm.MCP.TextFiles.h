// Encodings, line breaks and the size limit of the text files that tools read and write on disk. Any thread.
#pragma once

#include "platform/runtime/Encoding.h"

#include <cstdint>

namespace Kelm::Mcp {

inline constexpr uint64_t WholeFileLimit = 16 * 1024 * 1024;

struct TFileEncodingChoice
{
    TEncoding Kind = encUtf8;
    bool Bom = false;

    bool operator==(const TFileEncodingChoice&) const = default;
};

/// Every line break becomes CR LF.
std::string NormalizeLineBreaks(std::string_view AText);
/// How many line breaks that changes.
size_t CountBareLineBreaks(std::string_view AText);

/// As the file's first bytes read (UTF-16 without a mark included); UTF-8 for an ANSI file or one that cannot be read.
TFileEncodingChoice DetectFileEncoding(const std::string& APath);
/// How to write the file, from a tool's "encoding" and "bom" arguments. Throws `EArgumentException` for other values.
TFileEncodingChoice ResolveFileEncoding(std::string_view AEncoding, std::string_view ABom, const std::string& APath,
                                        bool ACheckExisting);
std::string FileEncodingName(TFileEncodingChoice AChoice);

/// Replaces the file in one step. Line breaks are written as they are.
void WriteTextFileEncoded(const std::string& APath, std::string_view AText, TFileEncodingChoice AChoice);

/// Why a tool cannot read the path as a file: "File not found", "Not a file but a folder" or "Not a regular file (a
/// pipe, a device or a socket)"; empty for a regular file or a link to one.
std::string NoFileReason(std::string_view APath);
/// "Error: " + that reason + ": " + the path; empty for a file.
std::string NoFileError(const std::string& APath);

std::string FormatMiB(uint64_t ABytes);
/// Empty unless the file is too large to be read whole.
std::string WholeFileLimitError(const std::string& APath);

} // namespace Kelm::Mcp
