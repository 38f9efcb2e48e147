// Paths as text. Nothing here touches the disk; any thread.
//
// Project files come from Windows, so every routine accepts '/' and '\' alike and knows drive letters. Every path
// it returns uses '/'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

constexpr bool IsPathDelimiter(char ACharacter)
{
    return ACharacter == '/' || ACharacter == '\\';
}

std::string ToSlashes(std::string_view APath);
/// For stored data that must keep the Windows form.
std::string ToBackslashes(std::string_view APath);

/// "a/b.tar.gz" gives "b.tar.gz".
std::string ExtractFileName(std::string_view APath);
/// "a/b.pas" gives "a", "/b.pas" gives "/", "b.pas" gives "".
std::string ExtractFileDir(std::string_view APath);
/// The folder part with its delimiter: "a/b.pas" gives "a/".
std::string ExtractFilePath(std::string_view APath);
/// "a/b.tar.gz" gives ".gz"; ".todo" is all extension.
std::string ExtractFileExt(std::string_view APath);
/// "a/b.tar.gz" gives "b.tar".
std::string ExtractFileStem(std::string_view APath);
/// AExtension includes its point; an empty one removes the extension.
std::string ChangeFileExt(std::string_view APath, std::string_view AExtension);
/// Case-blind; AExtension includes its point and may have several (".cdx.json").
bool HasExtension(std::string_view APath, std::string_view AExtension);

/// An empty path stays empty, so that an unknown folder never turns into the root.
std::string IncludeTrailingPathDelimiter(std::string_view APath);
/// The root keeps its delimiter.
std::string ExcludeTrailingPathDelimiter(std::string_view APath);

/// True for "C:", "C:\x" and "C:/x". Such a path counts as absolute and never names a file on this system.
bool HasDriveLetter(std::string_view APath);
/// True for "\\server\share" and "//server/share": a share of another machine, which never names a file here either.
bool IsNetworkPath(std::string_view APath);
bool IsAbsolutePath(std::string_view APath);
inline bool IsRelativePath(std::string_view APath)
{
    return !IsAbsolutePath(APath);
}

/// Joins with one delimiter. An absolute APath replaces AFolder, and ".." is kept: check outside input with
/// IsPlainFileName or IsRealPathInside.
std::string CombinePath(std::string_view AFolder, std::string_view APath);

template <typename... TMore>
std::string CombinePath(std::string_view AFolder, std::string_view AFirst, std::string_view ASecond,
                        const TMore&... AMore)
{
    return CombinePath(CombinePath(AFolder, AFirst), ASecond, AMore...);
}

/// The names between the delimiters, without empty ones.
std::vector<std::string> SplitPath(std::string_view APath);

/// Calls AVisit with each name of `SplitPath`, as a view into APath, in order: for paths taken apart for every file of
/// a project.
template <typename TVisit>
void ForEachPathName(std::string_view APath, TVisit&& AVisit)
{
    for (std::size_t start = 0; start < APath.size();) {
        if (IsPathDelimiter(APath[start])) {
            ++start;
            continue;
        }
        auto end = start;
        while (end < APath.size() && !IsPathDelimiter(APath[end]))
            ++end;
        AVisit(APath.substr(start, end - start));
        start = end;
    }
}

/// Resolves "." and ".." and drops repeated and trailing delimiters; a relative path stays relative.
std::string NormalizePath(std::string_view APath);

/// The normalised absolute form, taken from ABaseFolder or else the current folder. Empty stays empty. Links are not
/// followed (see RealPath).
std::string ExpandFileName(std::string_view APath, std::string_view ABaseFolder = {});

/// The way from the folder ABaseFolder to APath, with ".." where needed; "." for the folder itself. A path on another
/// drive is returned whole.
std::string ExtractRelativePath(std::string_view ABaseFolder, std::string_view APath);

/// Whether APath is AFolder or lies below it, by the expanded texts. IsRealPathInside also sees through links.
bool IsPathInside(std::string_view APath, std::string_view AFolder);

/// One name that is valid on Windows too: not empty, "." or "..", no delimiter, control character or one of <>:"|?*.
bool IsPlainFileName(std::string_view AName);

/// Case-blind wildcard match with '*' and '?'. As on Windows, "*.*" also matches a name without a point.
bool MatchesMask(std::string_view AName, std::string_view AMask);

} // namespace Kelm
