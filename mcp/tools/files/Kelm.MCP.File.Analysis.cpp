#include "mcp/tools/files/Kelm.MCP.File.Analysis.h"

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
    counts.LoneLf = std::ranges::count(AText, '\n') - counts.Pairs;
    counts.LoneCr = std::ranges::count(AText, '\r') - counts.Pairs;
    return counts;
}

} // namespace

std::string TLineBreakCounts::Name() const
{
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
    const auto content = std::string_view(bytes).substr(form.MarkLength);
    file.Text = Decode(content, form.Encoding);
    file.Breaks = CountLineBreaks(file.Text);
    if (form.Encoding == encUtf8 || form.Encoding == encAnsi)
        file.InvalidUtf8 = CountInvalidUtf8(content);
    file.IsWellFormed = Encode(file.Text, form.Encoding) == content;
    return file;
}

std::string RewriteRefusal(const std::string& APath, const TTextFileAnalysis& AFile)
{
    const auto& invalid = AFile.InvalidUtf8;
    if (AFile.Encoding == encAnsi)
        return "Error: " + APath +
               " has no BOM and is not valid UTF-8 (probably cp1252/ISO-8859-1). The tools read such files as UTF-8 and "
               "cannot convert it - nothing was changed. Convert it in the IDE or an editor that knows the codepage.";
    // Without a mark the file is UTF-8 all the same: it holds well-formed sequences beside the stray bytes.
    if (invalid.Count > 0)
        return fmt::format(fmt::runtime(AFile.Bom ? "Error: {} has a UTF-8 BOM but contains {} byte sequence(s) that "
                                                    "are not valid UTF-8 (first: byte 0x{:02x} in line {}, byte column "
                                                    "{}). Rewriting would replace them - nothing was changed. Fix "
                                                    "those bytes first."
                                                  : "Error: {} has no BOM and is UTF-8, but contains {} byte "
                                                    "sequence(s) that are not valid UTF-8 (first: byte 0x{:02x} in "
                                                    "line {}, byte column {}). Rewriting would replace them - nothing "
                                                    "was changed. Fix those bytes first."),
                           APath, invalid.Count, invalid.FirstByte, invalid.Line, invalid.Column);
    if (!AFile.IsWellFormed)
        return fmt::format("Error: {} {} but is not valid {} (an unpaired surrogate or an odd number of "
                           "bytes). Rewriting would replace those bytes - nothing was changed.",
                           APath,
                           (AFile.Bom ? "has a " + AFile.UnicodeName() + " BOM" : "reads as " + AFile.UnicodeName()),
                           AFile.UnicodeName());
    // Such bytes pass for UTF-8, but converting their "line breaks" would tear the code units apart.
    if (!AFile.Bom && AFile.Text.find('\0') != std::string::npos)
        return fmt::format("Error: {} has no BOM and contains NUL bytes (probably UTF-16 without BOM, or no text at "
                           "all). Rewriting would damage it - nothing was changed.",
                           APath);
    return "";
}

} // namespace Kelm::Mcp
