#include "platform/runtime/MainThread.h"
#include "smartsetup/engine/Kelm.SmartSetup.Refresh.h"
#include "smartsetup/tests/support/TmsStandInFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Kelm::SmartSetup {
namespace {

using namespace std::chrono_literals;
using Kelm::Testing::WaitUntil;
using Testing::TTmsStandInFolder;

// Starts with version 5.1 installed and 5.2 on the server, so a good fetch finds one updatable
// product. FSeen collects the snapshots in the order of their notifications.
class RefreshTest : public ::testing::Test
{
protected:
    RefreshTest()
    {
        FFolder.AddRemote("tms.biz.aurelius", TJson::Object({{"version", "5.2"}}));
        FFolder.AddInstalled("tms.biz.aurelius", TJson::Object({{"version", "5.1"}}));
        FRefresher->Subscribe(this, [this](const TCatalogSnapshot& ASnapshot) { FSeen.push_back(ASnapshot); });
    }

    // The handler writes to FSeen, which is destroyed before FRefresher, so a running fetch is
    // cancelled while the members still exist.
    ~RefreshTest() override { FRefresher->Cancel(); }

    /// Serves the main-thread queue until the fetch has been handled.
    void WaitForResult()
    {
        // A timeout here ends this helper but not the calling test, which then fails at its own
        // checks.
        ASSERT_TRUE(WaitUntil([&] { return !FRefresher->IsRefreshing(); }));
        MainThread::Pump();
    }

