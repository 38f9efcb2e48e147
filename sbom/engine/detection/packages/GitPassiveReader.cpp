/*
 * Reads commit, tags and origin of a working copy straight from the files in its git folder,
 * without running git. The constructor settles the common folder first, because packed refs, tags,
 * objects and the configuration are read from there, while HEAD belongs to the single working
 * copy. Version goes from HEAD to a commit and then looks for tags whose object, once peeled, is
 * that commit. Hashes are put in lower case as they are read, so that they can be compared as
 * plain text.
 */
#include "sbom/engine/detection/packages/GitPassiveReader.h"

#include "platform/os/Directory.h"
#include "platform/os/FileReader.h"
#include "platform/os/Files.h"
#include "platform/os/Inflate.h"
#include "platform/os/Path.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>

namespace Kelm::Sbom {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view SymbolicPrefix = "ref: ";
constexpr std::string_view TagPrefix = "refs/tags/";
// Ends a chain of symbolic refs that point to each other, which would otherwise recurse without
// end.
constexpr int MaxRefDepth = 5;
constexpr int MaxNestedTags = 5;
constexpr size_t ShortHashLength = 7;
// The header and the first line of a tag object lie within these.
constexpr size_t TagObjectStart = 512;
constexpr size_t CompressedStart = 16 << 10;

// 40 digits are a SHA-1 name, 64 a SHA-256 one.
bool IsGitHash(std::string_view AText)
{
    return (AText.size() == 40 || AText.size() == 64) && std::ranges::all_of(AText, IsHexDigit);
}

std::string TextIfExists(const std::string& AFile)
{
    return FileExists(AFile) ? Trim(ReadTextFile(AFile)) : std::string();
}

/// Takes the run of digits at the start of the text, without its leading zeros.
std::string_view TakeNumber(std::string_view& AText)
{
    const auto digits = AText.substr(0, AText.find_first_not_of("0123456789"));
    AText.remove_prefix(digits.size());
    // "007a" gives "7" and leaves "a". "000" gives an empty text, which is shorter than any other
    // number and so ranks lowest.
    return digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
}

/// Numbers by their value, so that 1.10 is above 1.9; everything else ignoring case.
std::strong_ordering CompareTagNames(std::string_view ALeft, std::string_view ARight)
{
    while (!ALeft.empty() && !ARight.empty()) {
        auto order = CompareText(ALeft.substr(0, 1), ARight.substr(0, 1)) <=> 0;
        if (IsAsciiDigit(ALeft.front()) && IsAsciiDigit(ARight.front())) {
            const auto left = TakeNumber(ALeft);
            const auto right = TakeNumber(ARight);
            // Without leading zeros the longer number is the greater, and at equal length the
            // order of the digits decides. No conversion takes place, so long numbers cannot
            // overflow. For "v1.10" and "v1.9" this compares "10" with "9" by length.
            order = left.size() != right.size() ? left.size() <=> right.size() : left <=> right;
        } else {
            ALeft.remove_prefix(1);
            ARight.remove_prefix(1);
        }
        if (order != 0)
            return order;
    }
    // All was equal up to here, so the name with text left over is the higher: "1.0.1" is above
    // "1.0".
    return ALeft.size() <=> ARight.size();
}

} // namespace

std::optional<std::string> FindGitDir(const std::string& AWorkingCopy)
{
    constexpr std::string_view pointer = "gitdir:";
    const auto entry = CombinePath(AWorkingCopy, ".git");
    if (DirectoryExists(entry))
        return entry;
    // In a linked worktree or a submodule ".git" is a file that names the real folder. A missing
    // one gives an empty text and so no result.
    const auto text = TextIfExists(entry);
    if (!text.starts_with(pointer))
        return std::nullopt;
    // A relative target counts from where the working copy really lies, not from a link to it.
    return ExpandFileName(Trim(text.substr(pointer.size())), RealPath(AWorkingCopy));
}

