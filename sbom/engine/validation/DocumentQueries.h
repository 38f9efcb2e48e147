// Questions about a CycloneDX document that several rule sets ask. Results point into the document. Any thread.
#pragma once

#include "platform/runtime/Json.h"

#include <span>
#include <unordered_set>

namespace Kelm::Sbom {

using TRefSet = std::unordered_set<std::string_view>;

// The bom-ref, else the purl, else the name.
std::string_view ComponentLabel(const TJson& AComponent);

// A manufacturer or supplier, which older documents sometimes write as an array.
const TJson& EntityObject(const TJson& AParent, std::string_view AName);
bool EntityHasContact(const TJson& AEntity);

enum THashPlace { hpComponent, hpDistribution, hpDistributionIntake };

struct THashEntry
{
    std::string_view Alg;
    THashPlace Place;
};

// The component's own hashes, then those of its distribution references; hashes without a value are left out.
std::vector<THashEntry> HashEntriesOf(const TJson& AComponent);
// An empty algorithm stands for any.
bool HasHash(std::span<const THashEntry> AEntries, THashPlace APlace, std::string_view AAlg = {});

struct TPlacedComponent
{
    const TJson& Comp;
    std::string Location;
    bool IsPrimary;
};

// The primary component first, each component before its own, down to MaxComponentDepth.
std::vector<TPlacedComponent> ComponentList(const TJson& ADocument);
// Whether the component is delivered as a file, as opposed to being linked into one.
bool IsOwnFile(const TPlacedComponent& AEntry, std::span<const THashEntry> AHashes);

// The members of a dependencies entry that list bom-refs.
inline constexpr std::string_view DependencyTargetLists[] = {"dependsOn", "provides"};
// The "ref" of every object in "dependencies".
TRefSet DependencyRefs(const TJson& ADocument);
void InsertStrings(TRefSet& ASet, const TJson& AArray);

// 7 for "1.7"; nothing for a text that is no 1.x version.
std::optional<int> SpecMinorVersion(std::string_view AVersion);

} // namespace Kelm::Sbom
