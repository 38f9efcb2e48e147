/*
 * Turns the IDE's library and browsing path settings into lists of folders, and finds Pascal
 * sources near a given file. A setting is read from the user's options file, its macros are
 * expanded, the text is split at semicolons, and the pieces are added one by one so that repeated
 * folders drop out. User variables take part in the expansion, with the process environment as
 * fallback. Unreadable settings lead to empty lists, not to errors.
 */
#include "mcp/tools/project/options/Kelm.MCP.IDEPaths.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Directory.h"
#include "platform/os/Environment.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/IdeSettingsFiles.h"
#include "platform/pascal/SearchPaths.h"
#include "platform/runtime/Regex.h"
#include "platform/runtime/Unicode.h"
#include "platform/runtime/Xml.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelm::Mcp {

namespace {

// Variables may refer to one another, as with A holding $(B) and B holding $(A). The round limit,
// together with the length limit below, keeps such a cycle from running on.
constexpr int MostExpansionRounds = 50;
/// Far more than any real path list.
constexpr size_t LongestExpansion = 256 * 1024;
constexpr int SourceFolderLevels = 7;

std::string GetBdsUserDir()
{
    const auto version = Pascal::IdeVersionOfEnvironment();
    return version.empty() ? "" : Pascal::IdeSettingsFolder(version);
}

// An unknown IDE version, an unreadable file and malformed XML all give nullopt, so callers need
// just one test.
std::optional<TXmlDocument> TryLoadSettings(std::string_view AFileName)
{
    const auto folder = GetBdsUserDir();
    if (folder.empty())
        return std::nullopt;
    try {
        return TXmlDocument::Parse(ReadFileBytes(ResolvePathCase(CombinePath(folder, AFileName))));
    } catch (const Exception&) {
        return std::nullopt;
    }
}

TIdeVariables ReadUserVariables()
{
    const auto document = TryLoadSettings(Pascal::UserMacrosFileName);
    return document ? Pascal::UserMacrosOf(*document) : TIdeVariables();
}

TStringArray ReadEnvOptionsPaths(std::string_view AProperty, std::string_view APlatform)
{
    const auto document = TryLoadSettings(Pascal::EnvOptionsFileName);
    const auto paths = document ? Pascal::EnvOptionsSetting(*document, APlatform, AProperty) : "";
    // The user variables are read from their own file only if there is a path text to expand.
    return paths.empty() ? TStringArray() : SplitIdePath(paths, APlatform, ReadUserVariables());
}

std::string VariableValue(const std::string& AName, const TIdeVariables& AVariables)
{
    const auto variable = AVariables.find(AName);
    // A user variable that is defined but empty does not hide an environment variable of the same
    // name.
    return variable != AVariables.end() && !variable->second.empty() ? variable->second : GetEnvironmentVariable(AName);
}

/// Splits at ";", but not inside a piece that starts with a quotation mark.
TStringArray SplitQuoted(std::string_view AText)
{
    // Group 1 takes a quoted piece without its quotes, even if the closing one is missing; group 2
    // takes a run up to the next semicolon. The text "C:\a;b";C:\c gives C:\a;b and C:\c. Only one
    // group matches at a time, so joining them yields the piece.
    static const TRegex piece(R"re("([^"]*)"?|([^;]+))re");
    TStringArray pieces;
    for (const auto& match : piece.Matches(AText))
        pieces.push_back(Trim(match.Group(1) + match.Group(2)));
    // Blank pieces, as between the semicolons of "a; ;b", are empty after trimming and must not
    // become folders.
    std::erase(pieces, "");
    return pieces;
}

void AddFolder(TStringArray& AFolders, const std::string& AFolder)
{
    if (std::ranges::none_of(AFolders, [&](const std::string& AKnown) { return IsSameFolder(AKnown, AFolder); }))
        AFolders.push_back(AFolder);
}

std::string FindPasFolderIn(const std::string& AFolder)
{
    for (const auto& candidate : {AFolder, CombinePath(AFolder, "source"), CombinePath(AFolder, "Sources")})
        if (const auto folder = LocateDirectory(candidate); folder && !ListFiles(*folder, "*.pas").empty())
            return *folder;
    return "";
}

} // namespace

TStringArray TIDEPaths::GetLibraryPaths(std::string_view APlatform)
{
    return ReadEnvOptionsPaths("DelphiLibraryPath", APlatform);
}

TStringArray TIDEPaths::GetBrowsingPaths(std::string_view APlatform)
{
    return ReadEnvOptionsPaths("DelphiBrowsingPath", APlatform);
}

TStringArray TIDEPaths::GetSourceSearchPaths(std::string_view APlatform)
{
    auto folders = GetBrowsingPaths(APlatform);
    // Browsing paths keep their place at the front. A library folder already among them is
    // skipped, so the spelling from the browsing paths stays.
    for (const auto& folder : GetLibraryPaths(APlatform))
        AddFolder(folders, folder);
    return folders;
}

std::string ExpandIdePath(std::string_view AText, std::string_view APlatform, const TIdeVariables& AVariables)
{
    auto text = ReplaceAllText(AText, "$(Platform)", APlatform);
    // These four come straight from the environment, before AVariables is consulted. A user
    // variable called BDS therefore does not affect a $(BDS) written out in the text itself.
    for (const auto* name : {"BDS", "BDSLIB", "BDSCOMMONDIR", "BDSBIN"})
        text = ReplaceAllText(text, fmt::format("$({})", name), GetEnvironmentVariable(name));

    // A variable's value may name the platform too.
    const Pascal::TMacroExpansion expansion{.ValueOf =
                                                [&](const std::string& AName) {
                                                    return SameText(AName, "Platform")
                                                               ? std::string(APlatform)
                                                               : VariableValue(AName, AVariables);
                                                },
                                            .Rounds = MostExpansionRounds,
                                            .LongestText = LongestExpansion};
    return Pascal::TidySearchPath(Pascal::ExpandMacrosInRounds(std::move(text), expansion));
}

TStringArray SplitIdePath(std::string_view AText, std::string_view APlatform, const TIdeVariables& AVariables)
{
    TStringArray folders;
    // Expansion comes before splitting, so one variable whose value holds several folders
    // separated by semicolons contributes each of them.
    for (const auto& piece : SplitQuoted(ExpandIdePath(AText, APlatform, AVariables)))
        AddFolder(folders, IsAbsolutePath(piece) ? NormalizePath(piece) : ToSlashes(piece));
    return folders;
}

bool IsSameFolder(std::string_view AFirst, std::string_view ASecond)
{
    if (AFirst == ASecond)
        return true;
    // The disk is asked only when both folders can be located, which lets two different spellings
    // of one folder match. If either is missing, the text comparison below decides.
    if (IsAbsolutePath(AFirst) && IsAbsolutePath(ASecond))
        if (const auto first = LocateDirectory(AFirst), second = LocateDirectory(ASecond); first && second)
            return SameFile(*first, *second);
    return UnicodeSameText(AFirst, ASecond);
}

std::string FindSourceFolder(std::string_view AFileName)
{
    auto folder = ExtractFileDir(AFileName);
    // Climbs from the file's own folder, trying at most seven folders including that one. For
    // C:\p\lib\X.dcu it tries C:\p\lib with its subfolders, then C:\p with its own, and so on.
    for (int level = 0; level < SourceFolderLevels && !folder.empty(); ++level, folder = ExtractFileDir(folder))
        if (auto found = FindPasFolderIn(folder); !found.empty())
            return found;
    return "";
}

} // namespace Kelm::Mcp
