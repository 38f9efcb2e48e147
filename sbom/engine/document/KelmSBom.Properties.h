// The CycloneDX properties that the engine knows (the BSI taxonomy and its own marks) and how a component gets each of
// them exactly once. Components passed for changing must be JSON objects. Any thread.
#pragma once

#include "platform/runtime/Json.h"

#include <span>

namespace Kelm::Sbom {

inline constexpr char BsiTaxonomyVersion[] = "0.1.2";

inline constexpr char PropertyExecutable[] = "bsi:component:executable";
inline constexpr char PropertyArchive[] = "bsi:component:archive";
inline constexpr char PropertyStructured[] = "bsi:component:structured";
inline constexpr char PropertyFileName[] = "bsi:component:filename";
inline constexpr char PropertyEffectiveLicence[] = "bsi:component:effectiveLicence";
inline constexpr char PropertyFramework[] = "delphi.framework";
inline constexpr char ToolPropertyPrefix[] = "kelm:";
inline constexpr char PropertySbomOrigin[] = "kelm:sbom-origin";
inline constexpr char PropertyVersionSource[] = "kelm:version-source";
inline constexpr char PropertyResolution[] = "kelm:resolution";

enum TSBOMPropertyScope { ppsBomMetadata, ppsComponent };
enum TSBOMPropertyCardinality { ppcExactlyOnce, ppcAtMostOnce };
enum TSBOMPropertyStatus { ppsActive, ppsDeprecated };
enum TSBOMTriState { tsUnknown, tsNo, tsYes };

struct TSBOMPropertyDef
{
    std::string_view Name;
    TSBOMPropertyScope Scope;
    TSBOMPropertyCardinality Cardinality;
    std::vector<std::string_view> AllowedValues; // none: any value
    bool Mandatory;
    TSBOMPropertyStatus Status;
    std::string_view Source; // what findings about it cite

    bool IsValidValue(std::string_view AValue) const;
};

std::span<const TSBOMPropertyDef> PropertyDefs();
// Ignores case; null for an unknown name.
const TSBOMPropertyDef* FindPropertyDef(std::string_view AName);

struct TPropertyCount
{
    int Count = 0;
    std::string FirstValue;
};

// AProperties is a "properties" array. Names are compared exactly.
TPropertyCount CountProperty(const TJson& AProperties, std::string_view AName);
bool HasProperty(const TJson& AComponent, std::string_view AName);
// The reference holds until the component's members change.
TJson& EnsurePropertiesArray(TJson& AComponent);
// False, with nothing added, for an unknown or deprecated name, a value that is empty or not allowed, and a repeat.
bool AddPropertyOnce(TJson& AProperties, std::string_view AName, std::string_view AValue);

// The data come from the engine's analysis and not from the component's maker.
void MarkThirdPartyAnalysis(TJson& AComponent);
void MarkVersionFromFileTime(TJson& AComponent);
void MarkVersionFromDirName(TJson& AComponent);
// A linked unit whose file was not found.
void MarkUnresolved(TJson& AComponent);
bool IsMarkedUnresolved(const TJson& AComponent);

struct TSBOMComponentFacts
{
    std::string FileName;
    TSBOMTriState IsExecutable = tsUnknown;
    TSBOMTriState IsArchive = tsUnknown;
    TSBOMTriState IsStructured = tsUnknown;
    std::string EffectiveLicense;

    bool HasAnything() const { return *this != TSBOMComponentFacts(); }
    bool operator==(const TSBOMComponentFacts&) const = default;
};

// What the extension tells, or the name of a Linux shared object; the licence is left to the caller.
TSBOMComponentFacts ComponentFactsFromFileName(std::string_view AFileName);
// The facts of a file known to be a program or library, such as a Linux program, whose name has no extension.
TSBOMComponentFacts ExecutableFileFacts(std::string_view AFileName);
// Both return the number of properties added, and never leave an empty "properties" array behind.
int ApplyComponentFacts(TJson& AComponent, const TSBOMComponentFacts& AFacts);
// States the licence on which all entries of a component agree, for nested components too.
int AddEffectiveLicences(TJson& AComponents);

} // namespace Kelm::Sbom
