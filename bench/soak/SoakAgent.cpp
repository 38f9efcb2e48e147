/*
 * Plays one client of the soak against the server. Each turn first re-reads the files this client
 * has written, then runs one randomly drawn job, and every request goes through one wrapper that
 * times it and counts it as done or refused. A refusal is normal here and fails nothing. Writes
 * carry a number from one rising counter, and a number becomes binding only once its whole chain
 * of calls is granted. A client must be connected before it works.
 */
#include "bench/soak/SoakAgent.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Kelm::Bench {

using namespace Testing;

TJsonArgument ConnectDatabase(const TExample& AExample, const char* AMode)
{
    return TJson::Object({{"connection", SharedConnection}, {"database", SharedDatabase(AExample)}, {"mode", AMode}});
}

// The client's number also seeds its random draws, so clients differ from one another while each
// repeats its own draws from run to run.
TSoakAgent::TSoakAgent(int ANumber, const TExample& AExample) : FNumber(ANumber), FExample(AExample), FRandom(ANumber)
{
    // The unit has to be on disk before the first edit tries to open it.
    WriteBytes(Unit(), "// Empty\r\n");
}

std::string TSoakAgent::Unit() const
{
    return FExample.Path(fmt::format("Invoice/Unit{}.pas", FNumber));
}

void TSoakAgent::Work()
{
    static constexpr std::array Jobs{&TSoakAgent::EditUnit,   &TSoakAgent::WriteFile,    &TSoakAgent::UpdateCriterion,
                                     &TSoakAgent::Read,       &TSoakAgent::AnswerDialog, &TSoakAgent::CompileOrDebug,
                                     &TSoakAgent::UseDatabase};
    // Weights by position in Jobs, so both lists must keep the same length and order. They add up
    // to 591: about half of the turns read, and one in 591 compiles or debugs.
    std::discrete_distribution<size_t> shares{100, 50, 30, 300, 50, 1, 60};
    // Checking before the job reports a number lost since the last turn before a new write can
    // cover it up.
    CheckWrites();
    std::invoke(Jobs[shares(FRandom)], this);
}

void TSoakAgent::CheckWrites() const
{
    // The space after the number and the closing one keep clients apart in a shared file: the key
    // of agent 1 does not match "agent 11 wrote 5".
    const auto key = fmt::format("agent {} wrote ", FNumber);
    for (const auto& [file, serial] : FConfirmed) {
        const auto text = ReadBytes(file);
        // stoi stops at the first character that is no digit, so the mark may stand inside JSON:
        // "agent 3 wrote 17" followed by a quote gives 17. A missing mark counts as 0 and fails,
        // since confirmed numbers start at 1.
        const auto mark = text.find(key);
        // A write whose answer was cut off by a restart may have gone through, so a later number is in order.
        EXPECT_GE(mark == text.npos ? 0 : std::stoi(text.substr(mark + key.size())), serial)
            << "agent " << FNumber << " lost a write to " << file;
    }
}

void TSoakAgent::CheckRow(int64_t AStored) const
{
    // FConfirmedRow is 0 until an update is confirmed, so a row still at 0 passes until then.
    EXPECT_GE(AStored, FConfirmedRow) << "agent " << FNumber << " lost an update of its row";
}

/// Nothing when the call is refused, as it is while the IDE is busy or shows a dialog.
std::optional<TJson> TSoakAgent::Call(const std::string& ATool, const TJsonArgument& AArguments)
{
    // FClient is empty before Connect and after Disconnect, so this may run only between the two.
    // If the call throws, nothing is tallied.
    const auto start = std::chrono::steady_clock::now();
    const auto reply = FClient->CallTool(ATool, AArguments);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;

    auto& tally = FTallies[ATool];
    tally.LongestSeconds = std::max(tally.LongestSeconds, taken.count());
    ++(reply.IsError ? tally.Refused : tally.Done);
    if (reply.IsError)
        return std::nullopt;
    // An answer that is not JSON is kept as plain text, so a granted call always yields a value
    // and callers can test the result for success alone.
    return TJson::TryParse(reply.Text).value_or(reply.Text);
}

std::string TSoakAgent::NextMark()
{
    // The number is used up even if the write is then refused. Files and the database row share
    // the counter, so numbers in one place may skip but still rise.
    return fmt::format("// agent {} wrote {}", FNumber, ++FSerial);
}

void TSoakAgent::EditUnit()
{
    const auto unit = Unit();
    const auto file = TJson::Object({{"file", unit}});
    // The chain stops at the first refusal, and the number is confirmed only after the save. Text
    // that was replaced but not saved is thus not yet expected on disk.
    if (Call("editor_open_file", TJson::Object({{"fileName", unit}})) && Call("editor_get_lines_range", file) &&
        Call("editor_replace_block", TJson(file).Set("wholeFile", true).Set("newText", NextMark())) &&
        Call("editor_save_current_file", file))
        FConfirmed[unit] = FSerial;
    // About one edit in ten is followed by a close, whether or not the edit went through.
    if (FRandom() % 10 == 0)
        Call("editor_close_file", TJson::Object({{"fileName", unit}, {"forceSave", false}}));
}