TGitPassiveReader::TGitPassiveReader(const std::string& AGitDir) : FGitDir(AGitDir), FCommonDir(AGitDir)
{
    // A linked worktree names the shared folder here: "../.." seen from "/repo/.git/worktrees/a"
    // is "/repo/.git". This must come before ReadPackedRefs, which reads from FCommonDir.
    if (const auto common = TextIfExists(CombinePath(FGitDir, "commondir")); !common.empty())
        FCommonDir = ExpandFileName(common, FGitDir);
    ReadPackedRefs();
}

void TGitPassiveReader::ReadPackedRefs()
{
    std::string lastRef;
    for (const auto& line : SplitTrimmed(TextIfExists(CombinePath(FCommonDir, "packed-refs")), "\r\n")) {
        if (line.starts_with('#')) {
            // With this mark in the header, a tag without a "^" line is known to have nothing to
            // peel; PeelTag relies on it.
            FPackedPeeled = FPackedPeeled || Contains(line, " peeled");
        } else if (line.starts_with('^')) {
            // A "^" line belongs to the ref on the line before and holds the object that its tag
            // finally points to.
            if (!lastRef.empty() && IsGitHash(line.substr(1)))
                FPeeledRefs[lastRef] = LowerCase(line.substr(1));
        } else {
            const auto object = line.substr(0, line.find(' '));
            // A malformed line clears the name, so that a "^" line after it is not credited to an
            // earlier ref.
            lastRef = IsGitHash(object) ? Trim(line.substr(object.size())) : "";
            if (!lastRef.empty())
                FPackedRefs[lastRef] = LowerCase(object);
        }
    }
}

std::string TGitPassiveReader::HeadCommit() const
{
    return ResolveRefText(TextIfExists(CombinePath(FGitDir, "HEAD")), 0);
}

std::string TGitPassiveReader::ResolveRefText(const std::string& AText, int ADepth) const
{
    // HEAD holds either a symbolic ref or, when detached, the hash itself. Any other text gives an
    // empty result.
    if (AText.starts_with(SymbolicPrefix))
        return ResolveRef(Trim(AText.substr(SymbolicPrefix.size())), ADepth);
    return IsGitHash(AText) ? LowerCase(AText) : std::string();
}

std::string TGitPassiveReader::ResolveRef(const std::string& AName, int ADepth) const
{
    if (ADepth > MaxRefDepth)
        return {};
    // The worktree's own folder goes first and the shared one second. A loose file wins over
    // packed-refs, since git writes a changed ref there and leaves the packed line as it was.
    for (const auto& folder : {FGitDir, FCommonDir}) {
        // The name comes from a third party's files.
        const auto file = ExpandFileName(AName, folder);
        if (!IsPathInside(file, folder)) {
            LOG.Log(Format(LogLines::GitPassiveTheRefLeads.English, AName, folder), llWarning);
            return {};
        }
        const auto text = TextIfExists(file);
        if (text.starts_with(SymbolicPrefix) || IsGitHash(text))
            return ResolveRefText(text, ADepth + 1);
    }
    const auto packed = FPackedRefs.find(AName);
    return packed == FPackedRefs.end() ? std::string() : packed->second;
}

TGitPassiveReader::TRefs TGitPassiveReader::CollectTags() const
{
    auto tags = FPackedRefs;
    // Packed tags come first, so that loose files of the same name replace them below.
    std::erase_if(tags, [](const auto& ref) { return !ref.first.starts_with(TagPrefix); });
    for (const auto& file : ListFiles(CombinePath(FCommonDir, "refs/tags"), "*", TSearchDepth::sdRecursive))
        if (const auto object = HasExtension(file, ".lock") ? "" : TextIfExists(file); IsGitHash(object))
            tags[ExtractRelativePath(FCommonDir, file)] = LowerCase(object);
    return tags;
}

