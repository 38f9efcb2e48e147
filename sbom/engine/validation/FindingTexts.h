// The messages of validation findings. The engine writes them in English, as the console tools print them and the
// reports and answers keep them; the SBOM editor shows them in the windows' language by reading their values back
// out of them with the same wording.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Sbom::FindingTexts {

// The first string is the key, the constant's name after "Finding."; the second is the English
// text with %s for each value. Reports keep finished messages, so once the text is changed,
// messages written before no longer fit it and their values cannot be read back with it. Here the
// document's spelling comes first and the taxonomy's second.
inline constexpr Loc::TWording BsiPropertyCase{
    "Finding.BsiPropertyCase",
    "\"%s\" is written differently in the taxonomy: \"%s\" - property names are case-sensitive."};
// This text also fits CdxFormatMismatch, which would take everything between "is not" and the last
// full stop as one value. It therefore has to stand above that wording in All.
inline constexpr Loc::TWording BsiPropertyUnknown{
    "Finding.BsiPropertyUnknown", "\"%s\" is not defined in taxonomy %s - a typo, or a newer version of the taxonomy."};
// A supplier's contact is not accepted in the creator's place. That makes this a different finding
// from BsiNoContact, which reports that contact details are lacking.
inline constexpr Loc::TWording BsiOnlySupplierContact{
    "Finding.BsiOnlySupplierContact",
    "%s: only the supplier carries contact details. The supplier is the vendor, not the creator; the TR maps the creator to manufacturer."};
// The value opens the sentence, so it needs a capital letter: SubjectCreator gives "Creator
// without contact details: ...". EntityHasContact tests the same choice, as a url or one contact
// with an e-mail is enough for it.
inline constexpr Loc::TWording BsiNoContact{
    "Finding.BsiNoContact", "%s without contact details: the TR requires an e-mail address, or a URL instead."};
inline constexpr Loc::TWording BsiIdInName{"Finding.BsiIdInName",
                                           "\"%s\" is an SPDX identifier or expression, but stands in license.name."};
inline constexpr Loc::TWording BsiNameNotSpdx{"Finding.BsiNameNotSpdx",
                                              "Licence \"%s\" is not named by an SPDX identifier or expression."};
// This one quotes the value it rejects; an empty value has BsiEffectiveLicenceEmpty instead.
inline constexpr Loc::TWording BsiEffectiveLicenceInvalid{
    "Finding.BsiEffectiveLicenceInvalid", "Effective licence \"%s\" is not an SPDX identifier or expression."};
// CdxSpecVersionOlder and CdxSpecVersionUnknown open with the same words. What follows the
// semicolon tells the three apart when a message is read back, so those parts must stay distinct.
inline constexpr Loc::TWording BsiSpecVersionOld{
    "Finding.BsiSpecVersionOld", "The document states CycloneDX %s; the TR requires version %s or later."};
inline constexpr Loc::TWording BsiPropertyMissing{"Finding.BsiPropertyMissing",
                                                  "Mandatory property \"%s\" is missing on this component."};
// The third value is itself a wording, BsiExactlyOnce or BsiAtMostOnce. With a count of 2 the
// first of them gives: "x" occurs 2 times, it must occur exactly once.
inline constexpr Loc::TWording BsiPropertyRepeated{"Finding.BsiPropertyRepeated", "\"%s\" occurs %s times, %s."};
// The rejected value comes first and the property's name second. Swapped, the sentence would still
// read well but state the wrong thing.
inline constexpr Loc::TWording BsiValueNotAllowed{"Finding.BsiValueNotAllowed",
                                                  "Value \"%s\" is not allowed for \"%s\"."};
inline constexpr Loc::TWording BsiPropertyOnComponent{"Finding.BsiPropertyOnComponent",
                                                      "\"%s\" does not belong on a component."};
inline constexpr Loc::TWording BsiPropertyDeprecated{"Finding.BsiPropertyDeprecated",
                                                     "\"%s\" is marked as deprecated in the taxonomy."};
