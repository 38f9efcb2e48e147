#include "platform/os/FileWrite.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/DateTime.h"
#include "todo/model/Kelm.Drav.LexoRank.h"
#include "todo/model/Kelm.Drav.Workflow.h"
#include "todo/tests/ServiceFixture.h"

#include <fmt/core.h>

#include <csignal>
#include <thread>

namespace Kelm::Drav {
namespace {

using namespace testing;

class TodoFiles : public TServiceFixture
{
protected:
    using TFiles = std::map<std::string, std::string>;

    // The clock is fixed, so stamps can be compared as literal text such as 2025-03-07T14:05:09.
    TodoFiles() : Clock(FromLocal({2025, 3, 7, 14, 5, 9})) {}

    /// Every kind of write, on the files that Seed makes.
    std::vector<std::function<std::string()>> Writes()
    {
        // The closures rely on what Seed writes: A0001 is open, so "testing" is a real change, and
        // A0002 is done, so ClearDone has something to remove. They use the fixture's service when
        // called, not when the list is built.
        return {[this] { return Service->AddTodo("new", "", "", "", "", {}, dcsIde); },
                [this] { return SetStatus("A0001", "testing"); },
                [this] { return Service->SetNotes("A0001", "new notes"); },
                [this] {
                    return Service->AddLink("A0001", {"", "url", "x"}, "");
                },
                [this] { return Service->SetWorkflow(WorkflowTemplateText("acceptance")); },
                [this] { return Service->RebalanceOrder(); },
                [this] { return Service->ClearDone(); }};
    }

    TFiles Seed() const
    {
        DeleteTree(Project.Path(".todo"));
        Put("A0001.json", R"({"status": "open", "sort_key": "b"})");
        Put("A0001.md", "old notes");
        Put("A0002.json", R"({"status": "done", "sort_key": "d"})");
        Put("A0002.md", "finished");
        Put("_workflow.json", R"({"version": 1})");
        return Files();
    }

    // Takes the maps by value because operator[] inserts a missing name with empty text, so an
    // absent file compares as "". After a finished ClearDone, A0002.json is "" both now and in the
    // new state and passes. A name found only in ANew needs no visit: while it is absent, the old
    // state holds.
    static void ExpectOldOrNew(TFiles ANow, TFiles AOld, TFiles ANew)
    {
        for (const auto& files : {ANow, AOld})
            for (const auto& [name, bytes] : files)
                EXPECT_THAT(ANow[name], AnyOf(AOld[name], ANew[name])) << name;
    }

    TFakeClock Clock;
};

TEST_F(TodoFiles, ANewTodoIsWrittenByteForByte)
{
    Service->AddTodo("\"Ü\"\x01\t", "", "HIGH", "ui", "ann", {{.Text = "builds", .Kind = "Build"}}, dcsMcp);
    // Four styles of line break in one text. Each becomes one CR LF, also the pair "\n\r", which
    // must not turn into two breaks.
    Service->SetNotes("A0001", "a\nb\rc\n\rd\r\n");

    // The raw string has the line breaks of this source file, so they are brought to CR LF before
    // the comparison.
    const auto expected = AdjustLineBreaks(R"({
  "id": "A0001",
  "title": "\"Ü\"\u0001\t",
  "description": "",
  "status": "open",
  "priority": "high",
  "category": "ui",
  "owner": "ann",
  "createdAt": "2025-03-07T14:05:09",
  "updatedAt": "2025-03-07T14:05:09",
  "completedAt": "",
  "sort_key": "i",
  "criteria": [
    {
      "id": "C1",
      "text": "builds",
      "required": true,
      "kind": "build",
      "state": "open"
    }
  ],
  "criteria_seq": 1,
  "status_set": {
    "status": "open",
    "at": "2025-03-07T14:05:09",
    "source": "mcp"
  }
})",
                                           CrLf);
    // Both files begin with the UTF-8 byte order mark.
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_THAT(Files(),
                ElementsAre(Pair("A0001.json", bom + expected), Pair("A0001.md", bom + "a\r\nb\r\nc\r\nd\r\n")));
}

