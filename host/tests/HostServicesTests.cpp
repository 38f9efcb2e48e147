/*
 * Checks the services that a host offers its plug-ins: service lookup, event delivery, automation
 * holds, the log and the translated texts. The free functions that plug-ins call reach the host
 * through a TTestHost, so a test that needs them creates one first. The tests of the log's limit
 * build a TKelmLogger of their own: a worker thread posts and is joined, and then MainThread::Pump
 * hands the waiting lines to a callback as one batch. The language is shared by the whole process,
 * so a test that switches it also switches it back.
 */
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "host/services/Kelm.Main.Automation.Impl.h"
#include "host/tests/support/TestHost.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ScopeGuard.h"
#include "tests/support/ShownText.h"

#include <gmock/gmock.h>

#include <thread>

namespace Kelm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Testing::ShownFormat;
using Testing::ShownLevel;
using Testing::TTestHost;

// The virtual base gives an object that implements both events a single IKelmEvent part. Without
// it, the conversion of such an object to IKelmEvent would be ambiguous.
struct ISavedEvent : virtual IKelmEvent
{
    static constexpr TGuid Iid{"{7A1C0001-0000-4000-8000-000000000001}"};
};

struct ISignedEvent : virtual IKelmEvent
{
    static constexpr TGuid Iid{"{7A1C0001-0000-4000-8000-000000000002}"};
};

using TSaved = TInterfacedObject<ISavedEvent>;

// Notes what it hears in the order of the calls. Then runs inside the Saved handler, which lets a
// test throw or change the subscriptions in the middle of a delivery.
struct TListener
{
    void Saved(ISavedEvent&)
    {
        Heard += "saved ";
        if (Then)
            Then();
    }
    void Signed(ISignedEvent&) { Heard += "signed "; }

    void Subscribe()
    {
        SubscribeEventHandler<&TListener::Saved>(this, "Saved");
        SubscribeEventHandler<&TListener::Signed>(this, "Signed");
    }

    std::string Heard;
    std::function<void()> Then;
};

TEST(HostServices, EverythingIsHarmlessWithoutAHost)
{
    TListener listener;
    listener.Subscribe();
    UnsubscribeEventHandlers(&listener);
    PluginLogError(Loc::Untranslated("nobody listens"));
    EXPECT_FALSE(GetMainFunctions() || GetEventBus() || GetAutomation() || GetPluginService());
}

TEST(HostServices, TheServiceRegisteredFirstAnswersUntilItIsUnregistered)
{
    TTestHost host;
    const auto first = MakeRef<TSaved>(), second = MakeRef<TSaved>();
    // The null reference is ignored, and first goes in twice, around second. One unregistration
    // must take out both entries of first, or it would still answer instead of second.
    for (const auto& service : {TRef<TSaved>(), first, second, first})
        GetMainFunctions()->RegisterInterface(service);

    EXPECT_EQ(GetHostService<ISavedEvent>(), first);
    EXPECT_FALSE(GetHostService<ISignedEvent>());
    GetMainFunctions()->UnregisterInterface(nullptr);
    GetMainFunctions()->UnregisterInterface(first);
    EXPECT_EQ(GetHostService<ISavedEvent>(), second);
}

TEST(EventBus, DeliversOnceForEachInterfaceOfTheEvent)
{
    TTestHost host;
    TListener listener;
    listener.Subscribe();
    // Subscribing the same handlers again must not double the calls.
    listener.Subscribe();

    GetEventBus()->Publish(nullptr);
    GetEventBus()->Publish(MakeRef<TInterfacedObject<>>());
    GetEventBus()->Publish(MakeRef<TSaved>());
    // The null and the plain object reach no handler, and the TSaved event adds one "saved ". This
    // one has both interfaces and so calls both handlers, which makes "saved saved signed " in
    // all.
    GetEventBus()->Publish(MakeRef<TInterfacedObject<ISavedEvent, ISignedEvent>>());
    EXPECT_EQ(listener.Heard, "saved saved signed ");
}