// The spelling is part of the text that is matched: "licence" here and "license" in
// CdxInvalidLicenseId. Both fit CdxFormatMismatch as well and have to come before it in All.
inline constexpr Loc::TWording BsiNotSpdxId{"Finding.BsiNotSpdxId", "\"%s\" is not an SPDX licence identifier."};
inline constexpr Loc::TWording BsiExpressionInvalid{"Finding.BsiExpressionInvalid",
                                                    "\"%s\" is not a valid SPDX licence expression."};
// The first value stands without quotes as a common word and the second is a name, as in: The SBOM
// of the application "x" lists no components.
inline constexpr Loc::TWording CdxNoComponents{
    "Finding.CdxNoComponents",
    "The SBOM of the %s \"%s\" lists no components - as a statement of what it contains it is almost certainly incomplete."};
// The second value is the place that already has the bom-ref, such as "$.components[3]", so that
// the reader can find both uses.
inline constexpr Loc::TWording CdxBomRefRepeated{
    "Finding.CdxBomRefRepeated", "bom-ref \"%s\" is already used at %s - every bom-ref must be unique within the BOM."};
// JSON leaves open what a reader does with several members of one name: it may keep the first, the
// last or all of them. The same document can then mean different things to different tools.
inline constexpr Loc::TWording CdxMemberRepeated{
    "Finding.CdxMemberRepeated",
    "The member \"%s\" appears %s times in this object - readers disagree on which one counts."};
// The stated version comes first, and the one whose rules were applied second.
inline constexpr Loc::TWording CdxSpecVersionOlder{
    "Finding.CdxSpecVersionOlder", "The document states CycloneDX %s; it was checked against the rules of %s."};
// The stated version can be any text here, hence the quotes. SpecMinorVersion gives nothing for
// "2.0" or "1.x", for instance.
inline constexpr Loc::TWording CdxSpecVersionUnknown{
    "Finding.CdxSpecVersionUnknown",
    "The document states CycloneDX \"%s\"; the check knows the versions 1.x up to %s."};
// ListNested stops at MaxComponentDepth and leaves no mark in its list, so it takes a finding like
// this to tell the reader that part of the tree was left out.
inline constexpr Loc::TWording CdxComponentsTooDeep{
    "Finding.CdxComponentsTooDeep",
    "Components are nested deeper than %s levels; the components below this point are not checked."};
// JSON levels add up faster than component levels: "$.components[0].components[0]" is the second
// level of components but four steps below the root.
inline constexpr Loc::TWording CdxTooDeep{
    "Finding.CdxTooDeep",
    "The document is nested deeper than %s JSON levels; bom-refs below this point are not checked."};
// The values are the member, the object it stands in and the version, in that order. The version
// belongs to the statement, since a later one may add the field.
inline constexpr Loc::TWording CdxNotAField{"Finding.CdxNotAField", "\"%s\" is not a field of %s in CycloneDX %s."};
// The second value is the type the member needs, not the type the component has.
inline constexpr Loc::TWording CdxMemberNeedsType{"Finding.CdxMemberNeedsType",
                                                  "\"%s\" is only allowed for components of type \"%s\"."};
// The lower case counts: a UUID written with capital A to F does not match this pattern, although
// UUIDs are generally read without regard to case.
inline constexpr Loc::TWording CdxSerialPattern{"Finding.CdxSerialPattern",
                                                "\"%s\" does not match the pattern urn:uuid:<uuid> (lower case)."};
// "pkg:generic/zlib" has this shape; "pkg:zlib" has not, as it lacks the type.
inline constexpr Loc::TWording CdxInvalidPurl{"Finding.CdxInvalidPurl",
                                              "\"%s\" is not a valid package URL (pkg:<type>/<name>, no blanks)."};
// The two forms can be told by their start, "cpe:2.3:" for the formatted string and "cpe:/" for
// the URI.
inline constexpr Loc::TWording CdxInvalidCpe{"Finding.CdxInvalidCpe",
                                             "\"%s\" is not a valid CPE (2.3 formatted string or 2.2 URI)."};
