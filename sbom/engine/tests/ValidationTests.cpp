/*
 * Runs the format checks and the CycloneDX, BSI and CISA rules and compares their findings with
 * short texts. The table-driven tests start from FaultlessSbom, apply the changes of a case
 * through Changed, validate, and let Brief reduce the result to rule ids and places. The findings
 * are compared as one joined string, so a missing, extra or reordered finding fails the case.
 * Since the untouched document yields no findings, whatever appears stems from the change.
 */
#include "platform/runtime/DateTime.h"
#include "sbom/engine/tests/JsonText.h"
#include "sbom/engine/validation/CycloneDx.Formats.h"
#include "sbom/engine/validation/KelmSBom.Validation.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace Kelm::Sbom {
namespace {

// The members that replace those of a faultless object (null removes one), and the findings that follow.
struct TCase
{
    // Written without the enclosing braces, which Changed adds.
    std::string Changes;
    std::string Findings;
};

using TValidate = TSBOMValidationResult (*)(const TJson&);

// A hex digit holds 4 bits, so 512 bits take 128 digits. The text keeps the single quotes of the
// JSON it is spliced into.
const std::string Sha512 = "{'alg':'SHA-512','content':'" + std::string(128, 'a') + "'}";

// Works on its own copy of the object, so the caller has to store the result. As null means
// removal, a case cannot give a member the value null.
TJson Changed(TJson AObject, std::string_view AChanges)
{
    // The doubled braces are literal ones to fmt: 'version':0 becomes {'version':0}.
    const auto changes = Json(fmt::format("{{{}}}", AChanges));
    for (const auto& [name, value] : changes.Members()) {
        if (value.IsNull())
            AObject.Remove(name);
        else
            AObject.Set(name, value);
    }
    return AObject;
}

// The name doubles as bom-ref, which is what the dependencies and compositions of FaultlessSbom
// refer to. The distribution reference and the filename property make it a component with a file
// of its own, for which BSI demands the SHA-512 and the mandatory properties.
TJson FaultlessComponent(const std::string& AName)
{
    // Only the second text passes through fmt, so braces are doubled there and single here.
    return Changed(
        Json(
            R"({'type':'library','version':'1','purl':'pkg:generic/x@1','manufacturer':{'name':'M','url':['https://m']},
        'licenses':[{'license':{'id':'MIT','acknowledgement':'concluded'}}],
        'properties':[{'name':'bsi:component:executable','value':'executable'},{'name':'bsi:component:archive','value':'no archive'},
            {'name':'bsi:component:structured','value':'unstructured'},{'name':'bsi:component:filename','value':'x.dll'}]})"),
        fmt::format(
            "'bom-ref':'{0}','name':'{0}','externalReferences':[{{'type':'distribution','url':'x','hashes':[{1}]}}]",
            AName, Sha512));
}

// Complies with every profile.
TJson FaultlessSbom()
{
    // The entry for lib looks empty but is needed: without it BSI reports BSI009 for lib, even
    // though app names it in dependsOn.
    auto sbom = Json(R"({'bomFormat':'CycloneDX','specVersion':'1.7','version':1,'signature':{},
        'serialNumber':'urn:uuid:3e671687-395b-41f5-a30f-a58921a69b79',
        'metadata':{'timestamp':'2026-01-31T08:05:09Z','lifecycles':[{'phase':'build'}],
            'tools':{'components':[{'type':'application','name':'T','version':'1'}]},
            'manufacturer':{'name':'M','contact':[{'email':'a@b'}]}},
        'dependencies':[{'ref':'app','dependsOn':['lib']},{'ref':'lib'}],
        'compositions':[{'aggregate':'complete','dependencies':['app'],'assemblies':['lib']}]})");
    sbom.Find("metadata")->Add("component", FaultlessComponent("app"));
    return sbom.Add("components", TJson::Array({FaultlessComponent("lib")}));
}

// Such as "CDX001 .hashes[0]/alg, CDX005w /specVersion"; "w" and "i" mark warnings and infos.
std::string Brief(const TSBOMValidationResult& AResult, std::string_view ABase = "$")
{
    TStringArray findings;
    for (const auto& finding : AResult.Findings) {
        // The mark is the first letter of the severity name, and an error has none.
        const auto mark = finding.Severity == fsError ? "" : SeverityName(finding.Severity).substr(0, 1);
        // With the base $.components[0], the location $.components[0].hashes[0] shrinks to
        // .hashes[0]. A finding outside the base keeps its full location and so stands out.
        const auto place = finding.Location.substr(finding.Location.starts_with(ABase) ? ABase.size() : 0);
        findings.push_back(fmt::format("{}{} {}/{}", finding.RuleId, mark, place, finding.Field));
    }
    return Join(findings, ", ");
}