TEST_F(TodoFiles, AChangeKeepsUnknownMembersAndMovesItsOwnToTheEnd)
{
    Put("WEB-3.json", "{\"title\": \"t\", \"x\": [1.50, {}], \"raw\": \"\x02\", \"owner\": \"o\"}");
    // Empty arguments leave their members alone, so the owner stays "o". The title stood first and
    // moves behind the untouched members, followed by the new stamp, and the id taken from the
    // file name goes to the front.
    Service->UpdateTodo("web-3", "new", "", "", "", "", "", dcsIde, false);
    EXPECT_EQ(
        Stored("WEB-3").ToString(),
        R"({"id":"WEB-3","x":[1.50,{}],"raw":"\u0002","owner":"o","title":"new","updatedAt":"2025-03-07T14:05:09"})");
}

TEST_F(TodoFiles, IdsIgnoreCase)
{
    Put("A0003.json", R"({"title": "three"})");
    // The spelling differs between the id, the name, the extension and the notes file. One delete
    // must still take both Web-x.JSON and WEB-X.md.
    Put("Web-x.JSON", R"({"title": "web"})");
    Put("WEB-X.md", "notes");
    Service->SetNotes("a0003", "n");
    EXPECT_EQ(TJson::Parse(Service->GetTodo("web-X"))["notes"].Text(), "notes");
    EXPECT_EQ(ErrorOf(Service->DeleteTodo("web-X")), "");
    EXPECT_THAT(Files(), ElementsAre(Key("A0003.json"), Key("A0003.md")));

    // Two files now differ only in case. The delete takes the one spelled as asked and leaves
    // A0003.json with its notes.
    Put("a0003.json", "{}");
    Service->DeleteTodo("a0003");
    EXPECT_THAT(Files(), ElementsAre(Key("A0003.json"), Key("A0003.md")));
}

TEST_F(TodoFiles, ATodoIsKnownByItsFileWhateverItsIdMemberSays)
{
    // A0002.json claims the id of A0001, as a copied file does. If the service trusted that
    // member, the update below would change the original.
    Put("A0001.json", R"({"id": "A0001", "title": "original", "sort_key": "b"})");
    Put("A0002.json", R"({"id": "A0001", "title": "copy", "sort_key": "c"})");
    Put("WEB-3.json", R"({"title": "by hand", "sort_key": "d"})");
    Put("a0004.json", R"({"id": "A0004", "sort_key": "e"})");

    EXPECT_EQ(Pluck(Service->ListTodos("", "")["items"]), "A0001 A0002 WEB-3 A0004");
    EXPECT_EQ(TJson::Parse(Service->GetTodo("a0002"))["id"].Text(), "A0002");
    EXPECT_EQ(ErrorOf(Service->UpdateTodo("A0002", "copy, changed", "", "", "", "", "", dcsMcp, false)), "");
    EXPECT_EQ(Stored("A0001")["title"].Text(), "original");
    EXPECT_EQ(MemberNames(Stored("A0002")), "id sort_key title updatedAt");
    EXPECT_EQ(Stored("A0002")["id"].Text(), "A0002");
}

TEST_F(TodoFiles, AProjectMovedAwayWhileOpenIsNotBroughtBack)
{
    // The project now points into a folder that does not exist. A write that created missing
    // parent folders would make it, which the last check rules out.
    ActiveProject = Project.Path("Moved/Shop.dproj");
    const auto refusal = "The project folder " + Project.Path("Moved") + " does not exist";

    EXPECT_EQ(ErrorOf(Service->AddTodo("lost", "", "", "", "", {}, dcsMcp)), "AddTodo: " + refusal);
    EXPECT_EQ(Service->ListTodos("", "")["error"], "ListTodos: " + refusal);
    EXPECT_EQ(ErrorOf(Service->SetWorkflow(WorkflowTemplateText("acceptance"))), "SetWorkflow: " + refusal);
    EXPECT_FALSE(DirectoryExists(Project.Path("Moved")));
}

