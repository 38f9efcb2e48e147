/*
 * Decides in which encoding a text file is written, writes it, and words why a path cannot be read
 * as a whole file. ResolveFileEncoding starts from the existing file or from defaults by
 * extension, then lets the caller's arguments override that; its result goes to
 * WriteTextFileEncoded. The checks return an empty string when there is nothing to object to,
 * while unknown argument values throw.
 */
#include "mcp/core/text/Kelm.MCP.TextFiles.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.Wordings.h"
#include "platform/os/FileReader.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

constexpr uint64_t MiB = 1024 * 1024;

/// Enough to tell UTF-16 without a mark from other text.
constexpr size_t ProbedBytes = 64 * 1024;

// Turns what the bytes look like into something that can be written, so encAnsi does not come out
// of here.
TFileEncodingChoice ChoiceOfBytes(std::string_view ABytes)
{
    const auto form = DetectTextForm(ABytes);
    // The tools write no code page: an ANSI file that they write becomes UTF-8.
    return {form.Encoding == encAnsi ? encUtf8 : form.Encoding, form.MarkLength > 0};
}

// The bytes to put before the text, or none when the choice has no mark.
std::string_view MarkOf(TFileEncodingChoice AChoice)
{
    return AChoice.Bom ? BomOf(AChoice.Kind) : "";
}

/// Nothing for "auto". `Bom` tells whether the name itself asks for a mark.
std::optional<TFileEncodingChoice> ParseEncoding(std::string_view AEncoding)
{
    // Underscores count as hyphens, so " UTF_16" is read as "utf-16" and means little-endian with
    // a mark.
    const auto name = ReplaceAll(TrimView(AEncoding), "_", "-");
    if (MatchText(name, {"", "auto"}))
        return std::nullopt;
    if (MatchText(name, {"utf-8", "utf8"}))
        return {{encUtf8, false}};
    if (MatchText(name, {"utf-8-bom", "utf8bom"}))
        return {{encUtf8, true}};
    if (MatchText(name, {"utf-16le", "utf-16", "utf16le", "utf16"}))
        return {{encUtf16LE, true}};
    if (MatchText(name, {"utf-16be", "utf16be"}))
        return {{encUtf16BE, true}};
    // Quotes the value as the caller gave it, trimmed but with its underscores.
    throw EArgumentException(Format(TextFileErrors::BadEncoding, std::string(TrimView(AEncoding))));
}

/// Nothing for "auto".
std::optional<bool> ParseBom(std::string_view ABom)
{
    // Tried first, so that only a value that is neither a boolean nor "auto" or empty is refused.
    const auto wanted = TryParseBool(ABom);
    if (!wanted && !MatchText(TrimView(ABom), {"", "auto"}))
        throw EArgumentException(Format(TextFileErrors::BadBom, std::string(TrimView(ABom))));
    return wanted;
}

} // namespace

std::string NormalizeLineBreaks(std::string_view AText)
{
    return AdjustLineBreaks(AText, CrLf);
}

size_t CountBareLineBreaks(std::string_view AText)
{
    // Each of them grows by one byte.
    return NormalizeLineBreaks(AText).size() - AText.size();
}

TFileEncodingChoice DetectFileEncoding(const std::string& APath)
{
    try {
        return ChoiceOfBytes(TFileReader(APath).ReadAt(0, ProbedBytes));
    } catch (const Exception&) {
        return {};
    }
}

TFileEncodingChoice ResolveFileEncoding(std::string_view AEncoding, std::string_view ABom, const std::string& APath,
                                        bool ACheckExisting)
{
    // A new Pascal source gets a mark by default, other new files do not.
    const bool isPascalSource = MatchText(ExtractFileExt(APath), {".pas", ".dpr", ".dpk", ".inc"});
    auto choice =
        ACheckExisting && FileExists(APath) ? DetectFileEncoding(APath) : TFileEncodingChoice{encUtf8, isPascalSource};
    // A name can add a mark but not take one away: "utf-8" for a file that has a mark keeps it.
    if (const auto named = ParseEncoding(AEncoding))
        choice = {named->Kind, named->Bom || choice.Bom};
    // An explicit bom value is applied last and wins over the name, the file and the default.
    choice.Bom = ParseBom(ABom).value_or(choice.Bom);
    return choice;
}

std::string FileEncodingName(TFileEncodingChoice AChoice)
{
    if (AChoice.Kind == encUtf8)
        return AChoice.Bom ? "utf-8-bom" : "utf-8";
    // The name tells the departure from the usual: UTF-16 mentions a missing mark, UTF-8 a present
    // one.
    return std::string(AChoice.Kind == encUtf16LE ? "utf-16le" : "utf-16be") + (AChoice.Bom ? "" : "-no-bom");
}

void WriteTextFileEncoded(const std::string& APath, std::string_view AText, TFileEncodingChoice AChoice)
{
    // The mark goes in after encoding, because BomOf already gives it as bytes of the target
    // encoding.
    ReplaceFileBytes(APath, Encode(AText, AChoice.Kind).insert(0, MarkOf(AChoice)));
}

std::string NoFileReason(std::string_view APath)
{
    const auto facts = GetFileFacts(APath);
    if (!facts)
        return Format(TextFileErrors::NotFound);
    if (facts->IsDirectory)
        return Format(TextFileErrors::Folder);
    return facts->IsRegular ? "" : Format(TextFileErrors::NotRegular);
}

std::string NoFileError(const std::string& APath)
{
    const auto reason = NoFileReason(APath);
    return reason.empty() ? "" : Format(TextFileErrors::Failed, reason, APath);
}

std::string FormatMiB(uint64_t ABytes)
{
    // Whole MiB print without a decimal, others with one: 16777216 gives "16 MiB", 1572864 gives
    // "1.5 MiB".
    return fmt::format("{:.{}f} MiB", static_cast<double>(ABytes) / MiB, ABytes % MiB == 0 ? 0 : 1);
}

std::string WholeFileLimitError(const std::string& APath)
{
    const auto facts = GetFileFacts(APath);
    // A path without facts passes too, so an empty answer does not prove that the file exists;
    // NoFileReason tells that. A file of exactly the limit is accepted.
    if (!facts || facts->Size <= WholeFileLimit)
        return "";
    return Format(TextFileErrors::TooLarge, std::to_string(facts->Size), FormatMiB(facts->Size),
                  FormatMiB(WholeFileLimit));
}

} // namespace Kelm::Mcp
