/*
 * Tests how a product catalog is built from two JSON answers, one listing installed products and
 * one listing remote products, and how it treats a selection of ids. Most tests load the same two
 * sample texts through a small helper and then ask the catalog for merged products, totals,
 * servers or selected ids. The samples carry deliberate oddities, so a change to them shifts
 * expected values in several tests at once. The last test stands apart and checks which ids are
 * accepted for use in paths and arguments.
 */
#include "platform/runtime/ScopeGuard.h"
#include "smartsetup/engine/Kelm.SmartSetup.Model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace Kelm::SmartSetup {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// The last entry has an empty server, which the list of servers must leave out, while "tms" and
// "TMS" must stay two different servers.
constexpr char Remote[] = R"({
  "tms.biz.aurelius": {"version": "5.1", "version_type": "stable", "name": "Aurelius", "license_status": "registered",
                       "vendor_id": "tms", "server": "tms", "description": "ORM", "url": "https://x.example"},
  "tms.vcl.crypto": {"version": "2.10", "name": "Crypto", "server": "TMS"},
  "other": {"version": "1.0", "server": ""}
})";

// Several values have the wrong JSON type on purpose: "registered" and one "pinned" are strings,
// and "delphi11" is a number where an object belongs. Loading must tolerate these and read them as
// false or as an IDE without platforms.
constexpr char Installed[] = R"({
  "tms.biz.aurelius": {"version": "5.1.0", "version_type": "beta", "name": "Local name", "server": "local",
                       "pinned": true,
                       "ides": {"delphi12": {"platforms": {"win32intel": {"built": true, "registered": "yes",
                                                                          "registered_items": "3 packages"}}},
                                "delphi11": 7}},
  "tms.vcl.crypto": {"version": "2.9", "pinned": "no"},
  "only.local": {"version": "1.0", "name": "Local only", "server": "tms"}
})";

// An exception from LoadFromJson passes through to the caller, which the test of the overlong
// answer relies on.
TRef<ISmartSetupCatalog> Loaded(std::string_view AInstalled, std::string_view ARemote)
{
    auto catalog = NewSmartSetupCatalog();
    catalog->LoadFromJson(AInstalled, ARemote);
    return catalog;
}

// Reports a missing id as a failure but still returns, because a gtest ASSERT cannot be used in a
// function that returns a value.
TProductInfo Product(const ISmartSetupCatalog& ACatalog, std::string_view AId)
{
    TProductInfo info;
    EXPECT_TRUE(ACatalog.TryGetProduct(AId, info)) << AId;
    return info;
}

TEST(ProductCatalog, MergesBothAnswers)
{
    const auto catalog = Loaded(Installed, Remote);
    const auto aurelius = Product(*catalog, "tms.biz.aurelius");
    EXPECT_EQ(aurelius.Name, "Aurelius") << "the remote name wins";
    EXPECT_EQ(aurelius.Server, "tms");
    EXPECT_EQ(aurelius.VersionType, "beta") << "the installed version type wins";
    // Installed 5.1.0 against remote 5.1 counts as equal, so a missing last part weighs the same
    // as zero.
    EXPECT_EQ(aurelius.Status(), TProductStatus::psUpToDate);
    EXPECT_TRUE(aurelius.Pinned);
    // ASSERT rather than EXPECT, since the indexed accesses below would be undefined on a shorter
    // vector.
    ASSERT_EQ(aurelius.Ides.size(), 2u);
    EXPECT_EQ(aurelius.Ides[0].Name, "delphi12");
    ASSERT_EQ(aurelius.Ides[0].Platforms.size(), 1u);
    EXPECT_TRUE(aurelius.Ides[0].Platforms[0].Built);
    EXPECT_FALSE(aurelius.Ides[0].Platforms[0].Registered) << "a string is no Boolean";
    EXPECT_EQ(aurelius.Ides[0].Platforms[0].RegisteredItems, "3 packages");
    EXPECT_TRUE(aurelius.Ides[1].Platforms.empty());
    EXPECT_EQ(aurelius.GroupPath(), "tms.biz");
    EXPECT_EQ(aurelius.ShortName(), "aurelius");

    const auto crypto = Product(*catalog, "tms.vcl.crypto");
    // 2.9 is older than 2.10 only when the parts are compared as numbers; compared as text, "2.9"
    // would come out newer.
    EXPECT_EQ(crypto.Status(), TProductStatus::psUpdateAvailable);
    EXPECT_FALSE(crypto.Pinned);
    const auto local = Product(*catalog, "only.local");
    // Without a remote version there is nothing to compare with, so the status is unknown rather
    // than up to date.
    EXPECT_EQ(local.Status(), TProductStatus::psUnknown);
    EXPECT_FALSE(local.Available);
    EXPECT_EQ(local.Name, "Local only");
    const auto other = Product(*catalog, "other");
    EXPECT_EQ(other.Status(), TProductStatus::psNotInstalled);
    EXPECT_EQ(other.GroupPath(), "");
    EXPECT_EQ(other.ShortName(), "other");

    TProductInfo unknown;
    // Filled beforehand to prove that a failed lookup clears the record instead of leaving old
    // contents in it.
    unknown.Id = "x";
    EXPECT_FALSE(catalog->TryGetProduct("TMS.BIZ.AURELIUS", unknown)) << "ids are compared exactly";
    EXPECT_EQ(unknown.Id, "");
}

