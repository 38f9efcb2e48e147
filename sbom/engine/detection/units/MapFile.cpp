#include "sbom/engine/detection/units/MapFile.h"

#include "platform/os/FileReader.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Exceptions.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>
#include <fmt/format.h>
#include <unordered_map>

namespace Kelm::Sbom {
namespace {

constexpr size_t BlockSize = 64 << 10;
// Far more than a path needs; without a limit a file that is no map would be held in memory as one line.
constexpr size_t MaxLineLength = 1 << 20;
// No linker writes a longer name, and the work for a unit grows with the square of the points in it.
constexpr size_t MaxNameLength = 1024;

/// Hands over each line without its break until AOnLine returns false.
template <typename TOnLine>
void ForEachLine(const std::string& AFile, TOnLine AOnLine)
{
    TFileReader file(AFile);
    std::string block(BlockSize, '\0');
    std::string begun;
    while (const auto size = file.Read(block)) {
        std::string_view rest(block.data(), size);
        for (auto end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            auto line = begun.empty() ? rest.substr(0, end) : std::string_view(begun.append(rest, 0, end));
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            if (!AOnLine(line))
                return;
            begun.clear();
            rest.remove_prefix(end + 1);
        }
        if (begun.size() < MaxLineLength)
            begun.append(rest);
    }
    if (!begun.empty())
        AOnLine(begun);
}

template <typename TAccept>
size_t SkipWhile(std::string_view AText, size_t AFrom, TAccept AAccept)
{
    while (AFrom < AText.size() && AAccept(AText[AFrom]))
        ++AFrom;
    return AFrom;
}

/// Where a column of digits ends that follows the blanks at AFrom; npos where there is none, where no blank parts it
/// from the column before, and where AFrom is npos.
template <typename TIsDigit>
size_t ColumnEnd(std::string_view ALine, size_t AFrom, TIsDigit AIsDigit)
{
    if (AFrom == std::string_view::npos)
        return AFrom;
    const auto start = SkipWhile(ALine, AFrom, IsBlank);
    const auto end = SkipWhile(ALine, start, AIsDigit);
    return end == start || (start == AFrom && AFrom > 0) ? std::string_view::npos : end;
}

/// The input file of an input-section line: three hexadecimal columns, a decimal one, nine blanks, "file:(section)".
/// Output sections are indented less and symbols more.
std::string_view LldInputFile(std::string_view ALine)
{
    constexpr std::string_view indentation = "         ";
    // A large program's map has millions of lines: the digits are tested inline, not through a pointer.
    const auto hex = [](char AChar) { return IsHexDigit(AChar); };
    auto at = ColumnEnd(ALine, 0, hex);
    at = ColumnEnd(ALine, at, hex);
    at = ColumnEnd(ALine, at, hex);
    at = ColumnEnd(ALine, at, [](char AChar) { return IsAsciiDigit(AChar); });
    if (at == std::string_view::npos)
        return {};
    auto rest = ALine.substr(at);
    if (!rest.starts_with(indentation))
        return {};
    rest.remove_prefix(indentation.size());
    const auto end = rest.find(":(", 1);
    return end == std::string_view::npos || IsBlank(rest.front()) ? std::string_view() : rest.substr(0, end);
}

class TMapParser
{
public:
    explicit TMapParser(TMapForm ASegmentForm) { FContent.Form = ASegmentForm; }

    /// False once the rest of the file cannot matter.
    bool ReadLine(std::string_view ALine)
    {
        if (std::exchange(FAtFirstLine, false) && Contains(ALine, "VMA") && Contains(ALine, "LMA") &&
            Contains(ALine, "Symbol"))
            FContent.Form = mfLld;
        else if (FContent.Form == mfLld)
            ReadLldLine(ALine);
        else if (!FInSegments)
            FInSegments = ALine.starts_with("Detailed map of segments");
        else if (ALine.starts_with(" 0"))
            ReadSegmentLine(ALine);
        else
            return TrimView(ALine).empty();
        return true;
    }

    /// The linkers write UTF-8 or the ANSI code page and do not say which; one ill-formed name decides for all.
    TMapContent Finish() &&
    {
        if (!FIsUtf8)
            for (auto& module : FContent.Modules) {
                module.Name = Decode(module.Name, encAnsi);
                for (auto& member : module.Members)
                    member = Decode(member, encAnsi);
            }
        return std::move(FContent);
    }

private:
    void ReadSegmentLine(std::string_view ALine)
    {
        const auto mark = ALine.find("M=");
        if (mark == std::string_view::npos)
            return;
        const auto rest = ALine.substr(mark + 2);
        if (FContent.Form == mfIlink)
            ReadIlinkModule(TrimView(rest.substr(0, rest.find(" ACBP="))));
        else
            Collect(rest.substr(0, rest.find(' ')));
    }

    void ReadIlinkModule(std::string_view AText)
    {
        const auto bar = AText.find('|');
        auto* module = AText.starts_with('<') ? nullptr : Collect(AText.substr(0, bar));
        if (!module || bar == std::string_view::npos || bar + 1 == AText.size())
            return;
        const auto& member = module->Members.emplace_back(AText.substr(bar + 1));
        FIsUtf8 = FIsUtf8 && IsValidUtf8(member);
        ++FContent.ArchiveSections;
    }

    void ReadLldLine(std::string_view ALine)
    {
        const auto file = LldInputFile(ALine);
        if (file.empty() || file.starts_with('<'))
            return;
        if (file.ends_with(')'))
            ++FContent.ArchiveSections;
        // An object file has a line for each routine, and they follow each other.
        else if (file != FLastObjectFile && HasExtension(file, ".o"))
            Collect(ExtractFileStem(FLastObjectFile = file));
    }

    TMapModule* Collect(std::string_view AName)
    {
        if (AName.empty())
            return nullptr;
        if (const auto known = FIndexes.find(AName); known != FIndexes.end())
            return &FContent.Modules[known->second];
        if (AName.size() > MaxNameLength)
            throw EConvertError(Format(LogLines::ModuleNameTooLong.English, MaxNameLength));
        FIndexes.emplace(AName, FContent.Modules.size());
        FIsUtf8 = FIsUtf8 && IsValidUtf8(AName);
        return &FContent.Modules.emplace_back(TMapModule{std::string(AName)});
    }

    TMapContent FContent;
    std::unordered_map<std::string, size_t, TTextHash, TTextEqual> FIndexes;
    std::string FLastObjectFile;
    bool FAtFirstLine = true;
    bool FInSegments = false;
    bool FIsUtf8 = true;
};

} // namespace

TMapContent ReadMapFile(const std::string& AMapFile, TMapForm ASegmentForm)
{
    TMapParser parser(ASegmentForm);
    ForEachLine(AMapFile, [&](std::string_view ALine) { return parser.ReadLine(ALine); });
    return std::move(parser).Finish();
}

} // namespace Kelm::Sbom