// ABase both selects the object to change and is cut from the locations. Only $ and $.metadata are
// told apart; every other base changes the first component.
void ExpectFindings(TValidate AValidate, std::string_view ABase, std::initializer_list<TCase> ACases)
{
    for (const auto& [changes, findings] : ACases) {
        // Built anew for each case, so no change carries over to the next.
        auto sbom = FaultlessSbom();
        auto& target = ABase == "$"            ? sbom
                       : ABase == "$.metadata" ? *sbom.Find("metadata")
                                               : sbom.Find("components")->EditItems()[0];
        target = Changed(target, changes);
        EXPECT_EQ(Brief(AValidate(sbom), ABase), findings) << changes;
    }
}

TEST(SbomFormats, AcceptsAndRefuses)
{
    // 2000 is a leap year and 1900 is not, as a century has to be divisible by 400. An hour of 24,
    // an offset of 24:00, a missing offset and a trailing line break are refused.
    const struct
    {
        bool (*Test)(std::string_view);
        // In an IRI reference a colon in the first segment ends a scheme, which must begin with a
        // letter: 1a:b fails, while a/1:b is a plain path. A CPE 2.3 name needs all eleven parts
        // after the prefix, with + escaped.
        TStringArray Good, Bad;
    } formats[] = {
        {IsRfc3339DateTime,
         {"2000-02-29t23:59:60.123+14:00", "0000-02-29T00:00:00z"},
         {"1900-02-29T00:00:00Z", "2026-13-01T00:00:00Z", "2026-10-28 09:15:00Z", "2026-10-28T24:00:00Z",
          "2026-10-28T09:15:00+24:00", "2026-10-28T09:15:00", "2026-10-28T09:15:00Z\n"}},
        {IsIdnEmail, {"a@b", "\"a @\"@b", "jö€@bü.de"}, {"@b", "a@", "a b@c", "a@b@c", "a@.b", "a@b..c", "a@b\u0085"}},
        {IsIriReference,
         {"", "#frag", "urn:x:y", "../a%20b", "a/1:b", "https://h/€"},
         {"a%zz", "a%2", "x|y", "a b", "a:b#c#d", ":a", "1a:b", "C:\\x"}},
        {IsHashValue, {std::string(64, 'F')}, {std::string(63, 'a'), std::string(64, 'g')}},
        {IsPackageUrl, {"pkg:a+b/c/d@1"}, {"pkg:/c", "pkg:a/", "pkg:1/c", "pkg:a/b c", "PKG:a/b"}},
        {IsCpe,
         {"cpe:2.3:a:acme:c\\+\\+:1.0:*:*:en-us:*:*:*:*", "cpe:/a:acme:x:1"},
         {"cpe:2.3:a:acme:x:1.0", "cpe:2.3:a:acme:c++:1.0:*:*:*:*:*:*:*", "cpe:2.3:a:" + std::string(1'000'000, 'x')}},
    };
    for (const auto& format : formats) {
        for (const auto& text : format.Good)
            EXPECT_TRUE(format.Test(text)) << text;
        // The cut keeps the million-character CPE out of the failure message.
        for (const auto& text : format.Bad)
            EXPECT_FALSE(format.Test(text)) << text.substr(0, 80);
    }
}

TEST(SbomValidation, ProfilesJoinTheirRuleSets)
{
    // Leading blanks in a name are ignored, and a blank name selects plain CycloneDX. The last
    // column is for a root that is no object: each rule set reports it once and adds nothing else.
    const std::tuple<const char*, const char*, const char*> profiles[] = {
        {" ", "CycloneDX 1.7, taxonomy -", "CDX001 /"},
        {" TR-03183-2", "CycloneDX + BSI TR-03183-2 1.7 / v2.1.0, taxonomy 0.1.2", "CDX001 /, BSI001 /"},
        {"CISA-2026", "CycloneDX + CISA 2026 Minimum Elements 1.7 / 2.1 (2026-07-29), taxonomy -",
         "CDX001 /, MIN001 /"},
    };
    for (const auto& [name, header, unreadable] : profiles) {
        EXPECT_EQ(ValidateSBOM(FaultlessSbom(), name)->Summary(),
                  fmt::format("Compliant (0 error(s), 0 warning(s)) - {}", header));
        EXPECT_EQ(Brief(*ValidateSBOM(TJson::Array(), name)), unreadable);
    }
    // An incomplete name gives no result instead of falling back to plain CycloneDX.
    EXPECT_FALSE(ValidateSBOM(FaultlessSbom(), "cisa"));
}

