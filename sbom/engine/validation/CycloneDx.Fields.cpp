/*
 * Checks the members of a JSON object against a table of what CycloneDX allows on that kind of
 * object. CheckFields picks the row by TCdxOwner, looks each member up by name, then tests its
 * kind and, where the field has one, its format. It says nothing of absent members, so the rules
 * that call it test required ones and go down to nested objects themselves. For arrays of objects
 * they use CheckEachObject, which hands each object with its own site to a callback. The table is
 * filled during static initialisation and only read afterwards.
 */
#include "sbom/engine/validation/CycloneDx.Fields.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/validation/CycloneDx.Formats.h"
#include "sbom/engine/validation/FindingTexts.h"

#include <fmt/core.h>

#include <unordered_map>

namespace Kelm::Sbom {

namespace {

// KindWord uses these values as indices into Words, so a new kind needs its word at the same
// position.
enum TCdxKind { ckString, ckBoolean, ckInteger, ckObject, ckArray, ckAny };

struct TCdxFormat
{
    bool (*Matches)(std::string_view AText);
    std::string_view Word;
};

constexpr TCdxFormat DateTime{IsRfc3339DateTime, FindingTexts::FormatDateTime.English};
constexpr TCdxFormat IdnEmail{IsIdnEmail, FindingTexts::FormatEmail.English};
constexpr TCdxFormat IriReference{IsIriReference, FindingTexts::FormatIri.English};

// Format stays null for a field that is tested for its kind alone.
struct TCdxField
{
    TCdxKind Kind;
    const TCdxFormat* Format = nullptr; // of a string, or of the strings in an array
};

// Lets a table row describe a field once for many members. The lists last only while the row is
// being built, so TOwnerFields has to copy their content into its map.
struct TFieldGroup
{
    TCdxField Field;
    std::initializer_list<std::string_view> Names;
};

struct TOwnerFields
{
    // Spreads the groups so that each name has its own entry. emplace keeps what is there, so a
    // name listed twice in one row would silently retain the field of the earlier group. The names
    // are views of string literals and need no copy.
    TOwnerFields(std::string_view AName, std::initializer_list<TFieldGroup> AGroups) : Name(AName)
    {
        for (const auto& group : AGroups)
            for (const auto name : group.Names)
                Fields.emplace(name, group.Field);
    }

