// What the bytes of a text file say about its encoding and line breaks. Any thread.
#pragma once

#include "platform/runtime/Encoding.h"

namespace Kelm::Mcp {

struct TInvalidUtf8Stats
{
    /// Each byte of a broken sequence counts.
    size_t Count = 0;
    /// Of the first one, counted from 1. The column counts bytes.
    size_t Line = 0;
    size_t Column = 0;
    unsigned char FirstByte = 0;
};

struct TLineBreakCounts
{
    size_t Pairs = 0;
    size_t LoneLf = 0;
    size_t LoneCr = 0;

    size_t Total() const { return Pairs + LoneLf + LoneCr; }
    /// "CRLF", "LF", "CR", "mixed" or "none".
    std::string Name() const;
};

struct TTextFileAnalysis
{
    /// The encoding that the byte-order mark names, if there is one.
    std::optional<TEncoding> Bom;
    /// As every reader of the file takes it.
    TEncoding Encoding = encUtf8;
    /// What is ill-formed reads as U+FFFD.
    std::string Text;
    size_t Size = 0;
    TLineBreakCounts Breaks;
    TInvalidUtf8Stats InvalidUtf8;
    bool IsWellFormed = true;

    /// "UTF-8", "UTF-16LE" or "UTF-16BE".
    std::string UnicodeName() const;
    std::string BomText() const;
    std::string EncodingText() const;
    size_t LineCount() const { return Breaks.Total() + (Size > 0 ? 1 : 0); }
};

/// Reads the whole file. Throws `EOSError`.
TTextFileAnalysis AnalyzeTextFile(const std::string& APath);
TInvalidUtf8Stats CountInvalidUtf8(std::string_view ABytes);

/// Why writing the text back would damage the file; empty if it would not.
std::string RewriteRefusal(const std::string& APath, const TTextFileAnalysis& AFile);

} // namespace Kelm::Mcp
