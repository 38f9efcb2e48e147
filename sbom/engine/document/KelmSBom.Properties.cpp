/*
 * Keeps one table of property definitions and lets it decide what may enter a component's
 * "properties" array. The marks, the facts of a file and the licence walk all reach
 * AddPropertyOnce, which appends an entry only when AddableDef has found an active definition, an
 * accepted value and no earlier entry of that name. Callers that hold a component go through
 * AddToComponent, which asks first and makes the array afterwards. Nothing outlives a call except
 * the table, which is built on first use and not changed after that.
 */
#include "sbom/engine/document/KelmSBom.Properties.h"

#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/licenses/KelmSBom.Licenses.h"

#include <algorithm>

namespace Kelm::Sbom {

namespace {

constexpr auto BsiSource = "BSI TR-03183-2 v2.1.0, Taxonomie 0.1.2";
constexpr auto ThirdPartyAnalysis = "third-party-analysis";
constexpr auto FromFileTime = "file-modification-time";
constexpr auto FromDirName = "directory-name";
constexpr auto Unresolved = "unresolved";

// Null when the property may not be added.
const TSBOMPropertyDef* AddableDef(const TJson& AProperties, std::string_view AName, std::string_view AValue)
{
    // The lookup ignores case, while the count and the stored entry use def->Name. A name passed
    // as "BSI:Component:Archive" is therefore checked and written in the table's spelling, and
    // cannot add a second entry beside it.
    const auto* def = FindPropertyDef(AName);
    // An empty value has to be refused here, because IsValidValue accepts it for a property
    // without a word list. Callers rely on this and pass empty text for facts they do not know.
    const bool addable = def && def->Status == ppsActive && !AValue.empty() && def->IsValidValue(AValue) &&
                         CountProperty(AProperties, def->Name).Count == 0;
    return addable ? def : nullptr;
}

bool AddToComponent(TJson& AComponent, std::string_view AName, std::string_view AValue)
{
    // The test runs before EnsurePropertiesArray, so a refused value does not leave a new, empty
    // array in the component.
    return AddableDef(AComponent["properties"], AName, AValue) &&
           AddPropertyOnce(EnsurePropertiesArray(AComponent), AName, AValue);
}

// The table lists the word for "yes" first.
std::string_view WordFor(std::string_view AName, TSBOMTriState AState)
{
    // AName must be in the table and have both words. For PropertyArchive, tsNo picks index 1, "no
    // archive"; tsUnknown gives an empty word, which AddableDef then refuses.
    return AState == tsUnknown ? "" : FindPropertyDef(AName)->AllowedValues[AState == tsYes ? 0 : 1];
}

int AddEffectiveLicencesAt(std::span<TJson> AComponents, int ADepth)
{
    int added = 0;
    for (auto& component : AComponents) {
        // The bool counts as 0 or 1, so an empty licence text or a licence already stated adds
        // nothing to the sum.
        added += AddToComponent(component, PropertyEffectiveLicence, CommonLicenseOf(component["licenses"]));
        // Components at level 64 are still handled but their children are not, which bounds the
        // recursion however deep the document goes.
        if (ADepth < MaxComponentDepth)
            added += AddEffectiveLicencesAt(EditItemsOf(component, "components"), ADepth + 1);
    }
    return added;
}

/// "libz.so", or with the version of its interface, "libz.so.1.2".
bool IsSharedObjectName(std::string_view AName)
{
    // Searching a lower-case copy lets "libz.SO" count as well. A name with nothing before its
    // ".so" is no library name.
    const auto at = LowerCase(AName).rfind(".so");
    if (at == std::string::npos || at == 0)
        return false;
    // For "libz.so.1.2" the rest is ".1.2" and passes. "libz.so." fails on its closing dot,
    // "libz.so.conf" on its letters, and "my.sound" because "und" does not begin with a dot.
    const auto version = AName.substr(at + 3);
    return version.empty() ||
           (version.starts_with('.') && version.back() != '.' && std::ranges::all_of(version, [](char ACharacter) {
                return ACharacter == '.' || IsAsciiDigit(ACharacter);
            }));
}

} // namespace

bool TSBOMPropertyDef::IsValidValue(std::string_view AValue) const
{
    // Words are compared exactly, so "Archive" does not pass for "archive".
    return AllowedValues.empty() || std::ranges::count(AllowedValues, AValue) > 0;
}

// The table is a local static: the language builds it once even when several threads come first
// together, and pointers into it stay good afterwards. The deprecated row can be looked up but not
// added.
std::span<const TSBOMPropertyDef> PropertyDefs()
{
    // clang-format off
    static const TSBOMPropertyDef Defs[] = {
        {PropertyExecutable, ppsComponent, ppcExactlyOnce, {"executable", "non-executable"}, true, ppsActive, BsiSource},
        {PropertyArchive, ppsComponent, ppcExactlyOnce, {"archive", "no archive"}, true, ppsActive, BsiSource},
        {PropertyStructured, ppsComponent, ppcExactlyOnce, {"structured", "unstructured"}, true, ppsActive, BsiSource},
        {PropertyFileName, ppsComponent, ppcAtMostOnce, {}, true, ppsActive, BsiSource},
        {PropertyEffectiveLicence, ppsComponent, ppcExactlyOnce, {}, false, ppsActive, BsiSource},
        {"bsi:component:associatedLicences", ppsComponent, ppcExactlyOnce, {}, false, ppsDeprecated,
         "BSI TR-03183-2 v2.0.0, Taxonomie 0.1.2"},
        {PropertyFramework, ppsBomMetadata, ppcAtMostOnce, {}, false, ppsActive,
         "KELM SBOM Generator (historischer Name, ohne Namensraum)"},
        {PropertySbomOrigin, ppsComponent, ppcAtMostOnce, {ThirdPartyAnalysis}, false, ppsActive,
         "KELM SBOM Generator (Drittanalyse statt Herstellererklärung)"},
        {PropertyVersionSource, ppsComponent, ppcAtMostOnce, {FromFileTime, FromDirName}, false, ppsActive,
         "KELM SBOM Generator (Version aus dem Änderungsdatum oder dem Ordnernamen, BSI TR-03183-2 v2.1.0, 5.2.2)"},
        {PropertyResolution, ppsComponent, ppcAtMostOnce, {Unresolved}, false, ppsActive,
         "KELM SBOM Generator (gelinkte Unit ohne auffindbare Datei, BSI TR-03183-2 v2.1.0, 3.2.1)"},
    };
    // clang-format on
    return Defs;
}

const TSBOMPropertyDef* FindPropertyDef(std::string_view AName)
{
    for (const auto& def : PropertyDefs())
        if (SameText(def.Name, AName))
            return &def;
    return nullptr;
}

TPropertyCount CountProperty(const TJson& AProperties, std::string_view AName)
{
    TPropertyCount found;
    // The count is raised only for a matching name, and only the first match sets the value:
    // entries with "a" and then "b" under one name give 2 and "a".
    for (const auto& property : ObjectsOf(AProperties))
        if (JsonGetStr(property, "name") == AName && ++found.Count == 1)
            found.FirstValue = JsonGetStr(property, "value");
    return found;
}

bool HasProperty(const TJson& AComponent, std::string_view AName)
{
    return CountProperty(AComponent["properties"], AName).Count > 0;
}

TJson& EnsurePropertiesArray(TJson& AComponent)
{
    return EnsureArray(AComponent, "properties");
}

bool AddPropertyOnce(TJson& AProperties, std::string_view AName, std::string_view AValue)
{
    // A value that is no array is refused before anything is looked up or appended.
    const auto* def = AProperties.IsArray() ? AddableDef(AProperties, AName, AValue) : nullptr;
    if (def)
        AProperties.Append(TJson::Object({{"name", def->Name}, {"value", AValue}}));
    return def != nullptr;
}

void MarkThirdPartyAnalysis(TJson& AComponent)
{
    AddToComponent(AComponent, PropertySbomOrigin, ThirdPartyAnalysis);
}

void MarkVersionFromFileTime(TJson& AComponent)
{
    AddToComponent(AComponent, PropertyVersionSource, FromFileTime);
}

void MarkVersionFromDirName(TJson& AComponent)
{
    AddToComponent(AComponent, PropertyVersionSource, FromDirName);
}

void MarkUnresolved(TJson& AComponent)
{
    AddToComponent(AComponent, PropertyResolution, Unresolved);
}

bool IsMarkedUnresolved(const TJson& AComponent)
{
    // Only the first entry of that name decides. Without one, FirstValue is empty and the answer
    // is false.
    return CountProperty(AComponent["properties"], PropertyResolution).FirstValue == Unresolved;
}

TSBOMComponentFacts ExecutableFileFacts(std::string_view AFileName)
{
    return {.FileName = ExtractFileName(TrimView(AFileName)),
            .IsExecutable = tsYes,
            .IsArchive = tsNo,
            .IsStructured = tsNo};
}

TSBOMComponentFacts ComponentFactsFromFileName(std::string_view AFileName)
{
    const auto name = ExtractFileName(TrimView(AFileName));
    const auto extension = ExtractFileExt(name);
    // A shared object is recognised by its whole name, since the last extension of "libz.so.1.2"
    // is just ".2".
    if (MatchText(extension, {".exe", ".dll", ".bpl", ".ocx", ".sys"}) || IsSharedObjectName(name))
        return ExecutableFileFacts(name);
    if (MatchText(extension, {".lib", ".a", ".zip", ".7z", ".tar", ".jar"}))
        return {.FileName = name, .IsExecutable = tsNo, .IsArchive = tsYes, .IsStructured = tsYes};
    // The three states stay tsUnknown, so ApplyComponentFacts can add the file name but makes no
    // claim about the kind of file.
    return {.FileName = name};
}

int ApplyComponentFacts(TJson& AComponent, const TSBOMComponentFacts& AFacts)
{
    const auto license = SingleLicenseOf(AFacts.EffectiveLicense);
    // The pairs are views into AFacts and the local licence text, both of which must live until
    // the loop below ends.
    const std::pair<std::string_view, std::string_view> properties[] = {
        {PropertyExecutable, WordFor(PropertyExecutable, AFacts.IsExecutable)},
        {PropertyArchive, WordFor(PropertyArchive, AFacts.IsArchive)},
        {PropertyStructured, WordFor(PropertyStructured, AFacts.IsStructured)},
        {PropertyFileName, AFacts.FileName},
        {PropertyEffectiveLicence, license},
    };
    int added = 0;
    // With the facts of "app.zip", an empty licence text and a component without properties, this
    // adds "non-executable", "archive", "structured" and the file name, and returns 4. A second
    // call returns 0.
    for (const auto& [name, value] : properties)
        added += AddToComponent(AComponent, name, value);
    return added;
}

int AddEffectiveLicences(TJson& AComponents)
{
    return AComponents.IsArray() ? AddEffectiveLicencesAt(AComponents.EditItems(), 1) : 0;
}

} // namespace Kelm::Sbom