TEST_F(TodoFiles, NoIdReachesASettingsFileOrLeavesTheFolder)
{
    // Files stand ready under names such as _workflow.json, .json and ../x.json, so "not found"
    // for their ids means that the id was refused and not that nothing was there.
    for (const auto* name : {"_workflow.json", "_kanban.json", "A0001~.json", ".json", "../x.json", "a/b.json"})
        Put(name, "{}");
    for (const std::string id : {"_workflow", "_KANBAN", "A0001~", "", "../x", "..\\x", "a/b", "x?"}) {
        EXPECT_EQ(ErrorOf(Service->GetTodo(id)), "Todo not found: " + id);
        EXPECT_EQ(ErrorOf(Service->SetNotes(id, "n")), "Todo not found: " + id);
        EXPECT_EQ(ErrorOf(Service->DeleteTodo(id)), "Todo not found: " + id);
    }
    EXPECT_EQ(Service->ListTodos("", "")["items"].Count(), 0u);
    EXPECT_EQ(Events, 0);
}

TEST_F(TodoFiles, ANewTodoTakesTheNextNumberThatIsReallyFree)
{
    // The count goes on from A10. Number 11 is taken by a0011.json despite its lower case, so 12
    // is tried next, while a0050.json and WEB-30.json do not raise the count.
    for (const auto* name : {"A0009.json", "A10.json", "WEB-30.json", "a0011.json", "a0050.json"})
        Put(name, "{}");
    const TScopedWriteHook otherProcess([this](TWriteStep AStep, const std::string& APath) {
        if (AStep == TWriteStep::wsRename && APath.ends_with("A0012.json"))
            Put("A0012.json", R"({"title": "theirs"})");
        return 0;
    });
    EXPECT_EQ(Add("ours"), "A0013");
    EXPECT_EQ(Stored("A0013")["id"].Text(), "A0013");
    EXPECT_EQ(Stored("A0012")["title"].Text(), "theirs");

    // Four digits are a minimum width, not a limit: 9999 is followed by A10000.
    Put("A9999.json", "{}");
    EXPECT_EQ(Add(), "A10000");

    Put("A10001.md", "notes of a to-do whose file was removed by hand");
    EXPECT_EQ(Add(), "A10002");
}

TEST_F(TodoFiles, ADamagedFileCostsOnlyItsTodoAndIsLeftAlone)
{
    // Five ways to be unreadable: merge markers, a string cut short, an array, a byte that is not
    // valid UTF-8, and an empty file. Some contain "done", which must not lead ClearDone to remove
    // them.
    const TFiles damaged{{"A0002.json", "<<<<<<< HEAD\n{\"status\": \"done\"}\n=======\n{}\n>>>>>>> topic"},
                         {"A0003.json", R"({"status": "done", "tit)"},
                         {"A0004.json", "[]"},
                         {"A0005.json", "{\"status\": \"done\", \"title\": \"\xDC\"}"},
                         {"A0006.json", ""}};
    Add();
    for (const auto& [name, bytes] : damaged)
        Put(name, bytes);

    EXPECT_EQ(Order(), "A0001");
    EXPECT_THAT(Log, AllOf(SizeIs(5), testing::Contains("LoadTodoJson: A0004 is not a valid JSON object")));
    // Damaged files keep their numbers, so the next one after A0006 is 7.
    EXPECT_EQ(Add(), "A0007");
    EXPECT_EQ(ErrorOf(SetStatus("A0002", "open")), "Todo A0002 cannot be read: its file " +
                                                       Project.Path(".todo/A0002.json") +
                                                       " is not a valid JSON object, or reading "
                                                       "it failed. Repair or remove the file.");
    EXPECT_THAT(ErrorOf(Service->GetTodo("A0004")), testing::StartsWith("Todo A0004 cannot be read"));
    // Two keys are written, those of A0001 and A0007. The five damaged files are neither counted
    // nor touched.
    EXPECT_EQ(TJson::Parse(Service->RebalanceOrder())["rebalanced"], 2);
    EXPECT_EQ(TJson::Parse(Service->ClearDone())["cleared"], 0);
    EXPECT_THAT(Files(), IsSupersetOf(damaged));
}