TEST(EventBus, LogsFailingAndRejectedHandlersAndGoesOn)
{
    TTestHost host;
    TListener failing{.Then = [] { throw EConvertError("bad number"); }}, next;
    // The cast gives the template a subscriber type to work with while the pointer stays null. The
    // handler is rejected at once, which is why its warning stands before the error of the
    // delivery.
    SubscribeEventHandler<&TListener::Saved>(static_cast<TListener*>(nullptr), "Orphan");
    failing.Subscribe();
    next.Subscribe();

    GetEventBus()->Publish(MakeRef<TSaved>());
    EXPECT_EQ(next.Heard, "saved ");
    EXPECT_THAT(host.Log(),
                ElementsAre("[EventBus] " + ShownLevel("Warning") + " " +
                                ShownFormat("EventBus.NoSubscriber", "handler %s rejected: it has no subscriber object",
                                            "Orphan"),
                            "[EventBus] " + ShownLevel("Error") + " TListener.Saved: EConvertError: bad number"));
}

TEST(EventBus, AHandlerRemovedDuringADeliveryIsNotCalled)
{
    TTestHost host;
    // The remover subscribes first, so its handler runs while the call to removed is still to
    // come. That call must then be left out, although the delivery has already begun.
    TListener removed, kept, remover{.Then = [&] { UnsubscribeEventHandlers(&removed); }};
    for (auto* listener : {&remover, &removed, &kept})
        listener->Subscribe();

    GetEventBus()->Publish(MakeRef<TSaved>());
    EXPECT_THAT(removed.Heard, IsEmpty());
    EXPECT_EQ(kept.Heard, "saved ");
}

TEST(Automation, IsActiveWhileAnyHoldLives)
{
    auto automation = NewKelmAutomation();
    auto first = automation->BeginAutomation(), second = automation->BeginAutomation();
    first = nullptr;
    EXPECT_TRUE(automation->IsAutomationActive());
    // The last hold is released on another thread. The join makes sure that this has happened
    // before the state is read.
    std::thread([&] { second = nullptr; }).join();
    EXPECT_FALSE(automation->IsAutomationActive());

    // This hold is released at the end of the test, after the test has given up its reference to
    // the service, so releasing it must not depend on the caller still holding the service.
    const auto outliving = automation->BeginAutomation();
    automation = nullptr;
}

TEST(HostLog, LinesCarryTimeSourceAndLevel)
{
    const TDateTime time{2025, 1, 2, 14, 3, 7, 45};
    EXPECT_EQ((TKelmLogLine{time, "Drav", "a", TKelmLogLevel::llWarning}.Text()), "[14:03:07.045] [Drav] [Warning] a");
    // 9 is not one of the named levels, and such a value reads as Info. The 45 milliseconds are
    // padded to three digits.
    EXPECT_EQ((TKelmLogLine{time, "Drav", "a", TKelmLogLevel{9}}.Text()), "[14:03:07.045] [Drav] [Info] a");

    TTestHost host;
    // Until SetLogSource is called, lines carry the source PLUGIN.
    PluginLogDebug(Loc::Untranslated("a"));
    SetLogSource("Drav");
    PluginLogInfo(Loc::Untranslated("b"));
    PluginLogWarning(Loc::Untranslated("c"));
    PluginLogError(Loc::Untranslated("d"));
    // Output is logged at the Info level, and the line shows its text without the command or the
    // number.
    PluginLogOutput("tms doctor", 1, "e");
    EXPECT_THAT(host.Log(), ElementsAre("[PLUGIN] " + ShownLevel("Debug") + " a", "[Drav] " + ShownLevel("Info") + " b",
                                        "[Drav] " + ShownLevel("Warning") + " c",
                                        "[Drav] " + ShownLevel("Error") + " d", "[Drav] " + ShownLevel("Info") + " e"));
}

