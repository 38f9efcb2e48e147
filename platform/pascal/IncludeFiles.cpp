/*
 * Builds one text out of a source and its includes, and maps offsets between the two. Read scans a
 * file for directives, copies the stretches between them through Add and calls itself for each
 * include that it can load. Add records where every stretch came from, and OffsetOf and Origin
 * search those pieces in opposite directions.
 */
#include "platform/pascal/IncludeFiles.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/Lexer.h"
#include "platform/pascal/ProgramExtension.h"
#include "platform/runtime/Encoding.h"

#include <algorithm>

namespace Kelm::Pascal {

std::optional<std::string> IncludedName(std::string_view ADirective)
{
    for (const auto* name : {"I", "INCLUDE"})
        if (auto file = DirectiveArgument(ADirective, name);
            file && *file != "+" && *file != "-" && !file->starts_with('%'))
            return file;
    return std::nullopt;
}

std::optional<std::string> LocateInclude(const std::string& AName, const std::string& AIncluding,
                                         const TStringArray& AFolders)
{
    TStringArray names{AName};
    if (ExtractFileExt(AName).empty())
        for (const auto* extension : {".inc", ".pp", ".pas"})
            names.push_back(AName + extension);
    TStringArray folders{ExtractFileDir(AIncluding)};
    folders.insert(folders.end(), AFolders.begin(), AFolders.end());
    // Names form the outer loop: the name as written is tried in all folders before any added
    // extension.
    for (const auto& name : names)
        for (const auto& folder : folders)
            if (auto file = LocateFile(ExpandFileName(ToSlashes(name), folder)))
                return file;
    return std::nullopt;
}

TIncludedText::TIncludedText(const std::string& AFileName, std::string_view AText, const TStringArray& AFolders)
    : FFolders(AFolders), FFileName(AFileName)
{
    std::vector<std::string> chain;
    Read(AFileName, AText, chain);
}

void TIncludedText::Add(const std::string& AFileName, std::string_view AText, std::size_t AFrom, std::size_t ATo)
{
    if (ATo <= AFrom)
        return;
    // The piece has to be recorded before the append, while the size of FText is still its
    // beginning.
    FPieces.push_back({FText.size(), ATo - AFrom, AFileName, AFrom});
    FText.append(AText.substr(AFrom, ATo - AFrom));
}

void TIncludedText::Read(const std::string& AFileName, std::string_view AText, std::vector<std::string>& AChain)
{
    // The chain holds only the files now being read, so a file may be included twice in a row but
    // not within itself.
    AChain.push_back(RealPath(AFileName));
    auto state = TLexState::lsCode;
    std::size_t copied = 0;
    for (const auto& token : ScanPascal(AText, state)) {
        const auto name = token.Kind == TTokenKind::tkDirective ? IncludedName(token.Text) : std::nullopt;
        const auto file = name ? LocateInclude(*name, AFileName, FFolders) : std::nullopt;
        // A skipped directive leaves `copied` alone, so its own text stays in the result.
        if (!file || std::ranges::find(AChain, RealPath(*file)) != AChain.end())
            continue;
        const auto bytes = TryReadFileBytes(*file);
        if (!bytes)
            continue;
        Add(AFileName, AText, copied, token.Offset);
        copied = token.Offset + token.Text.size();
        const auto included = DecodeAnyText(*bytes);
        Read(*file, included, AChain);
    }
    Add(AFileName, AText, copied, AText.size());
    AChain.pop_back();
}

std::size_t TIncludedText::OffsetOf(std::size_t AOwnOffset) const
{
    std::size_t nearest = 0;
    for (const auto& piece : FPieces) {
        if (piece.FileName != FFileName || piece.Offset > AOwnOffset)
            continue;
        if (AOwnOffset < piece.Offset + piece.Length)
            return piece.Begin + AOwnOffset - piece.Offset;
        // An offset inside a replaced directive falls in no piece and maps to the end of the own
        // text before it, where the include begins.
        nearest = piece.Begin + piece.Length;
    }
    return nearest;
}

std::pair<std::string, std::size_t> TIncludedText::Origin(std::size_t AOffset) const
{
    const auto piece = std::ranges::find_if(FPieces, [&](const TPiece& APiece) {
        return AOffset >= APiece.Begin && AOffset < APiece.Begin + APiece.Length;
    });
    if (piece == FPieces.end())
        return {FFileName, AOffset};
    return {piece->FileName, piece->Offset + AOffset - piece->Begin};
}

} // namespace Kelm::Pascal