// Returns what a tag object points to, one level down. Nothing is returned for other kinds of
// object, for one without a file of its own, and after an error, which is logged.
std::optional<std::string> TGitPassiveReader::ReadTagObject(const std::string& AObject) const
{
    const auto file = CombinePath(FCommonDir, "objects", AObject.substr(0, 2), AObject.substr(2));
    if (!FileExists(file))
        return std::nullopt;
    try {
        // The text starts with a zero byte, which ends the object's header. The sv suffix keeps
        // it; a plain literal would end there and be empty.
        constexpr auto firstLine = "\0object "sv;
        const auto text = InflateStart(TFileReader(file).ReadAt(0, CompressedStart), TagObjectStart);
        const auto at = text.find(firstLine);
        // An inflated tag begins like "tag 150", a zero byte, "object " and the hash. A commit
        // begins with "commit ", which is how PeelTag comes to its end.
        if (!text.starts_with("tag ") || at == std::string::npos)
            return std::nullopt;
        const auto rest = std::string_view(text).substr(at + firstLine.size());
        if (const auto target = rest.substr(0, rest.find('\n')); IsGitHash(target))
            return LowerCase(target);
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::GitPassiveCannotReadObject.English, AObject, error.what()), llWarning);
    }
    return std::nullopt;
}

TGitPassiveReader::TPeeledTag TGitPassiveReader::PeelTag(const std::string& ARef, const std::string& AObject) const
{
    TPeeledTag tag{AObject};
    // The packed line speaks for the tag only while both name the same object; a loose file may
    // have moved the tag since.
    if (const auto packed = FPackedRefs.find(ARef); packed != FPackedRefs.end() && packed->second == AObject) {
        if (const auto peeled = FPeeledRefs.find(ARef); peeled != FPeeledRefs.end())
            return {peeled->second, true};
        if (FPackedPeeled)
            return tag;
    }
    // A tag may point to another tag. The loop follows each until there is no further tag object,
    // at most five levels down. A single step already makes the tag an annotated one.
    for (int level = 0; level < MaxNestedTags; ++level) {
        const auto target = ReadTagObject(tag.Commit);
        if (!target)
            break;
        tag = {*target, true};
    }
    return tag;
}

TStringArray TGitPassiveReader::TagsAt(const std::string& ACommit) const
{
    TStringArray annotated;
    TStringArray lightweight;
    for (const auto& [ref, object] : CollectTags())
        if (const auto tag = PeelTag(ref, object); tag.Commit == ACommit)
            (tag.Annotated ? annotated : lightweight).push_back(ref.substr(TagPrefix.size()));

    // Each group is sorted with the highest version first, and the annotated tags go before the
    // lightweight ones. Version takes the front, so an annotated "v1.0" wins over a lightweight
    // "v2.0" on the same commit.
    for (auto* names : {&annotated, &lightweight})
        std::ranges::stable_sort(*names, [](auto& left, auto& right) { return CompareTagNames(left, right) > 0; });
    annotated.insert(annotated.end(), lightweight.begin(), lightweight.end());
    return annotated;
}

std::string TGitPassiveReader::Version() const
{
    const auto commit = HeadCommit();
    const auto tags = commit.empty() ? TStringArray() : TagsAt(commit);
    // Without a tag the first seven digits of the commit serve as version; without a commit the
    // result is empty.
    return tags.empty() ? commit.substr(0, ShortHashLength) : tags.front();
}

std::string TGitPassiveReader::OriginUrl() const
{
    bool inOrigin = false;
    for (const auto& line : SplitTrimmed(TextIfExists(CombinePath(FCommonDir, "config")), "\r\n")) {
        if (line.starts_with('[')) {
            inOrigin = SameText(line, "[remote \"origin\"]");
        } else if (inOrigin && line.starts_with("url") && Contains(line, "=")) {
            // Only the first "=" separates key and value, so later ones stay in the address. The
            // first url line of the section decides.
            const auto value = line.substr(line.find('=') + 1);
            return Trim(value.substr(0, value.find('#')));
        }
    }
    return {};
}

} // namespace Kelm::Sbom