TEST(HostLog, AFloodFromAWorkerArrivesAsOneBoundedBatch)
{
    std::vector<std::vector<TKelmLogLine>> batches;
    TKelmLogger logger([&](const auto& lines) { batches.push_back(lines); });
    std::thread([&] {
        // Five lines more than the log keeps. The earliest 10,000 stay and the newest are
        // discarded, so the batch has 10,000 lines and, on top of the limit, one note that counts
        // the 5.
        for (int i = 1; i <= 10'005; ++i)
            logger.Post("MCP", Loc::Untranslated(std::to_string(i)), TKelmLogLevel::llInfo);
    }).join();

    MainThread::Pump();
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].size(), 10'001u);
    EXPECT_EQ(batches[0][9'999].Message, "10000");
    EXPECT_THAT(batches[0].back().Text(),
                testing::EndsWith("[Kelm] [Warning] 5 log lines were discarded: the Kelm log could not deliver them in "
                                  "time and keeps at most 10000 undelivered lines."));
}

TEST(HostLog, UnderAFloodOfOutputTheSuitesOwnLinesStayAndOneNoteInThePlaceOfTheLinesThatWentNamesThem)
{
    struct TCase
    {
        std::size_t OutputLines;
        std::vector<std::string> Closing;
        std::size_t LastKept;
        std::string Note;
    };
    const std::vector<TCase> cases{
        {10'000,
         {},
         9'999,
         "Line 10000 of the output of tms build that SmartSetup passed on was discarded: the Kelm log could not "
         "deliver it in time and keeps at most 10000 undelivered lines."},
        // The last two lines of the suite took the places of the two newest waiting lines of output.
        {10'005,
         {"tms build finished.", "The run finished."},
         9'997,
         "Lines 9998 to 10005 of the output of tms build that SmartSetup passed on were discarded: the Kelm log could "
         "not deliver them in time and keeps at most 10000 undelivered lines."},
    };
    for (const auto& [outputLines, closing, lastKept, note] : cases) {
        std::vector<std::vector<TKelmLogLine>> batches;
        TKelmLogger logger([&](const auto& lines) { batches.push_back(lines); });
        std::thread([&] {
            logger.Post("SmartSetup", Loc::Untranslated("> tms build"), TKelmLogLevel::llInfo);
            for (std::size_t i = 1; i <= outputLines; ++i)
                logger.PostOutput("SmartSetup", {"tms build", i}, std::to_string(i));
            for (const auto& line : closing)
                logger.Post("SmartSetup", Loc::Untranslated(line), TKelmLogLevel::llInfo);
        }).join();

        MainThread::Pump();
        ASSERT_EQ(batches.size(), 1u);
        const auto& lines = batches[0];
        // The command line, the kept output, one note and the closing lines: 1 + 9,997 + 1 + 2
        // makes 10,001 in the second case.
        ASSERT_EQ(lines.size(), lastKept + 2 + closing.size()) << outputLines;
        EXPECT_EQ(lines[0].Message, "> tms build");
        // The command line has index 0, so the index of a kept line of output is also its number.
        EXPECT_EQ(lines[lastKept].Message, std::to_string(lastKept));
        EXPECT_EQ(lines[lastKept].Output->Number, lastKept);
        // The English form is compared, so the check does not depend on the language of the run.
        EXPECT_THAT(lines[lastKept + 1].EnglishText(), testing::EndsWith("[Kelm] [Warning] " + note)) << outputLines;
        for (std::size_t i = 0; i < closing.size(); ++i)
            EXPECT_EQ(lines[lastKept + 2 + i].Message, closing[i]);
    }
}

TEST(HostLog, TwoOutputsAtOnceEachLoseOneRunOfLinesThatTheirNotesName)
{
    std::vector<TKelmLogLine> delivered;
    TKelmLogger logger([&](const auto& lines) { delivered = lines; });
    std::thread([&] {
        // The lines alternate, so both outputs reach 5000 when the 10,000 places are full, and the
        // last 1,000 of each are discarded.
        for (std::size_t i = 1; i <= 6'000; ++i) {
            logger.PostOutput("SmartSetup", {"tms build", i}, "build " + std::to_string(i));
            logger.PostOutput("Other", {"make", i}, "make " + std::to_string(i));
        }
        // Each closing line takes the place of the newest waiting line of output, first make 5000
        // and then build 5000. Both gaps therefore run from 5000 to 6000.
        logger.Post("SmartSetup", Loc::Untranslated("tms build finished."), TKelmLogLevel::llInfo);
        logger.Post("Other", Loc::Untranslated("make finished."), TKelmLogLevel::llInfo);
    }).join();

    MainThread::Pump();
    std::vector<std::string> tail;
    for (auto line = delivered.end() - 5; line != delivered.end(); ++line)
        tail.push_back(line->Message);
    EXPECT_THAT(tail, ElementsAre("make 4999",
                                  testing::StartsWith("Lines 5000 to 6000 of the output of tms build that "
                                                      "SmartSetup passed on were discarded"),
                                  testing::StartsWith("Lines 5000 to 6000 of the output of make that Other passed on "
                                                      "were discarded"),
                                  "tms build finished.", "make finished."));
    // Twice 4,999 lines of output, two closing lines and two notes: 9,998 + 2 + 2.
    EXPECT_EQ(delivered.size(), 10'002u);
}

TEST(HostLog, AgentsReadTheEnglishFormOfALineThatTheTabShowsInGerman)
{
    Loc::SetGerman(true);
    // Restores English even when the ASSERT below leaves the test early; the tests after it would
    // otherwise run in German.
    const TScopeGuard english([] { Loc::SetGerman(false); });
    std::vector<TKelmLogLine> shown;
    TKelmLogger logger([&](const auto& lines) { shown = lines; });
    // The English text given here differs on purpose from the German one in content, so "5 of 7"
    // can have come from nowhere but this argument.
    logger.Post("Drav", Loc::FormatBoth("Log.LinesDropped", "%d of %d", 5, 7), TKelmLogLevel::llWarning);
    logger.Post("Drav", Loc::Untranslated("dcc32: Fehler E2003"), TKelmLogLevel::llError);
    // Delivers the waiting lines at once, without a run of MainThread::Pump.
    logger.Drain();

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_THAT(shown[0].Text(), testing::EndsWith("[Drav] [Warnung] 5 Protokollzeilen wurden verworfen: Das "
                                                   "Kelm-Protokoll konnte sie nicht rechtzeitig zustellen und hält "
                                                   "höchstens 7 nicht zugestellte Zeilen vor."));
    // The time with its brackets and the space after it, as in "[14:03:07.045] ", takes 15
    // characters. It is the same in both forms of the line.
    EXPECT_EQ(logger.EnglishLine(shown[0].Text()), shown[0].Text().substr(0, 15) + "[Drav] [Warning] 5 of 7");
    // A message in one language only passes as it is, and a line that the log never gave is read as it stands.
    EXPECT_THAT(logger.EnglishLine(shown[1].Text()), testing::EndsWith("] [Drav] [Error] dcc32: Fehler E2003"));
    EXPECT_EQ(logger.EnglishLine("[Drav] [Warnung] x"), "[Drav] [Warnung] x");
}

TEST(Loc, GermanTextsComeFromTheModuleAndFallBackToEnglish)
{
    // In English the text passed in is used although the key exists, and a backslash followed by n
    // in it becomes a line break of CR and LF.
    EXPECT_EQ(Loc::Text("Log.LinesDropped", "a\\nb"), "a\r\nb");

    Loc::SetGerman(true);
    const TScopeGuard english([] { Loc::SetGerman(false); });
    // The key is found although its case differs. The next check shows that a count of 1 selects
    // the singular wording.
    EXPECT_THAT(Loc::Format("log.linesdropped", "%d of %d", 5, 7), testing::StartsWith("5 Protokollzeilen wurden"));
    EXPECT_THAT(Loc::Format("Log.LinesDropped", "%d of %d", 1, 7), testing::StartsWith("1 Protokollzeile wurde"));
    EXPECT_EQ(Loc::Format("No.Such.Key", "%s\\n", "a"), "a\r\n");
}

} // namespace
} // namespace Kelm