// Two hex digits make a byte, so the lengths stand for 16, 20, 32, 48 and 64 bytes, as MD5, SHA-1,
// SHA-256, SHA-384 and SHA-512 produce. A value of 63 characters fits none of them.
inline constexpr Loc::TWording CdxInvalidHashValue{
    "Finding.CdxInvalidHashValue", "\"%s\" is not a valid hash value (hex digits, 32/40/64/96/128 characters)."};
inline constexpr Loc::TWording CdxInvalidLicenseId{"Finding.CdxInvalidLicenseId",
                                                   "\"%s\" is not an SPDX license ID (spdx.schema.json)."};
inline constexpr Loc::TWording CdxInvalidRefType{"Finding.CdxInvalidRefType",
                                                 "\"%s\" is not a valid externalReference type."};
// Wordings of the form "is not a valid ..." all fit CdxFormatMismatch too. If that came first, a
// message on the scope "x" would be read as the values "x" and "a valid scope", and the latter is
// no wording that could be translated.
inline constexpr Loc::TWording CdxInvalidType{"Finding.CdxInvalidType", "\"%s\" is not a valid component.type."};
inline constexpr Loc::TWording CdxInvalidPhase{"Finding.CdxInvalidPhase", "\"%s\" is not a valid lifecycle phase."};
inline constexpr Loc::TWording CdxInvalidHashAlg{"Finding.CdxInvalidHashAlg", "\"%s\" is not a valid hash algorithm."};
inline constexpr Loc::TWording CdxInvalidAck{"Finding.CdxInvalidAck", "\"%s\" is not a valid acknowledgement."};
inline constexpr Loc::TWording CdxInvalidScope{"Finding.CdxInvalidScope", "\"%s\" is not a valid scope."};
inline constexpr Loc::TWording CdxNotCycloneDx{"Finding.CdxNotCycloneDx", "\"%s\" is not a CycloneDX document."};
// The quoted text is the reference, such as an entry of dependsOn, and not the component that was
// meant.
inline constexpr Loc::TWording CdxUnknownRef{"Finding.CdxUnknownRef", "\"%s\" is not a bom-ref of this SBOM."};
// It also fits MemberMissing, with the words "Mandatory field" and the quoted name as the one
// value, and so has to come before it in All. BsiPropertyMissing goes on after "is missing" and
// does not fit it.
inline constexpr Loc::TWording CdxFieldMissing{"Finding.CdxFieldMissing", "Mandatory field \"%s\" is missing."};
// The marker is a value here, while the wordings for an unknown producer, version, license or
// author have NOASSERTION fixed in their text.
inline constexpr Loc::TWording CisaToolVersionUnknown{"Finding.CisaToolVersionUnknown",
                                                      "Version of the tool \"%s\" is marked as unknown (%s)."};
inline constexpr Loc::TWording CisaToolVersionMissing{"Finding.CisaToolVersionMissing",
                                                      "Version of the tool \"%s\" is missing."};
// "Only" carries the meaning: with one approved hash beside the others the sentence would be
// untrue.
inline constexpr Loc::TWording CisaHashNotApproved{"Finding.CisaHashNotApproved",
                                                   "Only hash algorithms that NIST does not approve (%s)."};
// A document of version 1.4 has no field for the context, so nothing can be filled in.
// CisaContextMissing tells of a context that is simply not given.
inline constexpr Loc::TWording CisaNoContextInVersion{
    "Finding.CisaNoContextInVersion",
    "CycloneDX %s cannot state the generation context; metadata.lifecycles exists from CycloneDX 1.5 on."};
// HashEntriesOf keeps the two places apart: the component's own hashes are hpComponent, those of a
// "distribution" reference hpDistribution. This message is about a SHA-512 that has only the
// first.
inline constexpr Loc::TWording BsiSha512OnlyInHashes{
    "Finding.BsiSha512OnlyInHashes",
    "SHA-512 stands only in hashes; the TR maps the hash of the deployable component to an external reference of type \"distribution\"."};
