#include "platform/os/Path.h"

#include "platform/os/Environment.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <algorithm>

namespace Kelm {
namespace {

constexpr auto npos = std::string_view::npos;

// Paths are taken apart for every file of a project on each listing: a delimiter is looked for by comparing
// characters, which find_first_of does through a search of its set for each one.

std::size_t NameStart(std::string_view APath)
{
    auto start = APath.size();
    while (start > 0 && !IsPathDelimiter(APath[start - 1]))
        --start;
    return start;
}

std::size_t ExtensionStart(std::string_view APath)
{
    const auto point = APath.rfind('.');
    return point == npos || point < NameStart(APath) ? APath.size() : point;
}

/// The length of "/", "C:/", "C:" or the "//" of a network share at the start. A share keeps both delimiters, so that
/// it never becomes a folder at the root of this disk.
std::size_t RootLength(std::string_view APath)
{
    if (HasDriveLetter(APath))
        return std::min<std::size_t>(APath.size(), 3);
    if (IsNetworkPath(APath))
        return 2;
    return !APath.empty() && IsPathDelimiter(APath.front()) ? 1 : 0;
}

void AppendName(std::string& APath, std::string_view AName)
{
    if (!APath.empty() && APath.back() != '/')
        APath += '/';
    APath += AName;
}

std::size_t NextCharacter(std::string_view AText, std::size_t AIndex)
{
    NextCodePoint(AText, AIndex);
    return AIndex;
}

/// Only the last star is ever retried, which keeps a mask of many stars from taking exponential time.
bool MatchesExactly(std::string_view AName, std::string_view AMask)
{
    std::size_t name = 0, mask = 0, retryName = 0, retryMask = npos;
    while (name < AName.size()) {
        const char wanted = mask < AMask.size() ? AMask[mask] : '\0';
        if (wanted == '*') {
            retryMask = ++mask;
            retryName = name;
        } else if (wanted == '?') {
            ++mask;
            name = NextCharacter(AName, name);
        } else if (mask < AMask.size() && wanted == AName[name]) {
            ++mask;
            ++name;
        } else if (retryMask != npos) {
            mask = retryMask;
            name = retryName = NextCharacter(AName, retryName);
        } else {
            return false;
        }
    }
    return AMask.find_first_not_of('*', mask) == npos;
}

} // namespace

std::string ToSlashes(std::string_view APath)
{
    std::string path(APath);
    std::ranges::replace(path, '\\', '/');
    return path;
}

std::string ToBackslashes(std::string_view APath)
{
    std::string path(APath);
    std::ranges::replace(path, '/', '\\');
    return path;
}

std::string ExtractFileName(std::string_view APath)
{
    return std::string(APath.substr(NameStart(APath)));
}

std::string ExtractFileDir(std::string_view APath)
{
    return ExcludeTrailingPathDelimiter(APath.substr(0, NameStart(APath)));
}

std::string ExtractFilePath(std::string_view APath)
{
    return ToSlashes(APath.substr(0, NameStart(APath)));
}

std::string ExtractFileExt(std::string_view APath)
{
    return std::string(APath.substr(ExtensionStart(APath)));
}

std::string ExtractFileStem(std::string_view APath)
{
    return ExtractFileName(APath.substr(0, ExtensionStart(APath)));
}

std::string ChangeFileExt(std::string_view APath, std::string_view AExtension)
{
    return ToSlashes(APath.substr(0, ExtensionStart(APath))).append(AExtension);
}

bool HasExtension(std::string_view APath, std::string_view AExtension)
{
    if (AExtension.empty())
        return ExtensionStart(APath) == APath.size();
    return EndsWithText(APath, AExtension);
}

std::string IncludeTrailingPathDelimiter(std::string_view APath)
{
    auto path = ToSlashes(APath);
    AppendName(path, "");
    return path;
}

std::string ExcludeTrailingPathDelimiter(std::string_view APath)
{
    const auto root = RootLength(APath);
    while (APath.size() > root && IsPathDelimiter(APath.back()))
        APath.remove_suffix(1);
    return ToSlashes(APath);
}

bool HasDriveLetter(std::string_view APath)
{
    if (APath.size() < 2 || APath[1] != ':' || (APath.size() > 2 && !IsPathDelimiter(APath[2])))
        return false;
    return IsAsciiLetter(APath[0]);
}

bool IsNetworkPath(std::string_view APath)
{
    return APath.size() > 2 && IsPathDelimiter(APath[0]) && IsPathDelimiter(APath[1]) && !IsPathDelimiter(APath[2]);
}

bool IsAbsolutePath(std::string_view APath)
{
    return RootLength(APath) > 0;
}

std::string CombinePath(std::string_view AFolder, std::string_view APath)
{
    if (IsAbsolutePath(APath))
        return ToSlashes(APath);
    auto path = ToSlashes(AFolder);
    if (!APath.empty())
        AppendName(path, ToSlashes(APath));
    return path;
}

std::vector<std::string> SplitPath(std::string_view APath)
{
    std::vector<std::string> names;
    ForEachPathName(APath, [&names](std::string_view AName) { names.emplace_back(AName); });
    return names;
}

std::string NormalizePath(std::string_view APath)
{
    // Paths are normalised for every file of a project on each listing, so the names stay views into APath.
    const auto root = RootLength(APath);
    std::vector<std::string_view> kept;
    ForEachPathName(APath.substr(root), [&](std::string_view AName) {
        const bool up = AName == "..";
        if (up && !kept.empty() && kept.back() != "..")
            kept.pop_back();
        else if (AName != "." && !(up && root > 0))
            kept.push_back(AName);
    });
    auto path = IncludeTrailingPathDelimiter(APath.substr(0, root));
    path.reserve(APath.size() + 1);
    for (const auto name : kept)
        AppendName(path, name);
    return path.empty() && !APath.empty() ? "." : path;
}

std::string ExpandFileName(std::string_view APath, std::string_view ABaseFolder)
{
    if (APath.empty())
        return {};
    if (IsAbsolutePath(APath))
        return NormalizePath(APath);
    const auto path = CombinePath(ABaseFolder, APath);
    return NormalizePath(IsAbsolutePath(path) ? path : CombinePath(CurrentFolder(), path));
}

std::string ExtractRelativePath(std::string_view ABaseFolder, std::string_view APath)
{
    const auto baseText = ExpandFileName(ABaseFolder);
    const auto targetText = ExpandFileName(APath);
    const auto baseRoot = baseText.substr(0, RootLength(baseText));
    if (!SameText(baseRoot, targetText.substr(0, RootLength(targetText))))
        return targetText;

    const auto base = SplitPath(baseText.substr(baseRoot.size()));
    const auto target = SplitPath(targetText.substr(baseRoot.size()));
    auto [baseName, targetName] = std::ranges::mismatch(base, target);
    std::string path;
    for (; baseName != base.end(); ++baseName)
        AppendName(path, "..");
    for (; targetName != target.end(); ++targetName)
        AppendName(path, *targetName);
    return path.empty() && !APath.empty() ? "." : path;
}

bool IsPathInside(std::string_view APath, std::string_view AFolder)
{
    return !AFolder.empty() && IncludeTrailingPathDelimiter(ExpandFileName(APath))
                                   .starts_with(IncludeTrailingPathDelimiter(ExpandFileName(AFolder)));
}

bool IsPlainFileName(std::string_view AName)
{
    return !AName.empty() && AName != "." && AName != ".." && AName.find_first_of("/\\<>:\"|?*") == npos &&
           std::ranges::none_of(AName, [](unsigned char character) { return character < ' '; });
}

bool MatchesMask(std::string_view AName, std::string_view AMask)
{
    if (AMask == "*")
        return true;
    const auto name = UnicodeUpperCase(AName);
    const auto mask = UnicodeUpperCase(AMask);
    return MatchesExactly(name, mask) ||
           (mask.ends_with(".*") && name.find('.') == npos && MatchesExactly(name + '.', mask));
}

} // namespace Kelm
