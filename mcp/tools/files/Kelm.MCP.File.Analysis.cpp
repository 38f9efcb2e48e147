/*
 * Works out the encoding, line breaks and damage of a text file from its bytes, and says whether
 * its text may be written back. AnalyzeTextFile fills one record; EncodingText and RewriteRefusal
 * only interpret it, and both test for ANSI first. Line breaks are counted in the decoded text,
 * invalid UTF-8 in the raw bytes after the mark.
 */
#include "mcp/tools/files/Kelm.MCP.File.Analysis.h"

#include "mcp/tools/files/Kelm.MCP.File.Wordings.h"
#include "platform/os/Files.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

TLineBreakCounts CountLineBreaks(std::string_view AText)
{
    TLineBreakCounts counts;
    for (size_t offset = AText.find(CrLf); offset != AText.npos; offset = AText.find(CrLf, offset + 2))
        ++counts.Pairs;
    // Both totals include the characters of the pairs. For "a\r\nb\nc\r" there is one pair, two LF
    // and two CR in all, which leaves one lone LF and one lone CR.
    counts.LoneLf = std::ranges::count(AText, '\n') - counts.Pairs;
    counts.LoneCr = std::ranges::count(AText, '\r') - counts.Pairs;
    return counts;
}

} // namespace

std::string TLineBreakCounts::Name() const
{
    // Must come first: without any breaks, the zero count of pairs would equal the zero total and
    // give "CRLF".
    if (Total() == 0)
        return "none";
    for (auto [count, name] : {std::pair{Pairs, "CRLF"}, {LoneLf, "LF"}, {LoneCr, "CR"}})
        if (count == Total())
            return name;
    return "mixed";
}

std::string TTextFileAnalysis::UnicodeName() const
{
    return std::string(EncodingName(Encoding == encAnsi ? encUtf8 : Encoding));
}

std::string TTextFileAnalysis::BomText() const
{
    return Bom ? UnicodeName() : "none";
}

std::string TTextFileAnalysis::EncodingText() const
{
    if (Encoding == encAnsi)
        return "ANSI (no BOM, not valid UTF-8 - probably cp1252/ISO-8859-1)";
    if (!IsWellFormed && Encoding != encUtf8)
        return UnicodeName() + (Bom ? " (BOM" : " (no BOM") +
               ", but not valid: an unpaired surrogate or an odd number of bytes)";
    if (!Bom && Encoding != encUtf8)
        return UnicodeName() + " (no BOM)";
    if (InvalidUtf8.Count > 0)
        return Bom ? "UTF-8 (BOM, but contains bytes that are not valid UTF-8)"
                   : "UTF-8 (no BOM, but contains bytes that are not valid UTF-8)";
    // The malformed cases have returned by now, so a mark here stands before well-formed text.
    if (Bom)
        return BomText();
    return IsAscii(Text) ? "ASCII/ANSI" : "UTF-8 (no BOM)";
}

TInvalidUtf8Stats CountInvalidUtf8(std::string_view ABytes)
{
    const auto first = FindInvalidUtf8(ABytes);
    if (!first)
        return {};
    const auto before = ABytes.substr(0, *first);
    const size_t lastBreak = before.find_last_of(CrLf);
    TInvalidUtf8Stats stats{.Line = CountLineBreaks(before).Total() + 1,
                            .Column = lastBreak == before.npos ? *first + 1 : *first - lastBreak,
                            .FirstByte = static_cast<unsigned char>(ABytes[*first])};
    // Searching again one byte later counts a cut-off sequence byte by byte: E2 82 gives 2, since
    // 82 alone is invalid too.
    for (auto offset = first; offset; offset = FindInvalidUtf8(ABytes, *offset + 1))
        ++stats.Count;
    return stats;
}

TTextFileAnalysis AnalyzeTextFile(const std::string& APath)
{
    const auto bytes = ReadFileBytes(APath);
    const auto form = DetectTextForm(bytes);
    TTextFileAnalysis file{.Bom = form.MarkLength > 0 ? std::optional(form.Encoding) : std::nullopt,
                           .Encoding = form.Encoding,
                           .Size = bytes.size()};
    // The mark is cut off here, so it counts neither in the text nor in the columns, though Size
    // includes it.
    const auto content = std::string_view(bytes).substr(form.MarkLength);
    file.Text = Decode(content, form.Encoding);
    file.Breaks = CountLineBreaks(file.Text);
    if (form.Encoding == encUtf8 || form.Encoding == encAnsi)
        file.InvalidUtf8 = CountInvalidUtf8(content);
    // A replaced sequence encodes to other bytes than it was read from, so comparing the round
    // trip reveals damage such as an odd last byte in UTF-16.
    file.IsWellFormed = Encode(file.Text, form.Encoding) == content;
    return file;
}

std::string RewriteRefusal(const std::string& APath, const TTextFileAnalysis& AFile)
{
    const auto& invalid = AFile.InvalidUtf8;
    // An ANSI file has invalid UTF-8 counted as well, so the next test would otherwise claim it
    // with the wrong wording.
    if (AFile.Encoding == encAnsi)
        return Format(FileErrors::Ansi, APath);
    // Without a mark the file is UTF-8 all the same: it holds well-formed sequences beside the stray bytes.
    if (invalid.Count > 0) {
        const auto byte = fmt::format("{:02x}", invalid.FirstByte);
        const auto count = int64_t(invalid.Count), line = int64_t(invalid.Line), column = int64_t(invalid.Column);
        return AFile.Bom ? Format(FileErrors::InvalidWithBom, APath, count, byte, line, column)
                         : Format(FileErrors::InvalidWithoutBom, APath, count, byte, line, column);
    }
    if (!AFile.IsWellFormed)
        return AFile.Bom ? Format(FileErrors::BrokenWithBom, APath, AFile.UnicodeName(), AFile.UnicodeName())
                         : Format(FileErrors::BrokenWithoutBom, APath, AFile.UnicodeName(), AFile.UnicodeName());
    // Such bytes pass for UTF-8, but converting their "line breaks" would tear the code units apart.
    if (!AFile.Bom && AFile.Text.find('\0') != std::string::npos)
        return Format(FileErrors::NulBytes, APath);
    return "";
}

} // namespace Kelm::Mcp