    std::string_view Name;
    std::unordered_map<std::string_view, TCdxField> Fields;
};

// In the order of TCdxOwner.
// clang-format off
const TOwnerFields CdxFields[] = {
    {"bom", {
        {{ckString}, {"$schema", "bomFormat", "serialNumber", "specVersion"}},
        {{ckArray}, {"annotations", "citations", "components", "compositions", "dependencies", "externalReferences",
                     "formulation", "properties", "services", "vulnerabilities"}},
        {{ckObject}, {"declarations", "definitions", "metadata"}},
        {{ckInteger}, {"version"}},
        {{ckAny}, {"signature"}}}},
    {"metadata", {
        {{ckString, &DateTime}, {"timestamp"}},
        {{ckArray}, {"authors", "licenses", "lifecycles", "properties"}},
        {{ckObject}, {"component", "distributionConstraints", "manufacture", "manufacturer", "supplier"}},
        {{ckAny}, {"tools"}}}},
    {"component", {
        {{ckString}, {"author", "bom-ref", "copyright", "cpe", "description", "group", "mime-type", "name", "publisher",
                      "purl", "scope", "type", "version", "versionRange"}},
        {{ckArray}, {"authors", "components", "data", "externalReferences", "hashes", "licenses", "omniborId",
                     "patentAssertions", "properties", "swhid", "tags"}},
        {{ckObject}, {"cryptoProperties", "evidence", "manufacturer", "modelCard", "pedigree", "releaseNotes",
                      "supplier", "swid"}},
        {{ckBoolean}, {"isExternal", "modified"}},
        {{ckAny}, {"signature"}}}},
    {"externalReference", {
        {{ckString}, {"comment", "type"}},
        {{ckString, &IriReference}, {"url"}},
        {{ckArray}, {"hashes", "properties"}}}},
    {"hash", {
        {{ckString}, {"alg", "content"}}}},
    {"license", {
        {{ckString}, {"acknowledgement", "bom-ref", "id", "name"}},
        {{ckString, &IriReference}, {"url"}},
        {{ckArray}, {"properties"}},
        {{ckObject}, {"licensing", "text"}}}},
    {"licenseEntry", {
        {{ckObject}, {"license"}}}},
    {"licenseExpression", {
        {{ckString}, {"acknowledgement", "bom-ref", "expression"}},
        {{ckArray}, {"expressionDetails", "properties"}},
        {{ckObject}, {"licensing"}}}},
    {"organizationalEntity", {
        {{ckString}, {"bom-ref", "name"}},
        {{ckArray}, {"contact"}},
        {{ckArray, &IriReference}, {"url"}},
        {{ckObject}, {"address"}}}},
    {"organizationalContact", {
        {{ckString}, {"bom-ref", "name", "phone"}},
        {{ckString, &IdnEmail}, {"email"}}}},
    {"postalAddress", {
        {{ckString}, {"bom-ref", "country", "locality", "postOfficeBoxNumber", "postalCode", "region",
                      "streetAddress"}}}},
    {"dependency", {
        {{ckString}, {"ref"}},
        {{ckArray}, {"dependsOn", "provides"}}}},
    {"property", {
        {{ckString}, {"name", "value"}}}},
    {"tools", {
        {{ckArray}, {"components", "services"}}}},
    {"lifecyclePhase", {
        {{ckString}, {"phase"}}}},
    {"lifecycleCustom", {
        {{ckString}, {"description", "name"}}}},
};
// clang-format on
static_assert(std::extent_v<decltype(CdxFields)> == coLifecycleCustom + 1);

std::string_view KindWord(TCdxKind AKind)
{
    constexpr std::string_view Words[] = {FindingTexts::KindString.English,  FindingTexts::KindBoolean.English,
                                          FindingTexts::KindInteger.English, FindingTexts::KindObject.English,
                                          FindingTexts::KindArray.English,   FindingTexts::KindAny.English};
    return Words[AKind];
}

bool HasKind(const TJson& AValue, TCdxKind AKind)
{
    switch (AKind) {
    case ckString:
        return AValue.IsString();
    case ckBoolean:
        return AValue.IsBool();
    case ckInteger:
        // The spelling decides, not the value: 10 is an integer, 1.0 and 1e1 are not.
        return AValue.IsNumber() && AValue.Text().find_first_of(".eE") == std::string::npos;
    case ckObject:
        return AValue.IsObject();
    case ckArray:
        return AValue.IsArray();
    default:
        return true;
    }
}

void CheckFieldFormat(const TFindingSite& ASite, const TJson& AValue, std::string_view AField,
                      const TCdxFormat& AFormat)
{
    // Values that are not strings pass without a finding, since CheckFields hands over arrays as
    // well before it goes through their items. The message quotes a long value only in part.
    if (AValue.IsString() && !AFormat.Matches(AValue.AsString()))
        ASite.Error("CDX003", AField,
                    Format(FindingTexts::CdxFormatMismatch.English, Utf16Left(AValue.AsString(), 60), AFormat.Word));
}

} // namespace

void CheckFields(const TFindingSite& ASite, const TJson& AObject, TCdxOwner AOwner)
{
    // AOwner is the row number. The static_assert compares only the number of rows, so rows in the
    // wrong order would compile and objects would be checked against the wrong fields.
    const auto& owner = CdxFields[AOwner];
    for (const auto& [name, value] : AObject.Members()) {
        const auto found = owner.Fields.find(name);
        // The branches exclude one another: an unknown member has no kind to test, and the format
        // matters only once the kind is right.
        if (found == owner.Fields.end()) {
            ASite.Error("CDX008", name, Format(FindingTexts::CdxNotAField.English, name, owner.Name, CdxVersion),
                        R"(Own information belongs in "properties".)");
        } else if (const auto [kind, format] = found->second; !HasKind(value, kind)) {
            ASite.Error("CDX009", name, Format(FindingTexts::CdxMustBeKind.English, name, KindWord(kind)));
        } else if (format) {
            // The call covers a single string and the loop an array of strings; whichever does not
            // apply does nothing. In the url array of an organizationalEntity the second entry is
            // reported as url[1].
            CheckFieldFormat(ASite, value, name, *format);
            for (std::size_t i = 0; i < value.Items().size(); ++i)
                CheckFieldFormat(ASite, value[i], fmt::format("{}[{}]", name, i), *format);
        }
    }
}

void CheckEachObject(const TFindingSite& ASite, const TJson& AHolder, std::string_view AName,
                     const TObjectCheck& ACheck)
{
    // The index advances for elements that are not objects too, so sites match the positions in
    // the document: [{}, 5, {}] calls ACheck at 0 and 2 and reports CDX009 at 1.
    for (std::size_t index = 0; const auto& element : AHolder[AName].Items()) {
        const auto site = ASite.Item(AName, index++);
        if (element.IsObject())
            ACheck(site, element);
        else
            site.Error("CDX009", "", FindingTexts::CdxEntryNotObject.English);
    }
}

} // namespace Kelm::Sbom