TEST(SbomValidation, ResultSpellsOutEveryFinding)
{
    // Has to exist before validation, which stamps the result with the current time.
    const TFakeClock clock(FromUtc({2026, 1, 31, 8, 5, 9}));
    const auto result = ValidateCycloneDx(Json(R"({'bomFormat':'CycloneDX','specVersion':'1.7',
        'components':[{'type':'file','name':'L'}],'dependencies':[{'ref':'X'}]})"));
    // Without a bom-ref, the finding is labelled with the name L. The first finding has no
    // suggestion, and the JSON then omits the member.
    EXPECT_EQ(result.ToJson(), Json(R"json({'status':'NotCompliant','profile':'CycloneDX','profileVersion':'1.7',
        'taxonomyVersion':'-','timestamp':'2026-01-31T08:05:09Z','findings':[
        {'severity':'warning','ruleId':'CDX006','bomRef':'L','location':'$.components[0]','field':'bom-ref',
         'message':'Component without bom-ref - it cannot be referenced in the dependencies graph.',
         'reference':'CycloneDX 1.7 (bom-1.7.schema.json)'},
        {'severity':'error','ruleId':'CDX004','bomRef':'X','location':'$.dependencies[0]','field':'ref',
         'message':'\'X\' is not a bom-ref of this SBOM.','reference':'CycloneDX 1.7 (bom-1.7.schema.json)',
         'suggestion':'Every reference must point to a component of the document.'}]})json"));
    EXPECT_EQ(result.Findings[1].AsText(),
              R"([ERROR] CDX004: "X" is not a bom-ref of this SBOM. ($.dependencies[0]/ref))");
}

// Format has to give the same text as formatting the JSON with an indent of 2. The quotes, line
// breaks and brackets inside strings are the hard part, as they must not be taken for structure.
TEST(SbomValidation, TheResultsTextIsItsJsonFormatted)
{
    TSBOMValidationResult result{.ProfileName = "CycloneDX [1.7]", .Timestamp = "2026-01-31T08:05:09Z"};
    EXPECT_EQ(result.Format(), result.ToJson().Format(2)) << "no findings";
    result.Add({.Severity = fsError, .RuleId = "CDX001", .Message = "Größe \"x\"\r\nzwei [Zeilen]\t{"});
    EXPECT_EQ(result.Format(), result.ToJson().Format(2)) << "one finding";
    result.Add({.Severity = fsWarning,
                .RuleId = "CDX006",
                .BomRef = "L",
                .Location = "$.components[0]",
                .Field = "bom-ref",
                .Message = "m",
                .Reference = "r",
                .Suggestion = "s"});
    // Leaves all texts empty and the severity at its default.
    result.Add({.RuleId = "", .Message = ""});
    EXPECT_EQ(result.Format(), result.ToJson().Format(2)) << "several";
}