// An entry without dependsOn still puts its ref into DependencyRefs, so an empty entry is enough
// to appear there. Without any entry, "has no dependencies" looks the same as "was not examined".
inline constexpr Loc::TWording BsiGraphMissing{
    "Finding.BsiGraphMissing",
    "The dependency graph is missing - every component must appear in dependencies, without own dependencies as an empty entry."};
// This does not say that components are lacking. The list may be complete, but the document does
// not state it.
inline constexpr Loc::TWording CisaCompletenessNotStated{
    "Finding.CisaCompletenessNotStated",
    "Completeness is not stated: without compositions a recipient cannot tell whether all components, transitive ones included, are listed."};
// A name is present but in a weaker role; CisaProducerMissing is the wording for a producer that
// is not there.
inline constexpr Loc::TWording CisaOnlySupplier{
    "Finding.CisaOnlySupplier",
    "Only the supplier or publisher is named. The producer is the entity that created the component; a supplier may only distribute it."};
inline constexpr Loc::TWording CisaAuthorMissing{
    "Finding.CisaAuthorMissing",
    "SBOM author is missing: neither metadata.authors nor metadata.manufacturer names the entity that created the SBOM."};
inline constexpr Loc::TWording CdxPrimaryExternal{
    "Finding.CdxPrimaryExternal",
    "The primary component (metadata.component) is part of the product itself - isExternal must be false here."};
// IsOwnFile draws this line: it is false for a component that is not the primary one and has
// neither a hash of its own, nor one at a "distribution" reference, nor a file name.
inline constexpr Loc::TWording BsiNoHashLogical{
    "Finding.BsiNoHashLogical",
    "No hash - allowed for a logical component that is not a file of its own (statically linked)."};
// Licences are present here, unlike with BsiLicenceMissing. One marked "declared" does not fill
// the gap.
inline constexpr Loc::TWording BsiNoneConcluded{
    "Finding.BsiNoneConcluded", "No distribution licence: none of the licences is marked as \"concluded\"."};
inline constexpr Loc::TWording BsiLicenceWithoutId{
    "Finding.BsiLicenceWithoutId", "Licence without an SPDX identifier; a licence text does not replace it."};
inline constexpr Loc::TWording BsiMetadataMissing{
    "Finding.BsiMetadataMissing", "metadata is missing - without it creator and timestamp cannot be stated."};
inline constexpr Loc::TWording BsiPrimaryMissing{
    "Finding.BsiPrimaryMissing", "metadata.component is missing - the product itself is not described."};
// The gap is that of BsiPrimaryMissing, and the two texts begin alike. Reading back has only the
// text to go by, so two such wordings must not become the same word for word, or the earlier one
// in All takes the messages of both.
inline constexpr Loc::TWording CisaPrimaryMissing{
    "Finding.CisaPrimaryMissing", "metadata.component is missing - the described component is not named."};
inline constexpr Loc::TWording BsiCompositionsMissing{
    "Finding.BsiCompositionsMissing", "The completeness of the dependencies is not stated - compositions is missing."};
inline constexpr Loc::TWording BsiNoBomRef{"Finding.BsiNoBomRef",
                                           "Component without bom-ref - it cannot appear in the dependency graph."};
inline constexpr Loc::TWording CisaNoBomRef{
    "Finding.CisaNoBomRef", "Component without bom-ref - it cannot take part in a dependency relationship."};
inline constexpr Loc::TWording CdxNoBomRef{
    "Finding.CdxNoBomRef", "Component without bom-ref - it cannot be referenced in the dependencies graph."};
inline constexpr Loc::TWording CdxPrimaryNoBomRef{
    "Finding.CdxPrimaryNoBomRef", "The primary component has no bom-ref - the dependencies graph cannot reference it."};
// Before the build there is no file to compute a hash from, so this is kept apart from
// CisaHashMissing.
inline constexpr Loc::TWording CisaNoHashBeforeBuild{
    "Finding.CisaNoHashBeforeBuild", "No hash - an SBOM generated before the build has no executable artifact yet."};
