// The links of a to-do: their stored form, their rules, and whether their targets still exist.
// The codec changes JSON objects and reads the linked files; it writes no file. Any thread.
#pragma once

#include "todo/contract/Kelm.Drav.Types.h"
#include "todo/model/Kelm.Drav.NumberedList.h"

namespace Kelm::Drav {

/// Compares exactly.
bool IsLinkType(std::string_view AText);
/// Whether the target of a link of this type is a file name. Compares exactly.
bool IsPathLinkType(std::string_view ALinkType);

enum TDravLinkState { dlsOk, dlsMissing, dlsUnchecked };

inline constexpr std::string_view LinkStateNames[] = {"ok", "missing", "unchecked"};

struct TDravLinkResolution
{
    TDravLinkState State = dlsUnchecked;
    std::string Reason{};
    std::string ResolvedPath{}; ///< The file that was checked; for a form or a component, its unit.
};

class TDravLinkCodec
{
public:
    /// Paths inside AProjectDir, which may be empty, are stored relative to it.
    explicit TDravLinkCodec(std::string_view AProjectDir);

    static TDravLink LinkFromJson(const TJson& AObject);
    /// With AResolve, the state of the target is added.
    TJson LinkToJson(const TDravLink& ALink, bool AResolve) const;

    TDravLink Normalize(TDravLink ALink) const;
    /// Expects a normalised link. The problem is in English, as replies carry it.
    static TProblem Validate(const TDravLink& ALink);
    static TProblem ValidateList(const TDravLinks& ALinks);

    /// A dialog loaded ALoaded and made AInput of it, while others may have changed ATodo. Their changes are kept
    /// wherever the dialog made none.
    TMergeResult<TDravLink> MergeEdited(const TJson& ATodo, const TDravLinks& ALoaded, const TDravLinks& AInput) const;

    TDravLinkResolution Resolve(const TDravLink& ALink) const;
    /// The line of the first whole-word occurrence of the symbol, else of its last part; 0 if there is none.
    static int SymbolLine(std::string_view AText, std::string_view ASymbol);

    /// Whether the link has the type and ATarget occurs in its target or file. An empty argument matches all.
    static bool Matches(const TDravLink& ALink, std::string_view ALinkType, std::string_view ATarget);
    static bool SameLink(const TDravLink& ALeft, const TDravLink& ARight);
    /// Empty for a type without a fixed set of kinds.
    static TWords KindList(std::string_view ALinkType);
    static std::string DisplayText(const TDravLink& ALink);

private:
    std::string StoredPath(const std::string& APath) const;
    TProblem MergeOne(TDravLinks& AMerged, TDravLink AEdited, const TDravLinks& AStored,
                      const TDravLinks& ALoaded) const;

    std::string FBaseDir;
};

/// The links of a to-do as they are stored, without their state.
extern const TNumberedEntries<TDravLink> LinkList;

/// "TFoo.Bar" gives "Bar".
std::string_view LastNamePart(std::string_view AName);

} // namespace Kelm::Drav