TEST(CycloneDxRules, Document)
{
    // A specVersion of 1.6 draws only a warning, 1.10 an error. A version of 1.0 fails by its
    // type, 0 by its value. In dependsOn the empty text passes without a finding, the number does
    // not.
    ExpectFindings(
        ValidateCycloneDx, "$",
        {
            {"'bomFormat':null,'specVersion':null,'x':1", "CDX008 /x, CDX001 /bomFormat, CDX001 /specVersion"},
            {"'bomFormat':'cyclonedx','specVersion':'1.6','serialNumber':'1','version':0",
             "CDX002 /bomFormat, CDX005w /specVersion, CDX003 /serialNumber, CDX006 /version"},
            {"'specVersion':'1.10','version':1.0", "CDX009 /version, CDX005 /specVersion"},
            {"'components':[1],'dependencies':null", "CDX009 .components[0]/, CDX010w .components/"},
            {"'services':[{'x':1,'bom-ref':'lib'},{'bom-ref':'urn:cdx:s'}],'dependencies':[{'ref':'urn:cdx:s'}]",
             "CDX007 .services[0]/bom-ref, CDX006w .services[1]/bom-ref"},
            {"'dependencies':[7,{'provides':['?'],'dependsOn':['',5,'lib']}]",
             "CDX009 .dependencies[0]/, CDX001 .dependencies[1]/ref, CDX009 .dependencies[1].dependsOn[1]/, "
             "CDX004 .dependencies[1].provides[0]/"},
        });
    // The replaced component keeps the bom-ref app, as the dependencies would otherwise point to
    // nothing and add findings.
    ExpectFindings(
        ValidateCycloneDx, "$.metadata",
        {
            {"'timestamp':'2026-10-28','lifecycles':[{'phase':'x'},{'name':'own'},{}],'tools':[1]",
             "CDX003 /timestamp, CDX002 .lifecycles[0]/phase, CDX001 .lifecycles[2]/phase, CDX006w /tools"},
            {"'tools':'t','manufacture':{'x':1},'authors':[{'email':'x'}]",
             "CDX009 /tools, CDX008 .manufacture/x, CDX006w /manufacture, CDX003 .authors[0]/email"},
            {"'tools':{'components':[{'name':'T'}]},'component':{'type':'file','name':'A','bom-ref':'app','isExternal':true}",
             "CDX001 .tools.components[0]/type, CDX006 .component/isExternal"},
        });
}

TEST(CycloneDxRules, Component)
{
    // A versionRange needs isExternal to be true and no version beside it, so the third case
    // breaks both rules and gets two findings.
    ExpectFindings(
        ValidateCycloneDx, "$.components[0]",
        {
            {"'type':'Library','name':'','scope':'x','purl':'x','cpe':'x','isExternal':'true'",
             "CDX009 /isExternal, CDX002 /type, CDX001 /name, CDX002 /scope, CDX003 /purl, CDX003 /cpe"},
            {"'isExternal':true,'scope':'excluded','version':null,'versionRange':'v'", "CDX006 /isExternal"},
            {"'versionRange':'v','data':[],'modelCard':{}",
             "CDX006 /versionRange, CDX006 /versionRange, CDX006 /data, CDX006 /modelCard"},
            {"'externalReferences':[{'hashes':[{'alg':'md5','content':'1'}],'properties':[{}]}]",
             "CDX001 .externalReferences[0]/type, CDX001 .externalReferences[0]/url, CDX002 .externalReferences[0].hashes[0]/alg, "
             "CDX003 .externalReferences[0].hashes[0]/content, CDX001 .externalReferences[0].properties[0]/name"},
            {"'licenses':[{'license':{'id':'mit','name':'n'},'expression':'e'},{'license':'MIT'},{'expression':' ','acknowledgement':'x'}]",
             "CDX008 .licenses[0]/expression, CDX006 .licenses[0].license/id/name, CDX002 .licenses[0].license/id, "
             "CDX006 .licenses[1]/, CDX001 .licenses[2]/expression, CDX002 .licenses[2]/acknowledgement"},
            {"'supplier':{'url':['a','a b'],'contact':['x'],'address':{'x':1}}",
             "CDX003 .supplier/url[1], CDX009 .supplier.contact[0]/, CDX008 .supplier.address/x"},
        });
}

TEST(CycloneDxRules, AMemberNamedTwiceInOneObjectIsAnError)
{
    auto sbom = FaultlessSbom();
    auto& component = sbom.Find("components")->EditItems()[0];
    // Add appends even if the name exists, unlike Set, so type now stands three times.
    component.Add("type", "bogus").Add("type", "library");
    component.Find("licenses")->EditItems()[0].Add("license", Json("{'id':'GPL-3.0-only'}"));
    sbom.Add("specVersion", "1.7");

    const auto result = ValidateCycloneDx(sbom);
    EXPECT_EQ(Brief(result),
              "CDX001 /specVersion, CDX001 .components[0]/type, CDX001 .components[0].licenses[0]/license");
    EXPECT_EQ(result.Findings[1].Message,
              R"(The member "type" appears 3 times in this object - readers disagree on which one counts.)");
    EXPECT_EQ(ValidateSBOM(sbom, spBSI).CountOf(fsError), 3);

    // A large object is counted another way, with the same findings.
    auto large = FaultlessSbom();
    auto& metadata = *large.Find("metadata");
    // The numbers 20 to 29 repeat x0 to x9, so ten names appear twice and ten once.
    for (int member = 0; member < 30; ++member)
        metadata.Add(fmt::format("x{}", member % 20), member);
    TStringArray repeated;
    // Other rules may object to these names too, so only CDX001 is collected; a question mark
    // exposes a wrong count.
    for (const auto& finding : ValidateCycloneDx(large).Findings)
        if (finding.RuleId == "CDX001")
            repeated.push_back(finding.Field +
                               (finding.Message.find("appears 2 times") != std::string::npos ? "" : "?"));
    EXPECT_EQ(Join(repeated, " "), "x0 x1 x2 x3 x4 x5 x6 x7 x8 x9");
}