inline constexpr Loc::TWording CdxExternalExcluded{
    "Finding.CdxExternalExcluded",
    "isExternal may only be true for runtime components - this one has scope \"excluded\"."};
inline constexpr Loc::TWording CdxRangeNotExternal{
    "Finding.CdxRangeNotExternal", "\"versionRange\" is only allowed for an external component (isExternal true)."};
// A version names one release and a range a set of them, so together they could contradict each
// other. The member names are fixed in the text, and the message has no values to read back.
inline constexpr Loc::TWording CdxVersionAndRange{"Finding.CdxVersionAndRange",
                                                  "\"version\" and \"versionRange\" must not be present together."};
// A BOM-Link points into another BOM, so a bom-ref with this prefix could be taken for a reference
// to a different document.
inline constexpr Loc::TWording CdxBomRefPrefix{
    "Finding.CdxBomRefPrefix", "A bom-ref should not start with \"urn:cdx:\" - that is the prefix of BOM-Links."};
// The two names differ only by the final "r": the old member is "manufacture", its replacement
// "manufacturer".
inline constexpr Loc::TWording CdxManufactureDeprecated{
    "Finding.CdxManufactureDeprecated", "\"manufacture\" is deprecated - use metadata.component.manufacturer."};
// It also fits CdxMustBeKind, as "tools" and "an object (or the deprecated array form)", and has
// to come before it in All.
inline constexpr Loc::TWording CdxToolsKind{"Finding.CdxToolsKind",
                                            "\"tools\" must be an object (or the deprecated array form)."};
inline constexpr Loc::TWording CdxToolsLegacy{"Finding.CdxToolsLegacy",
                                              "metadata.tools as an array is the deprecated legacy form."};
// Exactly one of the two must be there. This wording is for both at once, CdxLicenseNeedsIdOrName
// for neither.
inline constexpr Loc::TWording CdxLicenseIdAndName{"Finding.CdxLicenseIdAndName",
                                                   "A license has either an SPDX \"id\" or a \"name\", not both."};
inline constexpr Loc::TWording CdxLicenseNeedsIdOrName{"Finding.CdxLicenseNeedsIdOrName",
                                                       "A license needs an SPDX \"id\" or a \"name\"."};
// This concerns the entry in licenses, one level above the license object that
// CdxLicenseNeedsIdOrName speaks of.
inline constexpr Loc::TWording CdxEntryNeedsLicense{"Finding.CdxEntryNeedsLicense",
                                                    "A licenses entry needs either \"license\" or \"expression\"."};
inline constexpr Loc::TWording CdxLifecycleNeedsPhase{"Finding.CdxLifecycleNeedsPhase",
                                                      "A lifecycle needs a \"phase\" or a \"name\"."};
inline constexpr Loc::TWording CdxDependencyNoRef{"Finding.CdxDependencyNoRef", "dependencies entry without \"ref\"."};
// The text names no value, so the finding's location has to say which entry is meant, such as
// "$.dependencies[2].dependsOn[0]". InsertStrings passes over such an entry.
inline constexpr Loc::TWording CdxEntryNotString{"Finding.CdxEntryNotString",
                                                 "This entry must be a string (a bom-ref)."};
inline constexpr Loc::TWording CdxEntryNotObject{"Finding.CdxEntryNotObject", "This entry must be an object."};
inline constexpr Loc::TWording CisaNoIdentifier{"Finding.CisaNoIdentifier",
                                                "No software identifier (purl, CPE, SWID, OmniBOR or SWHID)."};
inline constexpr Loc::TWording CisaLicenseUnidentified{
    "Finding.CisaLicenseUnidentified", "The license is named without an SPDX identifier, expression, URL or text."};
inline constexpr Loc::TWording CisaNoSignature{"Finding.CisaNoSignature",
                                               "The SBOM carries no signature of its author in the document."};
inline constexpr Loc::TWording CisaSerialMissing{
    "Finding.CisaSerialMissing", "serialNumber is missing - versions of this SBOM cannot be told apart."};
