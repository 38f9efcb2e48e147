/*
 * Checks the document code from the outside: text and JSON files, atomic writes, the sort order of
 * a document, serial numbers, one-line lists, URLs, purls and component properties. Tests that
 * need a temporary folder or the engine's log build on the fixture class, while the others call
 * functions on values in memory. Expected JSON is mostly written with single quotes through a test
 * helper and compared as a parsed value, but the formatter's output is compared character by
 * character.
 */
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/OsError.h"
#include "platform/os/WriteSeam.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/document/Tools.global.FileNames.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/document/Tools.global.Order.h"
#include "sbom/engine/document/Tools.global.Purls.h"
#include "sbom/engine/document/Tools.global.Urls.h"
#include "sbom/engine/tests/EngineFixture.h"
#include "sbom/engine/tests/JsonText.h"

namespace Kelm::Sbom {
namespace {

using namespace std::literals;

class SbomFiles : public TEngineTest
{
protected:
    // Turns a thrown Exception into text that a test can compare, with "~" for the temporary
    // folder because its path is not fixed. Other exception types pass through and fail the test.
    // The text "no failure" is what callers compare with to see that nothing was thrown.
    std::string FailureOf(const std::function<void()>& AAction)
    {
        try {
            AAction();
        } catch (const Exception& error) {
            return ReplaceAll(DescribeException(error), FTemp.Path(), "~");
        }
        return "no failure";
    }
};

TEST_F(SbomFiles, ReadsTextInAnyEncodingAndWarnsOfAnsi)
{
    // The same two lines as UTF-8 with CRLF, UTF-8 with a byte order mark and a lone CR, UTF-16
    // little endian, and a single byte E4 that is not valid UTF-8. The sv suffix matters: the
    // UTF-16 text holds zero bytes, at which a plain C string would end. A final line break must
    // not yield a third, empty line.
    for (const auto bytes : {"\xC3\xA4\r\nb\n"sv, "\xEF\xBB\xBF\xC3\xA4\rb"sv, "\xFF\xFE\xE4\0\n\0b\0"sv, "\xE4\nb"sv})
        EXPECT_EQ(ReadTextLines(FTemp.Write("a.txt", bytes)), (TStringArray{"ä", "b"}));
    // One warning for four files: just the last one falls back to the ANSI code page.
    EXPECT_EQ(TakeLog(), TStringArray{"Warning: Not valid UTF-8, read in the ANSI code page: ~/a.txt"});
}

TEST_F(SbomFiles, LoadsOnlyStrictJsonObjects)
{
    EXPECT_EQ(LoadJsonObject(FTemp.Write("a", "\xEF\xBB\xBF{\"a\":1}")), Json("{'a':1}"));
    EXPECT_EQ(LoadJsonObject(FTemp.Write("a", "[]")), std::nullopt);
    // The byte offset counts from the start of the file: 3 bytes of byte order mark and 7 of
    // {"abc": put the bad byte C0 at offset 10. The 100,000 open brackets must end in an exception
    // and not exhaust the stack.
    const std::pair<std::string, std::string> broken[] = {
        {"\xEF\xBB\xBF{\"abc\":\xC0\x80}", "EEncodingError: ~/a is not valid UTF-8 (byte offset 10)"},
        {"", "EJSONException: ~/a is not valid JSON: "},
        {std::string(100'000, '['), "EJSONException: ~/a is not valid JSON: "},
    };
    // Compares just the beginning, as long as the expected text, so the parser's own wording after
    // the colon stays free.
    for (const auto& row : broken)
        EXPECT_EQ(FailureOf([&] { LoadJsonObject(FTemp.Write("a", row.first)); }).substr(0, row.second.size()),
                  row.second);
}

TEST_F(SbomFiles, FormatsJsonToTheCharacter)
{
    EXPECT_EQ(FormatJson(Json(R"({'a':[],'b':{'c':'\u001f\té/'}})")),
              "{\r\n  \"a\": [\r\n  ],\r\n  \"b\": {\r\n    \"c\": \"\\u001F\\té/\"\r\n  }\r\n}");
}

TEST_F(SbomFiles, FailedWriteLeavesTheOldFileAlone)
{
    const auto path = FTemp.Write("out/a.json", "old");
    // Each round lets a later step of the write fail, until a round in which no fault fires. So
    // the steps are covered in turn without the test knowing how many there are, and the last
    // round proves that the write succeeds.
    for (int step = 1;; ++step) {
        const TWriteFault fault(step);
        const auto failure = FailureOf([&] { WriteFileAtomic(path, "new"); });
        // The target must be the sole file in the folder, so a temporary file left behind by a
        // failed write would show here.
        EXPECT_EQ(ListFiles(FTemp / "out"), TStringArray{path});
        EXPECT_EQ(ReadFileBytes(path), fault.Fired() ? "old" : "new");
        EXPECT_EQ(failure == "no failure", !fault.Fired()) << failure;
        if (!fault.Fired())
            break;
    }
}

TEST_F(SbomFiles, BusyTargetIsTriedFiveTimes)
{
    const auto path = FTemp.Write("a.json", "old");
    // Six refusals for two writes. The first write uses up five attempts and fails; the sixth
    // refusal hits the first attempt of the second write, whose next attempt succeeds.
    int refusals = 6;
    const TScopedWriteHook busy([&](TWriteStep AStep, const std::string&) {
        // The step is tested first, so other steps do not use up a refusal.
        return AStep == TWriteStep::wsRename && refusals-- > 0 ? EACCES : 0;
    });
    EXPECT_EQ(FailureOf([&] { WriteFileAtomic(path, "new"); }),
              "EOSError: Cannot replace ~/a.json: " + SysErrorMessage(5) + " (Win32 error 5)");
    // Four lines for five attempts, because the last failure is thrown and not announced as a
    // retry.
    EXPECT_EQ(TakeLog().size(), 4u);
    WriteFileAtomic(path, "new");
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(TakeLog(), TStringArray{"Cannot replace ~/a.json yet (Win32 error 5) - attempt 1 of 5, retrying"});
}

TEST_F(SbomFiles, FileTimeStandsInForAMissingText)
{
    const auto path = FTemp.Write("a.dll", "");
    // The 987 milliseconds must be cut and not rounded: the text ends in 09Z, not 10Z.
    SetFileModified(path, FromUtc({2026, 1, 31, 8, 5, 9, 987}));
    EXPECT_EQ(TextOrFileTime("", path).Text, "2026-01-31T08:05:09Z");
    EXPECT_TRUE(TextOrFileTime("", path).UsedFileTime);
    EXPECT_EQ(TextOrFileTime("1.0", path).Text, "1.0");
    // A file that does not exist has no time to offer, so the flag stays false.
    EXPECT_FALSE(TextOrFileTime("", FTemp / "gone").UsedFileTime);
}

TEST(SbomOrder, EveryOrderOfDiscoveryGivesTheSameDocument)
{
    // Written by hand in the expected order. The two "n" entries tie on their bom-ref and are told
    // apart by their children, which have to be sorted first: reversed they read z,a and c,b, and
    // comparing them in that state would put the second one in front.
    const auto sorted = Json(R"({
        'components': [7, {'bom-ref':'A1'}, {'bom-ref':'a1'}, {'bom-ref':'a1-x'}, {'bom-ref':'aB'}, {'bom-ref':'a_'},
            {'bom-ref':'n','components':[{'name':'a'},{'name':'z'}]}, {'bom-ref':'n','components':[{'name':'b'},{'name':'c'}]},
            {'bom-ref':'t','scope':'é'}, {'bom-ref':'t','scope':'e'}, {'bom-ref':'x','name':'a'}, {'bom-ref':'X','name':'b'}],
        'compositions': [{'aggregate':'complete','assemblies':['a','b']}, {'aggregate':'unknown','dependencies':['a','b']}],
        'dependencies': [{}, {'ref':'a','dependsOn':['a','b','C']}]})");
    // A std::function, because the lambda calls itself by name. It reverses arrays at each depth
    // but leaves the members of objects in their order.
    const std::function<void(TJson&)> reverse = [&](TJson& AValue) {
        if (AValue.IsArray()) {
            std::ranges::reverse(AValue.EditItems());
            std::ranges::for_each(AValue.EditItems(), reverse);
        } else if (AValue.IsObject()) {
            AValue.EditMembers([&](auto& AMembers) { std::ranges::for_each(AMembers, reverse, &TJsonMember::Value); });
        }
    };
    auto document = sorted;
    reverse(document);
    // Without this check, a reversal that did nothing would let the test pass with no sorting at
    // all.
    ASSERT_NE(document, sorted);
    SortCycloneDxDocument(document);
    EXPECT_EQ(document, sorted);
}

TEST(SbomDocument, SerialNumbersAreLowerCaseUuidUrns)
{
    EXPECT_TRUE(IsValidSerialNumber(NewSerialNumber()));
    EXPECT_NE(NewSerialNumber(), NewSerialNumber());
    // In turn: an upper-case digit, an upper-case prefix, braces, a missing digit, and a text that
    // is far too short.
    for (const auto* text :
         {"urn:uuid:3e671687-395b-41f5-a30f-A58921a69b79", "URN:UUID:3e671687-395b-41f5-a30f-a58921a69b79",
          "urn:uuid:{3e671687-395b-41f5-a30f-a58921a69b79}", "urn:uuid:e671687-395b-41f5-a30f-a58921a69b79", "urn"})
        EXPECT_FALSE(IsValidSerialNumber(text)) << text;
}

TEST(SbomDocument, BomRefWalkStopsBelow256Levels)
{
    // ALevels - 1 arrays around one object, so the object itself sits on level ALevels.
    const auto nested = [](std::size_t ALevels) {
        return Json(std::string(ALevels - 1, '[') + "{'bom-ref':'deep'}" + std::string(ALevels - 1, ']'));
    };
    EXPECT_EQ(CollectBomRefs(nested(256)).Sites.size(), 1u);
    EXPECT_EQ(CollectBomRefs(nested(256)).CutOffAt, "");
    EXPECT_TRUE(CollectBomRefs(nested(300)).Sites.empty());
    // The path of the place where the walk stopped is "$" followed by 256 times "[0]", which makes
    // 769 characters.
    EXPECT_EQ(CollectBomRefs(nested(300)).CutOffAt.size(), 1 + 256 * "[0]"sv.size());
}

TEST(SbomRecords, ReadsTheOneLineLists)
{
    // The first "=" ends the name, so the address keeps its own "=". Entries with neither part
    // vanish, and "Bob" without "=" is a name with an empty address.
    EXPECT_EQ(ParseContacts(" Ann = a=b@x ;; = ;Bob"), (std::vector<TSBOMContact>{{"Ann", "a=b@x"}, {"Bob", ""}}));
    // A "=" inside a URL does not make the text before it a type: such an entry becomes "other",
    // as does one with an empty type. "docs=" has no URL and is dropped.
    EXPECT_EQ(ParseExternalRefs("vcs = https://x/?a=1; https://x/?a=1 ;docs=; =u; mailto:a@x?subject=s"),
              (std::vector<TSBOMExternalRef>{{"vcs", "https://x/?a=1"},
                                             {"other", "https://x/?a=1"},
                                             {"other", "u"},
                                             {"other", "mailto:a@x?subject=s"}}));
}

TEST(SbomRecords, ReadsSuppliersLicencesAndNames)
{
    // A contact that is not an object, or has neither name nor address, is dropped, and an empty
    // url list is not written back.
    EXPECT_EQ(
        TSBOMSupplier::FromJson(Json("{'contact':['x',{'phone':'1'},{'name':'A'}],'url':[],'name':'N'}")).ToJson(),
        Json("{'name':'N','contact':[{'name':'A'}]}"));
    EXPECT_EQ(FirstLicenseText(Json("{'licenses':[{'license':{'id':'MIT','name':''}},{'expression':'x'}]}")), "MIT");
    EXPECT_EQ(FirstLicenseText(Json("{'licenses':[{'expression':'A OR B'}]}")), "A OR B");
    EXPECT_EQ(TSBOMComponentCore().NameOrFileName("a/Foo.CDX.JSON"), "Foo");
    // Removing the ending would leave nothing here, so the whole file name is kept.
    EXPECT_EQ(TSBOMComponentCore().NameOrFileName("a/.cdx.json"), ".cdx.json");
    EXPECT_EQ(SpdxFileNameFor("out/Foo.bar.json"), "out/Foo.bar.spdx.json");
}

TEST(SbomUrls, StripsUserInfoAndQuery)
{
    // The password contains "@", so the user info reaches to the last "@" before the path. An "@"
    // in the query or the path does not count. A scheme cannot begin with a digit, and
    // "u@host:path" has no scheme, so both texts stay as they are, query included.
    const std::pair<const char*, const char*> cases[] = {
        {"https://u:p@ss@host/p?token=1#top", "https://host/p#top"},
        {"git+ssh://git@host", "git+ssh://host"},
        {"https://host?a@b", "https://host"},
        {"https://host/a@b", "https://host/a@b"},
        {"1a://u@host?x", "1a://u@host?x"},
        {"u@host:path?x", "u@host:path?x"},
    };
    for (const auto& [url, stripped] : cases)
        EXPECT_EQ(StripUrl(url).Url, stripped);
}

TEST(SbomUrls, AdvisoriesAndVulnerabilitiesKeepTheirQueries)
{
    // The two refs hold the same URL but differ in type and in the order of their members, so the
    // type has to be found whether it comes before or after the url. An advisory loses its user
    // info but keeps its query. The supplier's name looks like a URL and must stay untouched.
    auto document = Json(R"({'refs':[{'url':'s://u@h?q','type':'Advisories'},{'type':'website','url':'s://u@h?q'}],
        'supplier':{'url':[1,'s://h?q'],'name':'s://u@h'},'vulnerabilities':[{'source':{'url':'s://h?q'}}]})");
    TStringArray log;
    for (const auto& change : StripJsonUrls(document))
        log.push_back(change.AsLogText());
    EXPECT_EQ(log, (TStringArray{"user info removed from the URL at $.refs[0].url",
                                 "user info and query removed from the URL at $.refs[1].url",
                                 "query removed from the URL at $.supplier.url[1]"}));
    EXPECT_EQ(document, Json(R"({'refs':[{'url':'s://h?q','type':'Advisories'},{'type':'website','url':'s://h'}],
        'supplier':{'url':[1,'s://h'],'name':'s://u@h'},'vulnerabilities':[{'source':{'url':'s://h?q'}}]})"));
}

TEST(SbomUrls, EncodesPurlsAndReadsRepositories)
{
    // Empty segments disappear, a space becomes "_", and "ü" is encoded as its two UTF-8 bytes.
    EXPECT_EQ(PurlEncodeNamespace("/My Grüppe//a+b"), "My_Gr%C3%BCppe/a%2Bb");
    EXPECT_EQ(NormalizeVcsUrl(" git@host:o/r.git"), "git+ssh://git@host/o/r.git");
    EXPECT_EQ(NormalizeVcsUrl("https://host/r"), "git+https://host/r");
    EXPECT_EQ(NormalizeVcsUrl("GIT+https://host/r"), "GIT+https://host/r");
    const std::pair<const char*, const char*> cases[] = {
        {"https://u:p@WWW.Host.org:8443/a/b/Repo.GIT/?x#y", "host.org a/b Repo"},
        {"git@host:repo.git", "host  repo"},
        {"C:/src/repo", ""},
        {"dir/x:y", ""},
        {"https://host", ""},
        {"https://host/", ""},
        {"file:///repo", ""},
    };
    for (const auto& [text, expected] : cases) {
        const auto address = ParseRepoUrl(text);
        EXPECT_EQ(address ? Join({address->Host, address->Owner, address->Repository}, " ") : "", expected) << text;
    }
}

TEST(SbomProperties, FactsAreAddedOnceAndNeverOverrideTheComponent)
{
    auto component = Json("{'properties':[{'name':'bsi:component:archive','value':'archive'}]}");
    auto facts = ComponentFactsFromFileName(R"( C:\bin\zlib1.DLL )");
    facts.EffectiveLicense = "(zlib)";
    // Four facts are new; the archive property already exists and keeps its value. The second run
    // finds them all and adds 0.
    EXPECT_EQ(ApplyComponentFacts(component, facts), 4);
    EXPECT_EQ(ApplyComponentFacts(component, facts), 0);
    TStringArray values;
    for (const auto& property : component["properties"].Items())
        values.push_back(property["value"].Text());
    EXPECT_EQ(values, (TStringArray{"archive", "executable", "unstructured", "zlib1.DLL", "Zlib"}));

    auto bare = TJson::Object();
    // A choice of licences as the sole fact adds nothing, and the object must not be left with an
    // empty properties list.
    EXPECT_EQ(ApplyComponentFacts(bare, {.EffectiveLicense = "MIT OR Zlib"}), 0);
    EXPECT_EQ(bare, TJson::Object());
    MarkUnresolved(bare);
    MarkUnresolved(bare);
    EXPECT_EQ(bare, Json("{'properties':[{'name':'kelm:resolution','value':'unresolved'}]}"));
    EXPECT_TRUE(IsMarkedUnresolved(bare));
}

TEST(SbomProperties, OnlyActivePropertiesWithAllowedValuesAreWritten)
{
    auto properties = TJson::Array();
    // Refused in turn for the value, for a property that is not written, and for an unknown name.
    // The accepted one is given in other case and stored under its regular spelling.
    EXPECT_FALSE(AddPropertyOnce(properties, "bsi:component:archive", "no-archive"));
    EXPECT_FALSE(AddPropertyOnce(properties, "bsi:component:associatedLicences", "MIT"));
    EXPECT_FALSE(AddPropertyOnce(properties, "other", "x"));
    EXPECT_TRUE(AddPropertyOnce(properties, "BSI:Component:Archive", "archive"));
    EXPECT_EQ(properties, Json("[{'name':'bsi:component:archive','value':'archive'}]"));
}

TEST(SbomProperties, EffectiveLicencesReach64Levels)
{
    auto components = Json("[5, {'licenses':[{'expression':'MIT'},{'expression':'Zlib'}]}]");
    components.Append(NestedComponent(70, Json("{'licenses':[{'license':{'id':'MIT'}}]}")));
    // The nesting asks for 70 levels but the count ends at 64. The number 5 in the list is not a
    // component and is passed over.
    EXPECT_EQ(AddEffectiveLicences(components), 64);
    EXPECT_EQ(AddEffectiveLicences(components), 0);
}

} // namespace
} // namespace Kelm::Sbom
