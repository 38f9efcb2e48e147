/*
 * Reads a span of numbered lines from a text file in blocks, keeping the text of the wanted lines
 * only. ReadLineRange takes the first block, lets it or a whole extra pass settle the encoding,
 * and feeds that block and then the rest to a TLineCollector. The collector carries an open line
 * and a pending CR from one Feed to the next, so blocks have to arrive in file order and Finish
 * has to come last.
 */
#include "mcp/tools/files/Kelm.MCP.File.LineRange.h"

#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "mcp/tools/files/Kelm.MCP.File.Wordings.h"
#include "platform/os/FileReader.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

/// Even, so that no block ends inside a UTF-16 unit.
constexpr size_t BlockSize = 64 * 1024;
// UTF-8 spends up to three bytes on one UTF-16 unit, so bytes divided by three do not exceed the
// units they decode to, and a line that would fit is not refused early.
constexpr size_t MostBytesPerUnit = 3;

/// Splits the stored bytes and decodes whole lines only, since a block may end inside a character.
class TLineCollector
{
public:
    TLineCollector(TEncoding AEncoding, int64_t AFirst, int64_t ALast)
        : FEncoding(AEncoding), FUnitSize(AEncoding == encUtf16LE || AEncoding == encUtf16BE ? 2 : 1), FFirst(AFirst),
          FLast(ALast > 0 ? ALast : INT64_MAX)
    {}

    void Feed(std::string_view ABlock)
    {
        size_t lineStart = 0;
        for (size_t offset = 0; offset + FUnitSize <= ABlock.size(); offset += FUnitSize) {
            const char16_t unit = UnitAt(ABlock, offset);
            // A member remembers the CR, so a CR LF pair split between two blocks still ends one
            // line.
            const bool followsCr = std::exchange(FAfterCr, unit == '\r');
            if (unit != '\r' && unit != '\n')
                continue;
            if (unit == '\r' || !followsCr) {
                Continue(ABlock.substr(lineStart, offset - lineStart));
                EndLine();
            }
            lineStart = offset + FUnitSize;
        }
        Continue(ABlock.substr(lineStart));
    }

    TLineRange Finish() &&
    {
        // Text after the last break is a line of its own, but a final break opens none: "a LF b
        // LF" has two lines.
        if (FLineIsOpen)
            EndLine();
        return std::move(FRange);
    }

private:
    char16_t UnitAt(std::string_view ABlock, size_t AOffset) const
    {
        const auto byte = [&](size_t AIndex) { return static_cast<unsigned char>(ABlock[AOffset + AIndex]); };
        if (FUnitSize == 1)
            return byte(0);
        return FEncoding == encUtf16LE ? byte(0) | byte(1) << 8 : byte(0) << 8 | byte(1);
    }

    int64_t LineNumber() const { return FRange.TotalLines + 1; }
    bool IsWanted() const { return LineNumber() >= FFirst && LineNumber() <= FLast; }

    void Continue(std::string_view ABytes)
    {
        FLineIsOpen = FLineIsOpen || !ABytes.empty();
        // Stops a huge line while it grows, before its break is reached; EndLine checks the
        // decoded sum of the wanted lines.
        if (IsWanted())
            CheckLimit(FLine.append(ABytes).size() / MostBytesPerUnit);
    }

    void EndLine()
    {
        if (IsWanted()) {
            const auto text = Decode(FLine, FEncoding);
            FUnits += Utf16Length(text);
            CheckLimit(FUnits);
            fmt::format_to(std::back_inserter(FRange.Listing), "{}{:5}\t{}", FRange.Listing.empty() ? "" : CrLf,
                           LineNumber(), text);
        }
        FLine.clear();
        FLineIsOpen = false;
        ++FRange.TotalLines;
    }

    static void CheckLimit(size_t AUnits)
    {
        if (AUnits > WholeFileLimit)
            throw EInOutError(Format(FileErrors::RangeTooLarge, FormatMiB(WholeFileLimit)));
    }

    const TEncoding FEncoding;
    const size_t FUnitSize;
    const int64_t FFirst;
    const int64_t FLast;
    TLineRange FRange;
    std::string FLine;
    size_t FUnits = 0;
    bool FLineIsOpen = false;
    bool FAfterCr = false;
};

/// Without a mark the whole file decides, so it is read twice then.
TTextForm ProbeTextForm(const std::string& APath, std::string_view AFirstBlock)
{
    if (DetectBom(AFirstBlock))
        return DetectTextForm(AFirstBlock);
    TUnmarkedTextProbe probe;
    TFileReader(APath).ReadBlocks([&](std::string_view ABlock) { probe.Feed(ABlock); });
    return {probe.Encoding(), 0};
}

} // namespace

TLineRange ReadLineRange(const std::string& APath, int64_t AFirst, int64_t ALast)
{
    // Read to the end, not to the size at opening: the files under /proc claim to be empty.
    TFileReader file(APath);
    std::string first(BlockSize, '\0');
    // The read may return less than a block, and the padding zeros must not be taken for text.
    first.resize(file.Read(first));
    const auto form = ProbeTextForm(APath, first);
    TLineCollector collector(form.Encoding, AFirst, ALast);
    collector.Feed(std::string_view(first).substr(form.MarkLength));
    file.ReadBlocks([&](std::string_view ABlock) { collector.Feed(ABlock); });
    return std::move(collector).Finish();
}

} // namespace Kelm::Mcp