inline constexpr Loc::TWording CisaSerialNotUuid{"Finding.CisaSerialNotUuid",
                                                 "serialNumber is not a UUID URN (RFC 9562)."};
inline constexpr Loc::TWording CisaContextMissing{"Finding.CisaContextMissing",
                                                  "The generation context is missing (metadata.lifecycles)."};
inline constexpr Loc::TWording CisaNoTool{"Finding.CisaNoTool", "No tool is named that generated the SBOM."};
inline constexpr Loc::TWording CisaSbomVersionMissing{"Finding.CisaSbomVersionMissing",
                                                      "The version of the SBOM is missing."};
inline constexpr Loc::TWording CisaNoDependencies{"Finding.CisaNoDependencies",
                                                  "The dependency relationships are missing."};
inline constexpr Loc::TWording CisaPrimaryNoRelationship{"Finding.CisaPrimaryNoRelationship",
                                                         "The described component has no dependency relationship."};
inline constexpr Loc::TWording CisaNotInRelationships{"Finding.CisaNotInRelationships",
                                                      "Component does not appear in the dependency relationships."};
inline constexpr Loc::TWording BsiNotInGraph{"Finding.BsiNotInGraph",
                                             "Component is missing from the dependency graph."};
// This is about one component, while BsiCompositionsMissing is about a document without any
// compositions.
inline constexpr Loc::TWording BsiCompletenessNotStated{
    "Finding.BsiCompletenessNotStated", "The completeness of this component's dependencies is not stated."};
inline constexpr Loc::TWording BsiEffectiveLicenceEmpty{"Finding.BsiEffectiveLicenceEmpty",
                                                        "The effective licence cannot be determined (empty value)."};
inline constexpr Loc::TWording BsiSha512Missing{"Finding.BsiSha512Missing",
                                                "SHA-512 of the deliverable component is missing."};
inline constexpr Loc::TWording BsiLicenceMissing{"Finding.BsiLicenceMissing", "Distribution licence is missing."};
inline constexpr Loc::TWording CisaHashMissing{"Finding.CisaHashMissing",
                                               "Hash of the executable component artifact is missing."};
// Unknown and missing are two findings: with NOASSERTION the document says openly that it makes no
// statement, and without a producer it says nothing.
inline constexpr Loc::TWording CisaProducerUnknown{"Finding.CisaProducerUnknown",
                                                   "Component producer is marked as unknown (NOASSERTION)."};
inline constexpr Loc::TWording CisaVersionUnknown{"Finding.CisaVersionUnknown",
                                                  "Component version is marked as unknown (NOASSERTION)."};
inline constexpr Loc::TWording CisaLicenseUnknown{"Finding.CisaLicenseUnknown",
                                                  "Component license is marked as unknown (NOASSERTION)."};
inline constexpr Loc::TWording CisaAuthorUnknown{"Finding.CisaAuthorUnknown",
                                                 "SBOM author is marked as unknown (NOASSERTION)."};
inline constexpr Loc::TWording CisaProducerMissing{"Finding.CisaProducerMissing", "Component producer is missing."};
inline constexpr Loc::TWording CisaLicenseMissing{"Finding.CisaLicenseMissing", "Component license is missing."};
inline constexpr Loc::TWording ComponentNameMissing{"Finding.ComponentNameMissing", "Component name is missing."};
inline constexpr Loc::TWording ComponentVersionMissing{"Finding.ComponentVersionMissing",
                                                       "Component version is missing."};