TEST_F(TodoFiles, EachFailingStepIsReportedAndLeavesEveryFileOldOrNew)
{
    for (const auto& write : Writes()) {
        const auto before = Seed();
        // The undisturbed run supplies the new state. The check that it differs from the old one
        // keeps an operation that does nothing from passing unnoticed.
        ASSERT_EQ(ErrorOf(write()), "");
        const auto after = Files();
        ASSERT_NE(before, after);

        // The number of steps is not known here, so the loop ends once the fault no longer fires.
        // A write of three steps fails in rounds 1 to 3 and ends the loop in round 4, and round 1
        // must always fire.
        for (int step = 1;; ++step) {
            Seed();
            const TWriteFault fault(step);
            const auto error = ErrorOf(write());
            if (!fault.Fired()) {
                EXPECT_GT(step, 1);
                break;
            }
            EXPECT_NE(error, "") << step;
            ExpectOldOrNew(Files(), before, after);
        }
    }
}

TEST_F(TodoFiles, AFailureNamesTheOperationTheFileAndTheProgress)
{
    Seed();
    Put("A0003.json", R"({"status": "cancelled", "sort_key": "f"})");
    // Both steps are refused for this one file, because replacing it ends in a rename and clearing
    // it in a delete.
    const TScopedWriteHook locked([](TWriteStep AStep, const std::string& APath) {
        return APath.ends_with("A0003.json") && (AStep == TWriteStep::wsRename || AStep == TWriteStep::wsDelete)
                   ? EACCES
                   : 0;
    });
    EXPECT_THAT(ErrorOf(SetStatus("A0003", "open")), StartsWith("UpdateTodo: Cannot replace A0003.json: "));
    // Sort key "f" puts A0003 last, and its key is the first to be written here, hence 0 of 3.
    // ClearDone below has already removed A0002 when it reaches A0003, hence 1 cleared before.
    EXPECT_THAT(ErrorOf(Service->RebalanceOrder()),
                AllOf(StartsWith("RebalanceOrder: A0003: "), EndsWith(" (0 of 3 keys written)")));
    EXPECT_THAT(ErrorOf(Service->ClearDone()),
                AllOf(StartsWith("ClearDone: A0003: "), EndsWith(" (1 todos cleared before)")));
    // The three calls add up to three announcements although each of them reported an error.
    EXPECT_EQ(Events, 3);
}

TEST_F(TodoFiles, AProcessKilledAtAnyStepLeavesEveryFileOldOrNew)
{
    for (const auto& write : Writes()) {
        const auto before = Seed();
        // The steps are counted in advance, because a killed process cannot tell its parent
        // whether the fault fired. The braces end the counting hook before the kills begin.
        int steps = 0;
        {
            const TScopedWriteHook count([&](auto...) { return ++steps, 0; });
            write();
        }
        const auto after = Files();

        for (int step = 1; step <= steps; ++step) {
            Seed();
            const auto writeUntilKilled = [&] {
                int left = step;
                const TScopedWriteHook kill([&](auto...) { return --left == 0 ? std::raise(SIGKILL) : 0; });
                write();
            };
            // The write runs in a child process, which dies at the chosen step. The parent lives
            // on and reads the files the child left on disk.
            EXPECT_EXIT(writeUntilKilled(), KilledBySignal(SIGKILL), "");
            auto files = Files();
            // A killed write may leave its temporary file. That is allowed, and the write repeated
            // below must succeed with it still lying there.
            std::erase_if(files, [](const auto& AFile) { return AFile.first.ends_with(".tmp"); });
            ExpectOldOrNew(files, before, after);
            EXPECT_EQ(ErrorOf(write()), "");
        }
    }
    EXPECT_THAT(Log, IsEmpty());
}