TEST(ProductCatalog, CountsSortsAndListsServers)
{
    auto catalog = Loaded(Installed, Remote);
    catalog->SetSelected("other", true);
    const auto counts = catalog->Counts();
    // Three installed and three remote ids share two, so the union is 3 + 3 - 2 = 4.
    EXPECT_EQ(counts.Total, 4);
    EXPECT_EQ(counts.Installed, 3);
    EXPECT_EQ(counts.Updatable, 1);
    EXPECT_EQ(counts.Pinned, 1);
    EXPECT_EQ(counts.Selected, 1);
    std::vector<std::string> ids;
    for (const auto& product : catalog->All())
        ids.push_back(product.Id);
    EXPECT_THAT(ids, ElementsAre("only.local", "other", "tms.biz.aurelius", "tms.vcl.crypto"));
    // "local" is missing because the remote server of tms.biz.aurelius replaces the installed one.
    EXPECT_THAT(catalog->Servers(), UnorderedElementsAre("tms", "TMS"));
}

TEST(ProductCatalog, CountsTheSelectionAsItChanges)
{
    auto catalog = Loaded(Installed, Remote);
    auto source = Loaded(Installed, Remote);
    source->SetSelected("other", true);
    source->SetSelected("only.local", true);
    // The steps run in order on one catalog, so each expected count builds on the step before.
    // Selecting twice or naming an unknown id changes nothing, and loading again empties the
    // selection.
    const std::pair<std::function<void()>, int> steps[] = {
        {[&] { catalog->SetSelected("other", true); }, 1},
        {[&] { catalog->SetSelected("other", true); }, 1},
        {[&] { catalog->SetSelected("unknown", true); }, 1},
        {[&] { catalog->SetSelected("tms.vcl.crypto", true); }, 2},
        {[&] { catalog->SetSelected("other", false); }, 1},
        {[&] { catalog->ClearSelection(); }, 0},
        {[&] { catalog->CarrySelection(source.Get()); }, 2},
        {[&] { catalog->CarrySelection(source.Get()); }, 2},
        {[&] { catalog->LoadFromJson(Installed, Remote); }, 0},
    };
    for (int step = 0; const auto& [change, selected] : steps) {
        change();
        EXPECT_EQ(catalog->Counts().Selected, selected) << "after step " << step;
        EXPECT_EQ(std::ssize(catalog->SelectedIds()), selected) << "after step " << step++;
    }
}

TEST(ProductCatalog, AnEmptyAnswerContributesNothing)
{
    // An answer of nothing but white space counts as empty, not as invalid JSON.
    const auto catalog = Loaded("  \n", Remote);
    EXPECT_EQ(catalog->Counts().Installed, 0);
    EXPECT_EQ(catalog->Counts().Total, 3);
    EXPECT_EQ(Loaded(Installed, "")->Counts().Updatable, 0);
}