inline constexpr Loc::TWording TimestampMissing{"Finding.TimestampMissing", "Timestamp of the SBOM is missing."};
// This is the number of the BOM's own revision, not the CycloneDX version in specVersion. A 0 is
// below the range.
inline constexpr Loc::TWording CdxVersionStartsAtOne{"Finding.CdxVersionStartsAtOne", "The BOM version starts at 1."};
inline constexpr Loc::TWording CdxPropertyNoName{"Finding.CdxPropertyNoName", "Property without a name."};
inline constexpr Loc::TWording CdxHashNoAlg{"Finding.CdxHashNoAlg", "Hash without an algorithm."};
inline constexpr Loc::TWording CdxHashNoValue{"Finding.CdxHashNoValue", "Hash without a value."};
inline constexpr Loc::TWording CdxRefNoType{"Finding.CdxRefNoType", "externalReference without a type."};
inline constexpr Loc::TWording CdxRefNoUrl{"Finding.CdxRefNoUrl", "externalReference without a URL."};
inline constexpr Loc::TWording CdxEmptyExpression{"Finding.CdxEmptyExpression", "Empty license expression."};
inline constexpr Loc::TWording NoReadableCycloneDx{"Finding.NoReadableCycloneDx",
                                                   "No readable CycloneDX document was passed in."};
inline constexpr Loc::TWording NoReadableJson{"Finding.NoReadableJson", "Not a readable JSON document."};
// The second value is one of the Kind wordings: with KindInteger it gives "version" must be an
// integer. That value has to be found in All in its turn to be translated.
inline constexpr Loc::TWording CdxMustBeKind{"Finding.CdxMustBeKind", "\"%s\" must be %s."};
// With FormatEmail it gives "x" is not an e-mail address. So little fixed text fits many other
// messages, so a new wording of the form "is not ..." belongs above this one in All.
inline constexpr Loc::TWording CdxFormatMismatch{"Finding.CdxFormatMismatch", "\"%s\" is not %s."};
// Any text ending in "is missing." fits, even "Component name is missing." with "Component name"
// as the value. Such fixed texts have to stand above it in All to be found as a whole.
inline constexpr Loc::TWording MemberMissing{"Finding.MemberMissing", "%s is missing."};
// A part of a sentence: small first letter and no full stop, since BsiPropertyRepeated supplies
// the rest.
inline constexpr Loc::TWording BsiExactlyOnce{"Finding.BsiExactlyOnce", "it must occur exactly once"};
inline constexpr Loc::TWording BsiAtMostOnce{"Finding.BsiAtMostOnce", "at most once is allowed"};
inline constexpr Loc::TWording SubjectSbomCreator{"Finding.SubjectSbomCreator", "Creator of the SBOM"};
inline constexpr Loc::TWording SubjectCreator{"Finding.SubjectCreator", "Creator"};
// The Kind wordings bring their own article and no full stop, as CdxMustBeKind adds neither
// article nor noun but ends the sentence.
inline constexpr Loc::TWording KindString{"Finding.KindString", "a string"};
inline constexpr Loc::TWording KindBoolean{"Finding.KindBoolean", "true or false"};
inline constexpr Loc::TWording KindInteger{"Finding.KindInteger", "an integer"};
inline constexpr Loc::TWording KindObject{"Finding.KindObject", "an object"};
inline constexpr Loc::TWording KindArray{"Finding.KindArray", "an array"};
inline constexpr Loc::TWording KindAny{"Finding.KindAny", "any value"};
// The value contains full stops of its own in "e.g."; the one that ends the message comes from
// CdxFormatMismatch, after the closing bracket.
inline constexpr Loc::TWording FormatDateTime{"Finding.FormatDateTime",
                                              "a date-time (RFC 3339, e.g. 2026-10-28T09:15:00Z)"};
inline constexpr Loc::TWording FormatEmail{"Finding.FormatEmail", "an e-mail address"};
// An IRI reference may be relative and may hold characters beyond ASCII, so it allows more than an
// absolute URL.
inline constexpr Loc::TWording FormatIri{"Finding.FormatIri", "an IRI reference (RFC 3987)"};