TEST_F(TodoFiles, ARebalanceKeepsTheOrderWhereverItStops)
{
    const auto seed = [this] {
        DeleteTree(Project.Path(".todo"));
        // A0001 and A0002 share a key and A0005 has none. No key sorts first and equal keys fall
        // back to the id, which gives A0005, A0003, A0001, A0002, A0004.
        for (const auto& [id, key] : {std::pair{"A0001", "05"}, {"A0002", "05"}, {"A0003", "03"}, {"A0004", "07"}})
            Put(id + std::string(".json"), fmt::format(R"({{"id": "{}", "sort_key": "{}"}})", id, key));
        Put("A0005.json", R"({"id": "A0005"})");
    };
    seed();
    const auto order = Order();
    ASSERT_EQ(order, "A0005 A0003 A0001 A0002 A0004");
    int steps = 0;
    {
        const TScopedWriteHook count([&](auto...) { return ++steps, 0; });
        ASSERT_EQ(ErrorOf(Service->RebalanceOrder()), "");
    }
    TStringArray keys;
    for (const auto& id : Split(order, ' '))
        keys.push_back(Stored(id)["sort_key"].AsString());
    EXPECT_EQ(keys, TLexoRank::InitialKeys(5));

    for (int step = 1; step <= steps; ++step) {
        seed();
        const auto rebalanceUntilKilled = [&] {
            int left = step;
            const TScopedWriteHook kill([&](auto...) { return --left == 0 ? std::raise(SIGKILL) : 0; });
            Service->RebalanceOrder();
        };
        EXPECT_EXIT(rebalanceUntilKilled(), KilledBySignal(SIGKILL), "");
        // Keys are written file by file, so a stop leaves old and new keys side by side. Their
        // mixture must still sort in the same order at every step.
        EXPECT_EQ(Order(), order) << "killed at write step " << step;

        seed();
        const TWriteFault fault(step);
        EXPECT_THAT(ErrorOf(Service->RebalanceOrder()), MatchesRegex("RebalanceOrder: A000.: .* keys written\\)"));
        EXPECT_EQ(Order(), order) << "failed at write step " << step;
    }
}

TEST_F(TodoFiles, EightThreadsLoseNoWrite)
{
    constexpr int Threads = 8;
    constexpr int Rounds = 8;
    const auto shared = Add("shared");
    std::atomic<int> running = Threads;
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < Threads; ++thread) {
        threads.emplace_back([&] {
            // The callback calls the service again while it is announcing, from eight threads, so
            // a lock held during an announcement could show up here as a hang.
            const auto handle = Service->RegisterCallback([this] { Service->CheckModified(); });
            for (int round = 0; round < Rounds; ++round) {
                const auto id = Add();
                EXPECT_EQ(ErrorOf(Service->AddLink(shared, {"", "custom", id}, "")), "");
                EXPECT_EQ(ErrorOf(Service->MoveTodo(id, shared, "")), "");
                EXPECT_THAT(Order(), HasSubstr(id));
            }
            Service->UnregisterCallback(handle);
            --running;
        });
    }
    ASSERT_TRUE(Testing::WaitUntil([&] { return running == 0; }, std::chrono::minutes(5)));

    const auto items = Service->ListTodos("", "")["items"];
    const auto keys = Split(Pluck(items, "sort_key"), ' ');
    EXPECT_THAT(std::set(keys.begin(), keys.end()), SizeIs(1 + Threads * Rounds));
    EXPECT_THAT(Split(shared + ' ' + Pluck(Stored(shared)["links"], "target"), ' '),
                UnorderedElementsAreArray(Split(Pluck(items), ' ')));
    EXPECT_EQ(Stored(shared)["link_seq"], Threads * Rounds);
    EXPECT_EQ(Events, 1 + 3 * Threads * Rounds);
}

} // namespace
} // namespace Kelm::Drav