    TTmsStandInFolder FFolder;
    const TRef<ISmartSetupRefresher> FRefresher = NewSmartSetupRefresher();
    std::vector<TCatalogSnapshot> FSeen;
};

TEST_F(RefreshTest, FetchesOnAWorkerAndNotifiesOnTheMainThread)
{
    FRefresher->Refresh(FFolder.Path());
    FRefresher->Refresh(FFolder.Path());
    EXPECT_TRUE(FRefresher->IsRefreshing());
    // The state changes within Refresh itself, before the queue is served.
    EXPECT_EQ(FRefresher->Snapshot().State, TCatalogState::csFetching);
    WaitForResult();

    EXPECT_EQ(FFolder.RunLines(), (std::vector<std::string>{"list -json -detailed", "list-remote -json"}))
        << "the second Refresh was ignored";
    ASSERT_FALSE(FSeen.empty());
    // Earlier entries may show the fetching state, so the last one is examined.
    const auto& ready = FSeen.back();
    EXPECT_EQ(ready.State, TCatalogState::csReady);
    EXPECT_EQ(ready.Failure, TCatalogFailure::cfNone);
    ASSERT_TRUE(ready.HasCatalog());
    EXPECT_EQ(ready.Counts.Updatable, 1);
    EXPECT_NE(ready.InstalledJson.find("5.1"), std::string::npos);
    EXPECT_NE(ready.RemoteJson.find("5.2"), std::string::npos);
    EXPECT_GT(ready.FetchedAt.time_since_epoch().count(), 0);
    EXPECT_FALSE(ready.EncodingFlawed);
}

TEST_F(RefreshTest, AFailedFetchKeepsTheCatalogItHad)
{
    FRefresher->Refresh(FFolder.Path());
    WaitForResult();
    ASSERT_TRUE(FRefresher->Snapshot().HasCatalog());

    // "times" limits the fault to one run, so the next refresh gets past "list" and reaches the
    // fault set for "list-remote".
    FFolder.AddFault(TJson::Object({{"command", "list"}, {"exit", 3}, {"times", 1}}));
    FRefresher->Refresh(FFolder.Path());
    WaitForResult();
    auto snapshot = FRefresher->Snapshot();
    EXPECT_EQ(snapshot.State, TCatalogState::csFailed);
    EXPECT_EQ(snapshot.Failure, TCatalogFailure::cfReported);
    EXPECT_EQ(snapshot.ErrorText.English, "tms list -json -detailed failed (exit code 3).") << "tms printed nothing";
    EXPECT_TRUE(snapshot.HasCatalog());
    // The count still comes from the first, successful fetch.
    EXPECT_EQ(snapshot.Counts.Total, 1);

    FFolder.AddFault(
        TJson::Object({{"command", "list-remote"}, {"exit", 3}, {"print", "stderr-between"}, {"times", 1}}));
    FRefresher->Refresh(FFolder.Path());
    WaitForResult();
    // Lines from both output streams are appended in the order they were printed.
    EXPECT_EQ(FRefresher->Snapshot().ErrorText.English,
              "tms list-remote -json failed (exit code 3). out one\nerr two\nout three");

    // This run fails in parsing and not by its exit code, so the text begins with the exception's
    // class name.
    FFolder.AddFault(TJson::Object({{"command", "list-remote"}, {"print", "bad-json"}}));
    FRefresher->Refresh(FFolder.Path());
    WaitForResult();
    snapshot = FRefresher->Snapshot();
    EXPECT_EQ(snapshot.ErrorText.English,
              "EProductCatalogError: list-remote output is not valid JSON: {this is not JSON");
    EXPECT_EQ(CatalogFailureText(snapshot), snapshot.ErrorText);
    EXPECT_TRUE(snapshot.HasCatalog());
}

TEST_F(RefreshTest, CancelStopsAHangingFetch)
{
    FRefresher->Cancel();
    MainThread::Pump();
    EXPECT_TRUE(FSeen.empty()) << "a cancel while idle publishes nothing";

    FFolder.AddFault(TJson::Object({{"command", "list"}, {"hang", true}, {"ignoreTerm", true}}));
    FRefresher->Refresh(FFolder.Path());
    // Waits without serving the main-thread queue. Otherwise the fetching state would arrive on
    // its own and FSeen would hold two entries instead of one.
    ASSERT_TRUE(Kelm::Testing::SleepUntil([&] { return FFolder.Runs().size() == 1; }));
    FRefresher->Cancel();
    // IsRefreshing is false as soon as Cancel returns, even though tms ignores the request to end.
    EXPECT_FALSE(FRefresher->IsRefreshing());
    MainThread::Pump();
    ASSERT_EQ(FSeen.size(), 1u) << "the fetching state and the cancel come as one notification";
    EXPECT_EQ(FSeen[0].State, TCatalogState::csFailed);
    EXPECT_EQ(FSeen[0].Failure, TCatalogFailure::cfCancelled);
    EXPECT_EQ(CatalogFailureText(FSeen[0]).English, "The refresh was cancelled.");
    EXPECT_EQ(FFolder.RunLines().size(), 1u) << "the remote list was never asked for";
}

TEST_F(RefreshTest, HandlersMayUnsubscribeOthers)
{
    int first = 0;
    int second = 0;
    const int secondOwner = 0;
    // The address of "first" is the owner key, and a second Subscribe with the same key replaces
    // the handler. If both ran, each round would set -1 and then add 1, so "first" would never
    // reach 1.
    FRefresher->Subscribe(&first, [&](const TCatalogSnapshot&) { first = -1; });
    FRefresher->Subscribe(&first, [&](const TCatalogSnapshot&) {
        ++first;
        FRefresher->Unsubscribe(&secondOwner);
    });
    FRefresher->Subscribe(&secondOwner, [&](const TCatalogSnapshot&) { ++second; });
    // A subscription without an owner is never called.
    FRefresher->Subscribe(nullptr, [&](const TCatalogSnapshot&) { ADD_FAILURE(); });
    FRefresher->Refresh(FFolder.Path());
    WaitForResult();
    EXPECT_GE(first, 1) << "the second handler replaced the first";
    // The unsubscribed handler must be skipped even in the round of notifications that is already
    // under way.
    EXPECT_EQ(second, 0);
}

} // namespace
} // namespace Kelm::SmartSetup
