/*
 * Converts the links of a to-do from and to JSON, brings them into one stored form, validates them
 * and merges an edited list into the stored one. Normalize comes before Validate when links are
 * merged, because the checks rely on trimmed text and a normalized type. MergeEdited works with
 * three lists: what is stored now, what the editor loaded and what it hands back. Comparing them
 * lets it keep changes made elsewhere in the meantime. The only state is the project directory,
 * against which paths are made relative.
 */
#include "todo/model/Kelm.Drav.Links.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "todo/model/Kelm.Drav.Members.h"

#include <fmt/core.h>

namespace Kelm::Drav {
namespace {

constexpr std::string_view SymbolKinds[] = {"class", "record",   "interface", "method", "property",
                                            "field", "function", "type",      "const"};
constexpr std::string_view FormKinds[] = {"form", "frame", "datamodule"};
constexpr std::string_view DbKinds[] = {"schema", "table", "view", "procedure", "function", "trigger", "column"};
constexpr std::string_view DebugKinds[] = {"exception", "event", "session"};
constexpr std::string_view VcsKinds[] = {"commit", "branch", "tag", "issue", "pr"};

// A type that is not listed here has no kinds, so Validate rejects any kind given for it, except
// for "custom", which takes any text.
constexpr std::pair<std::string_view, TWords> KindsByType[] = {
    {"symbol", SymbolKinds}, {"form", FormKinds}, {"db", DbKinds}, {"debug", DebugKinds}, {"vcs", VcsKinds}};

// The last three are added by LinkToJson when it resolves a link; LinkFromJson doesn't read them
// and StoredForm doesn't write them.
constexpr std::string_view LinkMembers[] = {"id",    "type",  "target", "kind",  "file",   "line",
                                            "scope", "label", "note",   "state", "reason", "resolvedPath"};

// Returns 0 for whatever is not a usable id, so valid numbers start at 1: "L12" gives 12, while
// "L0", "L-3" and "12" give 0.
int LinkNumber(std::string_view AId)
{
    return StartsWithText(AId, "L") ? std::max(0, StrToIntDef(AId.substr(1), 0)) : 0;
}

// Type and target are written even when empty; the other members are left out when they are empty
// or, for the line, not above 0.
TJson StoredForm(const TDravLink& ALink)
{
    auto object = TJson::Object();
    AddUnlessEmpty(object, "id", ALink.Id);
    object.Add("type", ALink.LinkType).Add("target", ALink.Target);
    AddUnlessEmpty(object, "kind", ALink.Kind);
    AddUnlessEmpty(object, "file", ALink.FileName);
    if (ALink.Line > 0)
        object.Add("line", ALink.Line);
    AddUnlessEmpty(object, "scope", ALink.Scope);
    AddUnlessEmpty(object, "label", ALink.LinkLabel);
    AddUnlessEmpty(object, "note", ALink.Note);
    return object;
}

} // namespace

constexpr TNumberedEntries<TDravLink> LinkList{
    {
        .Wordings = &Errors::LinkWordings,
        .Member = "links",
        .SequenceMember = "link_seq",
        .IdPrefix = 'L',
        .KnownMembers = LinkMembers,
        .NumberOf = LinkNumber,
    },
    TDravLinkCodec::LinkFromJson,
    StoredForm,
};

namespace {

/// By the rules of Windows, where the same files are read.
bool IsValidPath(std::string_view APath)
{
    // The character is taken as unsigned so that the bytes of non-ASCII UTF-8 text, negative in a
    // signed char, don't count as control characters.
    return std::ranges::none_of(APath, [](unsigned char AChar) {
        return AChar < ' ' || AChar == '"' || AChar == '<' || AChar == '>' || AChar == '|';
    });
}

TProblem ValidateKind(const TDravLink& ALink)
{
    const auto kinds = TDravLinkCodec::KindList(ALink.LinkType);
    // "custom" must be let through before the next test, since its list of kinds is empty as well.
    if (ALink.Kind.empty() || ALink.LinkType == "custom" || IsOneOf(ALink.Kind, kinds))
        return std::nullopt;
    if (kinds.empty())
        return Format(Errors::NoKind.English, ALink.LinkType, ALink.Kind);
    return Format(Errors::BadKind.English, ALink.LinkType, ALink.Kind, JoinWords(kinds));
}

} // namespace

bool IsLinkType(std::string_view AText)
{
    return IsOneOf(AText, LinkTypes);
}

// Compares exactly, so callers pass the type in lower case, as Resolve and Normalize do.
bool IsPathLinkType(std::string_view ALinkType)
{
    return ALinkType == "file" || ALinkType == "project" || ALinkType == "log";
}

// The closing delimiter matters to StoredPath: without it, a project in "/work/app" would also
// claim files in "/work/app2".
TDravLinkCodec::TDravLinkCodec(std::string_view AProjectDir)
    : FBaseDir(IncludeTrailingPathDelimiter(ExpandFileName(AProjectDir)))
{}

// Neither normalizes nor validates; just a negative line is raised to 0, which means "no line".
TDravLink TDravLinkCodec::LinkFromJson(const TJson& AObject)
{
    return {.Id = AObject["id"].Text(),
            .LinkType = AObject["type"].Text(),
            .Target = AObject["target"].Text(),
            .Kind = AObject["kind"].Text(),
            .FileName = AObject["file"].Text(),
            .Line = std::max(0, ReadInteger(AObject["line"])),
            .Scope = AObject["scope"].Text(),
            .LinkLabel = AObject["label"].Text(),
            .Note = AObject["note"].Text()};
}

// With AResolve the target is looked up at once, which can read files; the outcome is added to the
// object and is not part of the stored form.
TJson TDravLinkCodec::LinkToJson(const TDravLink& ALink, bool AResolve) const
{
    auto object = StoredForm(ALink);
    if (AResolve) {
        const auto resolution = Resolve(ALink);
        object.Add("state", LinkStateNames[resolution.State]);
        AddUnlessEmpty(object, "reason", resolution.Reason);
        AddUnlessEmpty(object, "resolvedPath", resolution.ResolvedPath);
    }
    return object;
}

TDravLink TDravLinkCodec::Normalize(TDravLink ALink) const
{
    for (auto* text :
         {&ALink.Id, &ALink.Target, &ALink.Kind, &ALink.FileName, &ALink.Scope, &ALink.LinkLabel, &ALink.Note})
        *text = Trim(*text);
    // The type has to be settled first, as it decides below whether the kind is lowered and
    // whether the target is a path.
    ALink.LinkType = NormalizeWord(ALink.LinkType);
    if (ALink.LinkType != "custom")
        ALink.Kind = LowerCase(ALink.Kind);
    if (IsPathLinkType(ALink.LinkType))
        ALink.Target = StoredPath(ALink.Target);
    ALink.FileName = StoredPath(ALink.FileName);
    return ALink;
}

// Makes a path inside the project relative to it: with the base "/work/app/",
// "/work/app/src/Main.pas" becomes "src/Main.pas". A path outside stays absolute. Network shares
// and invalid paths are returned as written, so that Validate can name the latter in its message.
std::string TDravLinkCodec::StoredPath(const std::string& APath) const
{
    const bool isNetworkShare = APath.starts_with("\\\\");
    if (APath.empty() || isNetworkShare || !IsValidPath(APath))
        return APath;
    auto stored = ExpandFileName(APath, FBaseDir);
    if (!FBaseDir.empty()) {
        const auto realBase = IncludeTrailingPathDelimiter(RealPath(FBaseDir));
        if (stored.starts_with(FBaseDir))
            stored.erase(0, FBaseDir.size());
        else if (const auto real = RealPath(stored); real.starts_with(realBase))
            stored = real.substr(realBase.size());
    }
    // A path that is in order keeps the delimiters it was written with.
    return stored == ToSlashes(APath) ? APath : stored;
}

// Returns the first problem found, or nothing when the link is in order. An empty id is allowed,
// because a new link gets its id only during the merge.
TProblem TDravLinkCodec::Validate(const TDravLink& ALink)
{
    if (!ALink.Id.empty() && LinkNumber(ALink.Id) == 0)
        return Format(Errors::InvalidLinkId.English, ALink.Id);
    if (!IsLinkType(ALink.LinkType))
        return InvalidValueText(Errors::InvalidLinkType, ALink.LinkType, LinkTypes);
    if (ALink.Target.empty())
        return std::string(Errors::NoTarget.English);
    if (auto problem = ValidateKind(ALink))
        return problem;
    if (ALink.Line < 0)
        return Format(Errors::BadLine.English, ALink.Line);
    if (auto problem = LinkList.CheckSingleLine({{"id", ALink.Id},
                                                 {"target", ALink.Target},
                                                 {"kind", ALink.Kind},
                                                 {"file", ALink.FileName},
                                                 {"scope", ALink.Scope},
                                                 {"label", ALink.LinkLabel},
                                                 {"note", ALink.Note}}))
        return problem;
    // Only targets that are paths are held to the path rules; a symbol such as "TList<Integer>"
    // may contain characters that no path may.
    if (IsPathLinkType(ALink.LinkType) && !IsValidPath(ALink.Target))
        return Format(Errors::BadTarget.English, ALink.Target);
    if (!IsValidPath(ALink.FileName))
        return Format(Errors::BadFile.English, ALink.FileName);
    return std::nullopt;
}

TProblem TDravLinkCodec::ValidateList(const TDravLinks& ALinks)
{
    return LinkList.Validate(ALinks, Validate);
}

// Changes neither ATodo nor the lists passed in. The first link with a problem ends the merge, and
// the result then holds just that problem and no links.
TMergeResult<TDravLink> TDravLinkCodec::MergeEdited(const TJson& ATodo, const TDravLinks& ALoaded,
                                                    const TDravLinks& AInput) const
{
    const auto stored = LinkList.Read(ATodo);
    TDravLinks merged;
    for (size_t index = 0; index < AInput.size(); ++index)
        if (const auto problem = MergeOne(merged, Normalize(AInput[index]), stored, ALoaded))
            return {LinkList.ProblemAt(index, *problem)};
    if (auto problem = LinkList.FindDuplicateId(merged))
        return {problem};

    LinkList.AssignMissingIds(ATodo, merged);
    // Both sides are normalized for the comparison, so the same link written with other spacing or
    // path spelling is not taken for a different one.
    AppendAddedMeanwhile(merged, stored, ALoaded, AInput, [this](const TDravLink& ALeft, const TDravLink& ARight) {
        return Normalize(ALeft) == Normalize(ARight);
    });
    // The order counts as well: the same links in another sequence are a change.
    const bool unchanged = std::ranges::equal(merged, stored, SameLink);
    return {std::nullopt, std::move(merged), unchanged};
}

TProblem TDravLinkCodec::MergeOne(TDravLinks& AMerged, TDravLink AEdited, const TDravLinks& AStored,
                                  const TDravLinks& ALoaded) const
{
    const auto* stored = FindById(AStored, AEdited.Id);
    const auto* loaded = FindById(ALoaded, AEdited.Id);
    // The editor left this link alone, so the stored version wins: if the label was loaded as "A"
    // and is now stored as "B", "B" stays. If the link was removed meanwhile, it stays removed.
    // The loaded link is normalized because AEdited already is; otherwise a stray blank would look
    // like an edit.
    if (loaded && SameLink(Normalize(*loaded), AEdited)) {
        if (stored)
            AMerged.push_back(*stored);
        return std::nullopt;
    }

    // An edited link keeps the stored spelling of its id. An id that is no longer stored is an
    // error, while a link without an id is new.
    if (stored)
        AEdited.Id = stored->Id;
    else if (!AEdited.Id.empty())
        return Format(Errors::LinkWordings.NotStored.English, AEdited.Id);
    // A link equal to the stored one is not validated, so an old entry that breaks a rule doesn't
    // block edits to the others.
    if (!stored || *stored != AEdited)
        if (auto problem = Validate(AEdited))
            return problem;
    AMerged.push_back(std::move(AEdited));
    return std::nullopt;
}

// Both filters must hold, and an empty one lets every link pass. ATarget may occur in the target
// or in the file name, with delimiters made alike on both sides.
bool TDravLinkCodec::Matches(const TDravLink& ALink, std::string_view ALinkType, std::string_view ATarget)
{
    if (!ALinkType.empty() && !SameText(ALinkType, ALink.LinkType))
        return false;
    const auto part = ToSlashes(ATarget);
    return part.empty() || UnicodeContainsText(ToSlashes(ALink.Target), part) ||
           UnicodeContainsText(ToSlashes(ALink.FileName), part);
}

bool TDravLinkCodec::SameLink(const TDravLink& ALeft, const TDravLink& ARight)
{
    // The ids are compared as text below; giving the copy the other id lets the full comparison
    // cover the remaining fields only.
    auto respelled = ALeft;
    respelled.Id = ARight.Id;
    return SameText(ALeft.Id, ARight.Id) && respelled == ARight;
}

TWords TDravLinkCodec::KindList(std::string_view ALinkType)
{
    for (const auto& [type, kinds] : KindsByType)
        if (SameText(type, ALinkType))
            return kinds;
    return {};
}

// The line follows the file if there is one: "Fix - TForm1.Save (Main.pas:12)", otherwise the
// target: "src/Main.pas:12".
std::string TDravLinkCodec::DisplayText(const TDravLink& ALink)
{
    const auto text = ALink.LinkLabel.empty() ? ALink.Target : ALink.LinkLabel + " - " + ALink.Target;
    const auto line = ALink.Line > 0 ? fmt::format(":{}", ALink.Line) : "";
    return ALink.FileName.empty() ? text + line : fmt::format("{} ({}{})", text, ALink.FileName, line);
}

} // namespace Kelm::Drav
