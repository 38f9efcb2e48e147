// A gap is something that belongs to the program but that its SBOM cannot state. Gaps never stop a run; the caller
// decides whether an incomplete SBOM will do.
#pragma once

#include "platform/runtime/Text.h"

#include <set>
#include <vector>

namespace Kelm::Sbom {

class TVirtualSBOMIndex;
struct TScannedBuild;

// The kinds are part of the engine's contract; docs/sbom-generation.md explains each.
inline constexpr char GapUnresolvedUnit[] = "unresolved-unit";
inline constexpr char GapDllNotFound[] = "dll-not-found";
inline constexpr char GapModuleSbomUnreadable[] = "module-sbom-unreadable";
inline constexpr char GapModuleNotFound[] = "module-not-found";
inline constexpr char GapVirtualSbomUnreadable[] = "virtual-sbom-unreadable";
inline constexpr char GapNoComponents[] = "no-components";
inline constexpr char GapVexNotWritten[] = "vex-not-written";
inline constexpr char GapVexUnresolved[] = "vex-unresolved";

struct TGenerationGap
{
    std::string Kind;
    std::string Name;
    std::string Detail;
};

class TGenerationGaps
{
public:
    /// Keeps the first gap of a kind and name, ignoring the name's case. Logs nothing.
    void AddGap(std::string AKind, std::string AName, std::string ADetail);

    const std::vector<TGenerationGap>& Items() const { return FItems; }
    /// {"gaps":[{"kind":...,"name":...,"detail":...}]}, compact and in ASCII.
    std::string ToJsonText() const;

private:
    std::vector<TGenerationGap> FItems;
    std::set<std::pair<std::string, std::string>> FKeys;
};

/// The gaps that the scan leaves; the document and the VEX step add their own later.
void CollectGenerationGaps(const TScannedBuild& ABuild, const TVirtualSBOMIndex& AVirtualSBOMs, TGenerationGaps& AGaps);

/// Warns of everything that contradicts a project's claim that its dependencies are complete.
void CheckDependencyCompleteness(const TScannedBuild& ABuild);

} // namespace Kelm::Sbom