TEST(ProductCatalog, RefusesAnswersItCannotRead)
{
    // The window shows the German reason of a German IDE; the message stays English.
    Loc::SetGerman(true);
    // The language is global state; the guard restores English even when the test leaves early.
    const TScopeGuard english([] { Loc::SetGerman(false); });
    struct TCase
    {
        const char* Installed;
        const char* Remote;
        const char* Message;
        const char* German;
    };
    const TCase cases[] = {
        {"{}", "{not json", "list-remote output is not valid JSON: {not json",
         "Die Ausgabe von list-remote ist kein gültiges JSON: {not json"},
        {"[1]", "{}", "list output is not a JSON object.", "Die Ausgabe von list ist kein JSON-Objekt."},
        {R"({"a": {"ides": []}})", "{}", "\"ides\" of a is not a JSON object.", "\"ides\" von a ist kein JSON-Objekt."},
        {R"({"a": {"ides": {"d12": {"platforms": "none"}}}})", "{}", "\"platforms\" of d12 is not a JSON object.",
         "\"platforms\" von d12 ist kein JSON-Objekt."},
    };
    for (const auto& test : cases) {
        // Inside the loop these names mean the sample texts above, not the members of TCase, which
        // need the prefix "test.".
        auto catalog = Loaded(Installed, Remote);
        try {
            catalog->LoadFromJson(test.Installed, test.Remote);
            ADD_FAILURE() << test.Message;
        } catch (const EProductCatalogError& error) {
            EXPECT_EQ(std::string(error.what()), test.Message);
            EXPECT_EQ(error.Reason(), (Loc::TBilingual{test.German, test.Message}));
        }
        // A refused answer must not leave a half-loaded catalog: the four products from before are
        // still there.
        EXPECT_EQ(catalog->Counts().Total, 4) << "the previous contents stay";
    }
    // The text has 301 characters, and the message may quote the first 200 of them: the x and 199
    // times y.
    const std::string longAnswer = "x" + std::string(300, 'y');
    try {
        Loaded("", longAnswer);
        ADD_FAILURE();
    } catch (const EProductCatalogError& error) {
        EXPECT_EQ(std::string(error.what()), "list-remote output is not valid JSON: " + longAnswer.substr(0, 200));
    }
}

TEST(ProductCatalog, CarriesTheSelectionOver)
{
    auto old = Loaded(Installed, Remote);
    for (const auto* id : {"tms.biz.aurelius", "other", "only.local", "unknown"})
        old->SetSelected(id, true);
    EXPECT_THAT(old->SelectedIds(), ElementsAre("only.local", "other", "tms.biz.aurelius"));
    auto fresh = Loaded("{}", Remote);
    // The result counts what could not be carried: three ids are selected in the old catalog, two
    // exist in the new one, and "only.local" is the one lost.
    EXPECT_EQ(fresh->CarrySelection(old.Get()), 1);
    EXPECT_THAT(fresh->SelectedIds(), ElementsAre("other", "tms.biz.aurelius"));
    EXPECT_EQ(fresh->CarrySelection(nullptr), 0);
    fresh->ClearSelection();
    EXPECT_TRUE(fresh->SelectedIds().empty());
    EXPECT_FALSE(fresh->IsSelected("other"));
}

TEST(ProductIds, OnlySafeOnesBecomePathsOrArguments)
{
    // Dots inside an id are fine; only an id that consists of "." or ".." would name a folder.
    for (const auto* id : {"tms.biz.aurelius", "a", "x-y", "a..b"})
        EXPECT_TRUE(IsSafeProductId(id)) << id;
    // A slash or backslash would lead into another folder, and a leading "-" would be read as an
    // option.
    for (const auto* id : {"", ".", "..", "a/b", "a\\b", "-rf", "-code:x"})
        EXPECT_FALSE(IsSafeProductId(id)) << id;
}

} // namespace
} // namespace Kelm::SmartSetup