void TSoakAgent::WriteFile()
{
    const auto file = FExample.Path(fmt::format("Invoice/Notes{}.txt", FNumber));
    if (Call("file_write", TJson::Object({{"filePath", file}, {"content", NextMark()}})))
        FConfirmed[file] = FSerial;
}

void TSoakAgent::UpdateCriterion()
{
    // Every client changes its own criterion in the same to-do, so an update that overwrites
    // another client's shows up as that client's missing number.
    if (Call("drav_update_criterion", TJson::Object({{"project", "Invoice"},
                                                     {"id", SharedTodo},
                                                     {"criterionId", fmt::format("C{}", FNumber)},
                                                     {"text", NextMark()}})))
        FConfirmed[FExample.Path(fmt::format("Invoice/.todo/{}.json", SharedTodo))] = FSerial;
}

void TSoakAgent::Read()
{
    static constexpr std::pair<const char*, const char*> Reads[] = {
        {"drav_list", R"({"project": "Invoice"})"},
        {"project_get_info", R"({"project": "Invoice"})"},
        {"project_get_options", R"({"project": "Invoice"})"},
        {"editor_get_unit_source", R"({"fileName": "InvoiceModel.pas"})"},
        {"file_read", R"({"filePath": "InvoiceModel.pas"})"},
        {"text_search", R"({"pattern": "Tax"})"},
        {"ide_list_open_modules", "{}"},
        {"ide_list_messages", R"({"limit": 5})"},
        {"mcp_server_status", "{}"}};
    // The nine reads are equally likely. Their answers are dropped; only the tally keeps a trace
    // of them.
    const auto& [tool, arguments] = Reads[FRandom() % std::size(Reads)];
    Call(tool, arguments);
}

namespace {

/// The blocking question's first button that does not cancel it, "Yes" in the language of the windows; empty when
/// none blocks the IDE.
std::string AgreeingButton(const TJson& ADialogs)
{
    for (const auto& dialog : ADialogs["dialogs"].Items()) {
        // Other open dialogs are passed over, since only the blocking one holds up the IDE.
        if (dialog["handle"] != ADialogs["blockingHandle"])
            continue;
        for (const auto& button : dialog["buttons"].Items())
            if (button["enabled"].AsBool() && !button.Has("cancel") && !button.Has("kind"))
                return button["caption"].AsString();
    }
    return {};
}

} // namespace

void TSoakAgent::AnswerDialog()
{
    const auto dialogs = Call("ide_list_dialogs");
    // A refused listing is treated like one without a blocking dialog. A refused click is merely
    // counted.
    if (const auto button = dialogs ? AgreeingButton(*dialogs) : std::string(); !button.empty())
        Call("ide_click_dialog", TJson::Object({{"button", button}}));
}

void TSoakAgent::CompileOrDebug()
{
    // Drawn once, before the loop, so that all attempts go to the same tool. Each refusal is
    // followed by an attempt to clear a dialog, and after 100 refusals the job gives up quietly.
    const bool compiles = FRandom() % 2 == 0;
    const auto tool = compiles ? "project_compile" : "debug_run";
    const auto arguments =
        compiles ? R"({"project": "Invoice"})" : R"({"project": "Invoice", "wait_for_window": false})";
    // These are rare, and the others keep the IDE busy most of the time.
    for (int attempt = 0; attempt < 100 && !Call(tool, arguments); ++attempt)
        AnswerDialog();
}

/// The server has one database session for all clients, so a client connects now and then and otherwise uses
/// whichever session another has opened.
void TSoakAgent::UseDatabase()
{
    if (FRandom() % 10 == 0)
        Call("db_connect", ConnectDatabase(FExample, "readwrite"));
    const auto row = TJson::Object({{"agent", FNumber}});
    switch (FRandom() % 4) {
    case 0:
        Call("db_schema", R"({"action": "list_tables"})");
        break;
    case 1:
        Call("db_schema", R"({"action": "describe", "table": "soak"})");
        break;
    case 2:
        Call("db_sql", TJson::Object({{"sql", "SELECT serial FROM soak WHERE agent = :agent"}, {"params", row}}));
        break;
    default:
        // Confirmed apart from the files, because CheckWrites cannot read the row. UPDATE adds no
        // row, so the client's row must already be in the table.
        const int serial = ++FSerial;
        if (Call("db_sql", TJson::Object({{"sql", "UPDATE soak SET serial = :serial WHERE agent = :agent"},
                                          {"params", TJson(row).Set("serial", serial)}})))
            FConfirmedRow = serial;
    }
}

} // namespace Kelm::Bench