/// The more literal text a wording has, the earlier it comes, so that "\"%s\" is not %s." does not take a message that
/// a more particular wording made. A value that is itself a wording, such as the kind a field must have, is read too.
inline constexpr Loc::TWording All[] = {
    BsiPropertyCase,
    BsiPropertyUnknown,
    BsiOnlySupplierContact,
    BsiNoContact,
    BsiIdInName,
    BsiNameNotSpdx,
    BsiEffectiveLicenceInvalid,
    BsiSpecVersionOld,
    BsiPropertyMissing,
    BsiPropertyRepeated,
    BsiValueNotAllowed,
    BsiPropertyOnComponent,
    BsiPropertyDeprecated,
    BsiNotSpdxId,
    BsiExpressionInvalid,
    CdxNoComponents,
    CdxBomRefRepeated,
    CdxMemberRepeated,
    CdxSpecVersionOlder,
    CdxSpecVersionUnknown,
    CdxComponentsTooDeep,
    CdxTooDeep,
    CdxNotAField,
    CdxMemberNeedsType,
    CdxSerialPattern,
    CdxInvalidPurl,
    CdxInvalidCpe,
    CdxInvalidHashValue,
    CdxInvalidLicenseId,
    CdxInvalidRefType,
    CdxInvalidType,
    CdxInvalidPhase,
    CdxInvalidHashAlg,
    CdxInvalidAck,
    CdxInvalidScope,
    CdxNotCycloneDx,
    CdxUnknownRef,
    CdxFieldMissing,
    CisaToolVersionUnknown,
    CisaToolVersionMissing,
    CisaHashNotApproved,
    CisaNoContextInVersion,
    BsiSha512OnlyInHashes,
    BsiGraphMissing,
    CisaCompletenessNotStated,
    CisaOnlySupplier,
    CisaAuthorMissing,
    CdxPrimaryExternal,
    BsiNoHashLogical,
    BsiNoneConcluded,
    BsiLicenceWithoutId,
    BsiMetadataMissing,
    BsiPrimaryMissing,
    CisaPrimaryMissing,
    BsiCompositionsMissing,
    BsiNoBomRef,
    CisaNoBomRef,
    CdxNoBomRef,
    CdxPrimaryNoBomRef,
    CisaNoHashBeforeBuild,
    CdxExternalExcluded,
    CdxRangeNotExternal,
    CdxVersionAndRange,
    CdxBomRefPrefix,
    CdxManufactureDeprecated,
    CdxToolsKind,
    CdxToolsLegacy,
    CdxLicenseIdAndName,
    CdxLicenseNeedsIdOrName,
    CdxEntryNeedsLicense,
    CdxLifecycleNeedsPhase,
    CdxDependencyNoRef,
    CdxEntryNotString,
    CdxEntryNotObject,
    CisaNoIdentifier,
    CisaLicenseUnidentified,
    CisaNoSignature,
    CisaSerialMissing,
    CisaSerialNotUuid,
    CisaContextMissing,
    CisaNoTool,
    CisaSbomVersionMissing,
    CisaNoDependencies,
    CisaPrimaryNoRelationship,
    CisaNotInRelationships,
    BsiNotInGraph,
    BsiCompletenessNotStated,
    BsiEffectiveLicenceEmpty,
    BsiSha512Missing,
    BsiLicenceMissing,
    CisaHashMissing,
    CisaProducerUnknown,
    CisaVersionUnknown,
    CisaLicenseUnknown,
    CisaAuthorUnknown,
    CisaProducerMissing,
    CisaLicenseMissing,
    ComponentNameMissing,
    ComponentVersionMissing,
    TimestampMissing,
    CdxVersionStartsAtOne,
    CdxPropertyNoName,
    CdxHashNoAlg,
    CdxHashNoValue,
    CdxRefNoType,
    CdxRefNoUrl,
    CdxEmptyExpression,
    NoReadableCycloneDx,
    NoReadableJson,
    CdxMustBeKind,
    CdxFormatMismatch,
    MemberMissing,
    BsiExactlyOnce,
    BsiAtMostOnce,
    SubjectSbomCreator,
    SubjectCreator,
    KindString,
    KindBoolean,
    KindInteger,
    KindObject,
    KindArray,
    KindAny,
    FormatDateTime,
    FormatEmail,
    FormatIri,
};

} // namespace Kelm::Sbom::FindingTexts