TEST(CycloneDxRules, NestingIsBounded)
{
    // Counts errors only, since the nested components have no bom-ref and draw warnings.
    const auto limitsReached = [](int ALevels) {
        auto sbom = FaultlessSbom();
        sbom.Find("components")->Append(NestedComponent(ALevels, Json("{'type':'file','name':'n'}")));
        return ValidateCycloneDx(sbom).CountOf(fsError);
    };
    EXPECT_EQ(limitsReached(64), 0);
    EXPECT_EQ(limitsReached(65), 1);
    // Depth far beyond the limit adds one more error, not one per level.
    EXPECT_EQ(limitsReached(200), 2);
}

TEST(BsiRules, Document)
{
    // Without metadata its component is reported too. A missing compositions list is one finding
    // on the document; a list that states no aggregate for app is reported at app.
    ExpectFindings(
        ValidateBsi, "$",
        {
            {"'specVersion':'1.5','metadata':null",
             "BSI013 /specVersion, BSI001 /metadata, BSI001 .metadata/component"},
            {"'specVersion':'2.0','dependencies':null,'compositions':null",
             "BSI009 /dependencies, BSI010 /compositions"},
            {"'dependencies':[{'ref':'app','dependsOn':['lib']}],'compositions':[{'dependencies':['app']},{'aggregate':'x','assemblies':['lib']}]",
             "BSI010 .metadata.component/compositions, BSI009 .components[0]/dependencies"},
        });
    // The empty url is no contact, so the supplier's url turns BSI001 into BSI012.
    ExpectFindings(ValidateBsi, "$.metadata",
                   {
                       {"'timestamp':null,'manufacturer':{'url':''},'supplier':[{'url':'u'}]",
                        "BSI001 /timestamp, BSI012 /manufacturer"},
                   });
}

TEST(BsiRules, Component)
{
    // Without a distribution reference and the filename property the component counts as a logical
    // one, so a missing hash is mere information and no property is demanded. The acknowledgement
    // beside an empty license object does not count, hence BSI008.
    ExpectFindings(
        ValidateBsi, "$.components[0]",
        {
            {"'name':null,'version':null,'manufacturer':null,'licenses':[],'bom-ref':null",
             "BSI001 /name, BSI001 /version, BSI001 /manufacturer, BSI001 /licenses, BSI009 /bom-ref"},
            {"'externalReferences':[{'type':'distribution-intake','hashes':[" + Sha512 + "]}],'properties':null",
             "BSI014i /hashes"},
            {"'externalReferences':null,'hashes':[" + Sha512 + "]", "BSI011 .externalReferences/distribution"},
            {"'externalReferences':null", "BSI001 /hashes"},
            {"'licenses':[{'license':{},'acknowledgement':'concluded'},{'license':{'name':'MIT'}},{'license':{'name':'Own'}},"
             "{'license':{'id':'mit'}},{}]",
             "BSI007 .licenses[0]/license, BSI007w .licenses[1]/license.name, BSI007 .licenses[2]/license.name, "
             "BSI007 .licenses[3]/license.id, BSI007 .licenses[4]/expression, BSI008 /licenses"},
            {"'externalReferences':null,'properties':[{'name':'bsi:component:archive','value':'zip'},{'name':'bsi:component:archive'},"
             "{'name':'bsi:component:effectiveLicence','value':' '},{'name':'bsi:component:associatedLicences'},{'name':'bsi:x'}]",
             "BSI014i /hashes, BSI002 /bsi:component:archive, BSI003 /bsi:component:archive, BSI005 /bsi:component:effectiveLicence, "
             "BSI006w /bsi:component:associatedLicences, BSI006w /bsi:x"},
            {"'properties':[{'name':'BSI:component:filename','value':'x'},{'name':'bsi:component:effectiveLicence','value':'Own'}]",
             "BSI001 /bsi:component:executable, BSI001 /bsi:component:archive, BSI001 /bsi:component:structured, "
             "BSI001 /bsi:component:filename, BSI007 /bsi:component:effectiveLicence, BSI006w /BSI:component:filename"},
        });
}

TEST(CisaRules, Document)
{
    // An empty object is checked to the end, one finding per missing element.
    EXPECT_EQ(
        Brief(ValidateCisa(TJson::Object())),
        "MIN001 /authors, MIN005w /signature, MIN001 /bomFormat, MIN001 /specVersion, MIN001 /lifecycles, MIN001 /timestamp, "
        "MIN001 /tools, MIN001 /version, MIN002w /serialNumber, MIN001 /component, MIN001 /dependencies, MIN008w /compositions");
    ExpectFindings(
        ValidateCisa, "$",
        {
            {"'version':0,'serialNumber':'x','dependencies':[1]", "MIN002w /serialNumber, MIN001 /dependencies"},
            {"'dependencies':[{'ref':'app','provides':['lib']}]", ""},
            {"'dependencies':[{'ref':'x','dependsOn':['app']}]",
             "MIN001 .metadata.component/bom-ref, MIN006w .components[0]/bom-ref"},
        });
    // NOASSERTION, in upper or lower case, is a stated gap and gives information instead of an
    // error.
    ExpectFindings(
        ValidateCisa, "$.metadata",
        {
            {"'authors':[{},{'name':'noassertion'}],'tools':[{'name':'A'},{'name':'B','version':'NOASSERTION'}]",
             "MIN007i /authors, MIN007i .tools/version"},
            {"'manufacturer':null,'manufacture':{'name':'M'},'tools':{'services':[{'name':'A'},{'version':'1'}]}",
             "MIN001 .tools/version"},
        });
}

TEST(CisaRules, Component)
{
    // A missing value is an error, NOASSERTION information, and a weaker substitute such as
    // publisher a warning. With a swhid the purl may be absent.
    ExpectFindings(
        ValidateCisa, "$.components[0]",
        {
            {"'manufacturer':null,'name':' ','version':null,'purl':' ','externalReferences':null,'licenses':[1]",
             "MIN001 /manufacturer, MIN001 /name, MIN001 /version, MIN001 /purl, MIN001 /hashes, MIN001 /licenses"},
            {"'manufacturer':null,'author':'NOASSERTION','version':'noassertion','licenses':[{'expression':'NOASSERTION'},{}]",
             "MIN007i /manufacturer, MIN007i /version, MIN007i /licenses"},
            {"'manufacturer':null,'publisher':'P','externalReferences':null,'hashes':[{'alg':'sha-256','content':'1'}],"
             "'licenses':[{'license':{'name':'Own'}}]",
             "MIN002w /manufacturer, MIN003w /hashes, MIN004w /licenses"},
            {"'purl':null,'swhid':['s'],'licenses':[{'expression':'NOASSERTION'},{'license':{'name':'Own','url':'u'}}]",
             ""},
        });
}

TEST(CisaRules, KnownReasonsTurnErrorsIntoWarnings)
{
    // Lifecycles exist from CycloneDX 1.5 on, so under 1.4 their absence is only a warning.
    auto sbom = Changed(FaultlessSbom(), "'specVersion':'1.4'");
    sbom.Find("components")->EditItems()[0].Remove("externalReferences");
    const auto withLifecycles = [&](const char* ALifecycles) {
        sbom.Find("metadata")->Set("lifecycles", Json(ALifecycles));
        return Brief(ValidateCisa(sbom));
    };
    EXPECT_EQ(withLifecycles("[]"), "MIN009w .metadata/lifecycles, MIN001 .components[0]/hashes");
    EXPECT_EQ(withLifecycles("[{'phase':'design'}]"), "MIN009w .components[0]/hashes");
    // One lifecycle other than design is enough to make the missing hash an error again.
    EXPECT_EQ(withLifecycles("[{'phase':'design'},{'name':'own'}]"), "MIN001 .components[0]/hashes");
}

} // namespace
} // namespace Kelm::Sbom
