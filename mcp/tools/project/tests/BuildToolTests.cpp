/*
 * Runs the project tools end to end against an example project and checks each answer beside what
 * it left on disk, in the stored message list, in the build log and in the menu's own results. A
 * test changes the project through Set, Edit or EditProjectFile, calls a tool by name with JSON
 * arguments, and then reads the outcome. The order matters within a test, since the tools, the IDE
 * and the example tree keep their state from one step to the next. A large group of tests checks
 * that a build or clean is refused before it touches a guarded settings file, whether the file is
 * reached by name, link, switch, directive or menu. Two fixtures share this work: one in the run's
 * language, one pinned to German.
 */
#include "common/plugin/Kelm.Plugin.SettingsFiles.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/tools/project/tests/ProjectToolTest.h"
#include "platform/ide/IdeNotifier.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Services.h"
#include "platform/os/DataProtection.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/os/Registry.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/DateTime.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ListView.h"
#include "workbench/core/Texts.h"
#include "workbench/testing/MainMenu.h"

#include <fmt/format.h>

#include <filesystem>

namespace Kelm::Testing {
namespace {

using namespace testing;
using namespace std::chrono_literals;

class BuildTools : public TInvoiceToolTest
{
protected:
    /// A failed build opens a modal window, which the tool closes by itself.
    TJson Compile(const TJsonArgument& AArguments = {}) { return Call("project_compile", AArguments); }
    // Goes through Succeed, so an error answer fails the test here. Compile uses Call instead, so
    // that a test can look into the answer of a failed build.
    TJson Log(const TJsonArgument& AArguments) { return Succeed("project_get_build_log", AArguments).Json(); }

    // Both paths are fixed while the fixture is constructed, so Example has to be ready before
    // these members. Program is the output of the default Linux64/Debug target, which has no
    // extension.
    const std::string Report = Example.Path("Invoice/InvoiceReport.pas");
    const std::string Program = Example.Path("Invoice/Linux64/Debug/Invoice");
};

TEST_F(BuildTools, AnAgentSetsOptionsMendsAnErrorAndGetsAProgramThatRuns)
{
    // Puts a target that no option knows of into the project file. The check for "<Odd a=" after
    // the two Set calls shows that saving options keeps foreign XML.
    EditProjectFile("<ProjectExtensions>", "<Target Name='Mine'><Odd a='1'/></Target><ProjectExtensions>");
    Set(R"({"option":"defines","value":"SHOW_TAX"})");
    Set(R"({"option":"outputDir","value":"..\\out"})");
    EXPECT_THAT(ReadBytes(Example.Project()), AllOf(HasSubstr("SHOW_TAX"), HasSubstr("<Odd a=")));

    // Listening begins before the failing build, because the two events awaited further down are
    // sent in the course of it.
    auto events = Client.Listen();
    Edit(Report, "  PrintTax(AInvoice);", "  LostTax(AInvoice);");
    const auto failed = Compile();
    EXPECT_EQ(failed["success"], false);
    // A build that ends with compiler errors has failed, which the answer keeps apart from one
    // that was called off.
    EXPECT_FALSE(failed.Has("cancelled"));
    EXPECT_EQ(failed["errors"], 1);
    // Column 3 is the first character after the two blanks of indentation, where the misspelt name
    // begins.
    const auto error = TJson::Object({{"type", "error"},
                                      {"fileName", Report},
                                      {"line", 46},
                                      {"column", 3},
                                      {"message", "E5000 Identifier not found \"LostTax\""}});
    // Comparing the whole array also proves that there is no second message. The list tool must
    // then return the same array from what the build left behind.
    EXPECT_EQ(failed["messages"], TJson::Array({error}));
    EXPECT_EQ(Succeed("project_list_compiler_messages").Json()["messages"], failed["messages"]);
    EXPECT_EQ(events.WaitFor("notifications/message").ToString(),
              R"x({"level":"error","data":"Compilation failed: Invoice.dproj (1 errors, 0 warnings, 0 hints)"})x");
    events.WaitFor("notifications/resources/updated", "delphi-ide://logs/build");

    Edit(Report, "LostTax", "PrintTax");
    // The whole text is compared, which also fixes the order of the keys and shows the defaults of
    // a call without arguments: mode make on the active Linux64/Debug target.
    EXPECT_EQ(Compile().ToString(), R"({"success":true,"project":"Invoice.dproj","mode":"make","platform":"Linux64",)"
                                    R"("configuration":"Debug","errors":0,"warnings":0,"hints":0,"messages":[]})");
    // The output folder "..\out" is taken relative to the project's own folder, Invoice, so the
    // program lands in "out" beside it. The backslash has to work as a separator on Linux too.
    EXPECT_THAT(RunAndCapture({Example.Path("out/Invoice")}).Output, HasSubstr("Tax at"));
}

TEST_F(BuildTools, AnotherTargetIsBuiltWithItsVersionAndDoesNotBecomeTheActiveOne)
{
    Set(R"({"option":"version","value":"2.3.1.312"})");
    // Raising the build number saves the project in the middle of the build.
    Set(R"({"option":"autoIncVersion","value":"true"})");
    // The blanks and capitals in the mode and the lower case in the target are deliberate input:
    // the answer must give the target in its proper spelling, Win64/Release.
    const auto answer = Compile(R"({"mode":" BUILD ","platform":"win64","configuration":"release"})");
    EXPECT_EQ(answer["success"], true) << answer.ToString();
    EXPECT_EQ(answer["platform"].Text() + "/" + answer["configuration"].Text(), "Win64/Release");
    EXPECT_EQ(answer["activeAfterBuild"].ToString(), R"({"platform":"Linux64","configuration":"Debug"})");
    EXPECT_EQ(answer["projectResaved"], true);
    // The build saved the project file while Win64/Release was being built. The defaults written
    // there must still be Debug and Linux64, or the next start would open on the wrong target.
    EXPECT_THAT(ReadBytes(Example.Project()),
                AllOf(HasSubstr(">Debug</Config>"), HasSubstr("''\">Linux64</Platform>")));

    const auto program = Example.Path("Invoice/Win64/Release/Invoice.exe");
    // Reads the version back out of the finished program: the build raised the last number from
    // 312 to 313, so the resource was made after the increase and not before it.
    EXPECT_THAT(RunAndCapture({"x86_64-w64-mingw32-windres", {"-O", "rc", program}}).Output,
                HasSubstr("FILEVERSION 2, 3, 1, 313"));
    // No mode is given, so this is a make of the target that was just built, and the project is
    // not saved a second time.
    EXPECT_EQ(Compile(R"({"platform":"Win64","configuration":"Release"})")["projectResaved"], false);
}

TEST_F(BuildTools, MessagesAreCappedAndTheLogIsPagedFromItsEnd)
{
    // Before the first build the log is an empty page with zeros throughout, not an error.
    EXPECT_EQ(Log({}).ToString(),
              R"({"content":"","lineCount":0,"fromLine":0,"toLine":0,"offset":0,"truncated":false})");
    std::string unused;
    // The names run from F2000 to F2129, and each unused field draws one hint. F2084, made at i =
    // 84, reads like a compiler error code, which the check on the answer's "hint" relies on.
    for (int i = 0; i < 130; ++i)
        unused += fmt::format("F{}: Byte;\n", 2000 + i);
    Edit(Report, "Line: TInvoiceLine;", "Line: TInvoiceLine;" + unused);

    const auto answer = Compile(R"({"includeBuildLog":true})");
    EXPECT_EQ(answer["hints"], 130);
    // The answer carries at most 100 of the 130 messages and gives the full number beside them,
    // while the list tool returns all 130.
    EXPECT_EQ(answer["messages"].Count(), 100u);
    EXPECT_EQ(answer["messagesTotal"], 130);
    EXPECT_THAT(answer["hint"].Text(), StartsWith("F2084 is an internal error"));
    EXPECT_EQ(Succeed("project_list_compiler_messages").Json()["messages"].Count(), 130u);

    const auto lines = SplitLines(answer["buildLog"].Text());
    const int total = static_cast<int>(lines.size());
    // The offset counts lines back from the end: To is total - Offset, and From is To - MaxLines +
    // 1, but at least 1. With 2 lines at offset 1 that gives total - 2 to total - 1. A maximum of
    // 0 means no limit, and an offset beyond the first line gives the empty page 0 to 0. The first
    // case needs a log of at least 100 lines, which the 130 hints provide.
    const struct
    {
        int MaxLines, Offset, From, To;
    } cases[] = {{100, 0, total - 99, total},
                 {0, 0, 1, total},
                 {100, total - 5, 1, 5},
                 {2, 1, total - 2, total - 1},
                 {5, total + 1, 0, 0}};
    for (const auto& [maxLines, offset, from, to] : cases) {
        // From and To count from 1 and include both ends, so From loses one as an iterator and To
        // serves as the open end. For the empty page std::max keeps the start at 0 instead of -1,
        // and the range is empty.
        const TStringArray window(lines.begin() + std::max(from - 1, 0), lines.begin() + to);
        // "truncated" is true whenever the page is not the whole log, so it holds for the empty
        // page as well and is false just for the case without a limit.
        EXPECT_EQ(Log(TJson::Object({{"maxLines", maxLines}, {"offset", offset}})),
                  TJson::Object({{"content", Join(window, CrLf)},
                                 {"lineCount", total},
                                 {"fromLine", from},
                                 {"toLine", to},
                                 {"offset", offset},
                                 {"truncated", window != lines}}));
    }
    EXPECT_EQ(Fail("project_get_build_log", R"({"offset":-1})").Json()["error"],
              "Error: offset must be an integer >= 0 (got \"-1\")");
    EXPECT_FALSE(Compile(R"({"includeMessages":false})").Has("messages"));
}

/// The settings that only a person changes, each made if it is not there yet, with what it holds.
std::vector<std::pair<Mcp::TGuardedFile, std::string>> GuardedSettings()
{
    std::vector<std::pair<Mcp::TGuardedFile, std::string>> files;
    for (auto& file : Mcp::GuardedSettingsFiles()) {
        // A file that is already there keeps its content, so the tests compare against the real
        // bytes and not against a filler.
        if (!FileExists(file.Path))
            WriteBytes(file.Path, file.IsSecret ? "SECRET-KEY-TEXT-0123456789abcdef" : "{}");
        // Read before the next statement moves the entry into the list, because the path is no
        // longer to be relied on in file after that.
        auto bytes = ReadBytes(file.Path);
        files.emplace_back(std::move(file), std::move(bytes));
    }
    return files;
}

// On Linux64 a program takes no extension, so a project of the settings file's name builds over it.
TEST_F(BuildTools, NoBuildOrCleanWritesOverASettingsFileThatOnlyAPersonChanges)
{
    int projects = 0;
    for (const auto& [file, bytes] : GuardedSettings()) {
        const auto name = ExtractFileName(file.Path);
        if (Contains(name, "-"))
            continue; // not a project name
        ++projects;
        Succeed("project_create",
                TJson::Object(
                    {{"kind", "console"}, {"name", name}, {"path", Example.Path(name)}, {"platforms", "linux64"}}));
        // Project name plus output folder now add up to exactly the path of the settings file, for
        // instance a project named registry.json that builds into the folder of registry.json.
        Set(TJson::Object({{"project", name}, {"option", "outputDir"}, {"value", ExtractFileDir(file.Path)}}));
        EXPECT_THAT(
            Fail("project_compile", TJson::Object({{"project", name}})).Json()["error"].AsString(),
            AllOf(HasSubstr("would write " + file.Path + ": " + file.Path + " holds"), EndsWith("Nothing was built.")));
        EXPECT_THAT(Fail("project_clean", TJson::Object({{"project", name}})).Text,
                    HasSubstr("would delete " + file.Path));
        // Looks for the header of a Linux program, a check that also holds for the registry file,
        // whose bytes may change. The literal is split because E is a hex digit and would
        // otherwise become part of the \x escape.
        EXPECT_FALSE(ReadBytes(file.Path).starts_with("\x7f"
                                                      "ELF"))
            << name;
        if (file.Path != RegistryFilePath()) { // which the IDE writes as it goes
            EXPECT_EQ(ReadBytes(file.Path), bytes) << name;
        }
    }
    // Guards the loop itself: if the skip above took more names than it should, the test would
    // pass with little or nothing checked.
    EXPECT_EQ(projects, 5);
    // A folder in the place of one that is not there yet would keep its owner from ever writing it.
    const auto missing = Mcp::ConfigDir() + "/smartsetup.json";
    std::filesystem::remove(missing);
    // To write units there, the build would first have to create a folder named smartsetup.json,
    // so the refusal has to look at parent folders as well as at the files.
    Set(TJson::Object({{"option", "unitOutputDir"}, {"value", missing + "/units"}}));
    EXPECT_THAT(Fail("project_compile", TJson::Object({{"project", "Invoice"}})).Json()["error"].AsString(),
                HasSubstr(missing + " holds"));
    EXPECT_FALSE(PathExists(missing));

    // A build from the menu, or from any other add-on, is called off the same way.
    Succeed("project_set_active", TJson::Object({{"project", "registry.json"}}));
    // Taken after the project became active, because the IDE writes this file as it goes. The
    // comparisons then span no more than the build and the clean from the menu.
    const auto registry = ReadBytes(RegistryFilePath());
    Ide.Execute("ProjectCompileCommand");
    // A menu command returns no tool answer, so the log is where the refusal can be read.
    EXPECT_TRUE(AwaitLogLine("would write " + RegistryFilePath()));
    EXPECT_EQ(ReadBytes(RegistryFilePath()), registry);
    // A clean tells the add-ons before it deletes, so the menu's clean is called off too.
    Ide.Execute("ProjectCleanCommand");
    EXPECT_TRUE(AwaitLogLine("would delete " + RegistryFilePath()));
    EXPECT_EQ(ReadBytes(RegistryFilePath()), registry);
}

// The compiler and its linker create a file through a link that leads to one not there yet, and write the files that
// the project's additional switches name.
TEST_F(BuildTools, NoBuildWritesASettingsFileThroughALinkOrByASwitch)
{
    const auto missing = Mcp::ConfigDir() + "/smartsetup.json";
    std::filesystem::remove(missing);
    // The message names two paths: the link that the build would write, and the settings file that
    // the link leads to.
    const auto refusal = [&](const std::string& AWritten) {
        return AllOf(HasSubstr("would write " + AWritten + ": " + missing + " holds"), EndsWith("Nothing was built."));
    };
    // No build has run in this test yet, so the output folder has to be made before a link can be
    // placed in it.
    ForceDirectories(ExtractFileDir(Program));
    // One path is written by the linker, the program, and one by the compiler, a unit's output.
    // Both have to be checked for links.
    for (const auto& written : {Program, Example.Path("Invoice/Linux64/Debug/InvoiceReport.ppu")}) {
        // The target does not exist, so the link dangles. An existence check through the link
        // would report nothing there, yet writing through it would create the settings file.
        std::filesystem::create_symlink(missing, written);
        EXPECT_THAT(Fail("project_compile", ForInvoice({})).Json()["error"].AsString(), refusal(written));
        EXPECT_FALSE(PathExists(missing)) << written;
        // Removes the link itself, so that the next round is refused for its own link and not for
        // this one.
        std::filesystem::remove(written);
    }

    const auto project = ReadBytes(Example.Project());
    const auto relative = ExtractRelativePath(Example.Path("Invoice/"), missing);
    const auto quoted = [](const std::string& AName) { return "\"" + AName + "\""; };
    const auto options = Example.Path("more.cfg");
    // An options file, handed over below as "@" and its name. The switch that matters stands on
    // the third line, so the file has to be read and not just its name checked.
    WriteBytes(options, "# more switches\n-Sh\n-Fe" + missing + "\n");
    // Six ways to name the same file: as the compiler's message file, as the linker's map, as the
    // linker's output split over two -k switches, with quotes inside quotes, by a relative path,
    // and from within an options file.
    for (const auto& switches :
         {"-Fe" + quoted(missing), quoted("-k--Map=" + missing), "-k-o -k" + quoted(missing),
          quoted("-k'--Map=" + missing + "'"), "-Fe" + quoted(relative), "@" + quoted(options)}) {
        // Starts each round from the saved project, so that exactly one set of switches is in
        // force and a refusal can be put down to it.
        WriteBytes(Example.Project(), project);
        EditProjectFile("<DCC_DcuOutput>",
                        "<DCC_AdditionalSwitches>" + switches + "</DCC_AdditionalSwitches><DCC_DcuOutput>");
        EXPECT_THAT(Fail("project_compile", ForInvoice({})).Json()["error"].AsString(),
                    HasSubstr(": " + missing + " holds"))
            << switches;
        EXPECT_FALSE(PathExists(missing)) << switches;
    }
    // Switches that name other files build as before.
    WriteBytes(Example.Project(), project);
    EditProjectFile("<DCC_DcuOutput>", "<DCC_AdditionalSwitches>-Fe" + Example.Path("messages.txt") +
                                           "</DCC_AdditionalSwitches><DCC_DcuOutput>");
    EXPECT_EQ(Compile()["success"], true);
    EXPECT_TRUE(FileExists(Example.Path("messages.txt")));
}

// The compiler gives the program the extension of the last {$EXTENSION} that it reads, also in an include file and
// whatever name the build asks for; one under a condition that symbols alone cannot tell may apply or not.
TEST_F(BuildTools, NoDirectiveOfTheSourceRenamesTheProgramOverASettingsFile)
{
    const auto settings = GuardedSettings();
    const auto bytesOf = [&](const std::string& AFile) {
        // AFile must be the path of one of the guarded files, since the search result is used
        // without a test for a miss.
        return std::ranges::find(settings, AFile, [](const auto& AEntry) { return AEntry.first.Path; })->second;
    };
    // A console program whose source holds the directive, building into the folder.
    const auto createProgram = [&](const std::string& AName, const std::string& AFolder, std::string_view ADirective,
                                   const std::string& AOutput) {
        // The directive stands between the program header and begin, so the compiler reads it
        // before it names its output.
        Succeed("project_create",
                TJson::Object({{"kind", "console"},
                               {"name", AName},
                               {"path", AFolder},
                               {"platforms", "linux64"},
                               {"source", fmt::format("program {};\n{}\nbegin\nend.\n", AName, ADirective)}}));
        Set(TJson::Object(
            {{"project", AFolder + "/" + AName + ".dproj"}, {"option", "outputDir"}, {"value", AOutput}}));
    };
    struct TCase
    {
        std::string File;
        const char* Directive;
        // Stays empty where the directive needs no include file; output.inc is then written empty
        // and the program does not read it.
        const char* Included = "";
    };
    for (const auto& [file, directive, included] :
         {TCase{SuiteSettingsFile("inkseal.json"), "{$EXTENSION 'json'}"},
          TCase{SuiteSettingsFile("db.json"), "{$EXTENSION 'bin'}{$extension 'json'}"},
          TCase{DataProtectionKeyPath(), "{$IFOPT R+}{$EXTENSION 'key'}{$ENDIF}"},
          TCase{SuiteSettingsFile("smartsetup.json"), "{$I output.inc}", "(*$EXTENSION 'json'*)"}}) {
        // The project takes the file's name without its extension, and the directive supplies the
        // rest: "db" with 'bin' and then 'json' ends as db.json, as the last directive counts. The
        // {$IFOPT} case cannot be decided from symbols, so it is refused because it may apply.
        const auto name = ExtractFileStem(file);
        const auto folder = Example.Path("renamed-" + name);
        ForceDirectories(folder);
        WriteBytes(folder + "/output.inc", included);
        const auto project = folder + "/" + name + ".dproj";
        createProgram(name, folder, directive, ExtractFileDir(file));
        EXPECT_THAT(Fail("project_compile", TJson::Object({{"project", project}})).Json()["error"].AsString(),
                    HasSubstr("would write " + file + ": " + file + " holds"))
            << directive;
        EXPECT_THAT(Fail("project_clean", TJson::Object({{"project", project}})).Text,
                    HasSubstr("would delete " + file))
            << directive;
        EXPECT_TRUE(ReadBytes(file) == bytesOf(file)) << directive; // EXPECT_EQ would print a whole program
    }

    // The IDE knows its program by the name that the compiler gives it: the conditions decide as the compiler's
    // symbols for the target and the project's defines tell.
    for (const auto& [name, directive, program, other] :
         {std::tuple{"Renamed", "{$EXTENSION 'bin'}", "Renamed.bin", "Renamed"},
          std::tuple{"Skipped", "{$IFDEF MSWINDOWS}{$EXTENSION 'exe'}{$ENDIF}", "Skipped", "Skipped.exe"},
          std::tuple{"Applied", "{$IFDEF UNIX}{$EXTENSION 'bin'}{$ENDIF}", "Applied.bin", "Applied"},
          std::tuple{"Chosen",
                     "{$IF defined(CPUX64) and not defined(TRACE)}{$EXTENSION 'x'}{$ELSE}{$EXTENSION 't'}{$IFEND}",
                     "Chosen.t", "Chosen.x"}}) {
        const auto folder = Example.Path(std::string("built-") + name);
        createProgram(name, folder, directive, folder + "/out");
        // TRACE decides the last case: CPUX64 is defined, but "not defined(TRACE)" is false, so
        // the {$ELSE} branch gives Chosen.t. For Linux64 UNIX is defined and MSWINDOWS is not,
        // hence Applied.bin and plain Skipped.
        Set(TJson::Object({{"project", name}, {"option", "defines"}, {"value", "TRACE"}}));
        EXPECT_EQ(Compile(TJson::Object({{"project", name}}))["success"], true) << name;
        EXPECT_TRUE(FileExists(folder + "/out/" + program)) << name;
        EXPECT_FALSE(FileExists(folder + "/out/" + other)) << name;
        // The debugger can start the program just if the IDE looks for it under the name that the
        // directive gave it. These are console programs, so the call does not wait for a window.
        EXPECT_EQ(Call("debug_run", TJson::Object({{"project", name}, {"wait_for_window", false}}))["success"], true)
            << name;
        // The clean should follow a finished run, so the test waits until the debugger reports
        // that nothing is running.
        ASSERT_TRUE(WaitUntil([&] {
            return TJson::Parse(Client.ReadResource("delphi-ide://debugger-status"))["running"] == false;
        })) << name;
        EXPECT_EQ(Succeed("project_clean", TJson::Object({{"project", name}})).Text,
                  fmt::format("Clean successful: {}.dproj", name));
        // The clean has to know the changed name as well, or it would report success and leave the
        // program behind.
        EXPECT_FALSE(FileExists(folder + "/out/" + program)) << name;
    }
}

// The compiler's messages quote the text that it reads, so no build reads a settings file by any name.
TEST_F(BuildTools, NoBuildReadsASettingsFileIntoItsMessages)
{
    const auto key = DataProtectionKeyPath();
    // In capitals, as the compiler quotes an identifier.
    const std::string secret = "SECRETKEYTEXT0123456789";
    // The text has the form of an identifier, so a compiler that reads it as source stops at it
    // and repeats it in an error message.
    WriteBytes(key, secret);
    const auto report = ReadBytes(Report);
    const auto including = [&](const std::string& ADirective) {
        // Works from the saved report each time, so directives do not pile up. The search text
        // includes the CRLF of the source file; without it the line would not be found as a whole.
        WriteBytes(Report, ReplaceAll(report, "implementation\r\n", "implementation\r\n" + ADirective + "\r\n"));
    };
    // Any other file that holds the same text shows what the compiler would quote.
    WriteBytes(Example.Path("Invoice/other.inc"), secret);
    including("{$I other.inc}");
    const auto quoted = Compile();
    ASSERT_EQ(quoted["success"], false);
    // This control gives the later checks their worth: it proves that an included file's text does
    // reach the messages when nothing prevents it.
    ASSERT_THAT(quoted["messages"].ToString(), HasSubstr(secret));
    WriteBytes(Report, report);
    // Besides showing that the source is whole again, this build replaces the messages that quote
    // the text. Otherwise the list checked in the loop below could still hold them.
    ASSERT_EQ(Compile()["success"], true);

    // A hard link has no target path to follow, so it can be recognised by the file's identity
    // alone; the symbolic link tests the other way.
    std::filesystem::create_hard_link(key, Example.Path("Invoice/hard.inc"));
    std::filesystem::create_symlink(key, Example.Path("Invoice/soft.inc"));
    WriteBytes(Example.Path("Invoice/nested.inc"), "{$INCLUDE 'hard.inc'}");
    // The directives cover an absolute path, both links, both comment styles, a quoted relative
    // path, and an include file that itself includes the hard link. "{$i nested}" leaves out the
    // extension and must still find nested.inc.
    for (const auto& directive :
         TStringArray{"{$I " + key + "}", "{$I hard.inc}", "(*$I soft.inc*)", "{$i nested}",
                      "{$INCLUDE '" + ExtractRelativePath(Example.Path("Invoice"), key) + "'}"}) {
        including(directive);
        const auto refusal = Fail("project_compile", ForInvoice({})).Json()["error"].AsString();
        EXPECT_THAT(refusal, AllOf(HasSubstr("through an include directive in "), HasSubstr(key + " holds"),
                                   Not(HasSubstr(secret))))
            << directive;
        EXPECT_THAT(Succeed("project_list_compiler_messages").Text, Not(HasSubstr(secret))) << directive;
    }
    WriteBytes(Report, report);

    // Nor as a unit of the program.
    Edit(Example.Path("Invoice/Invoice.dpr"), "  SysUtils,", "  SysUtils, Secret in '" + key + "',");
    // The unit list was changed on disk under an open project, so the group is opened anew for the
    // IDE to take it in.
    Succeed("project_open", TJson::Object({{"path", Example.Group()}, {"newGroup", true}}));
    EXPECT_THAT(Fail("project_compile", ForInvoice({})).Json()["error"].AsString(),
                AllOf(HasSubstr("would compile " + key), Not(HasSubstr(secret))));
    EXPECT_EQ(ReadBytes(key), secret);
}
// No compile tool is called here, so the message list has to be filled by the build itself and not
// by project_compile. One unused field gives exactly one hint to look for.
TEST_F(BuildTools, ABuildFromTheMenuLeavesItsMessagesToo)
{
    Edit(Report, "Line: TInvoiceLine;", "Line: TInvoiceLine; Unused: Byte;");
    ASSERT_TRUE(Ide.Execute("ProjectCompileCommand"));
    EXPECT_EQ(Succeed("project_list_compiler_messages").Json()["messages"][0]["type"], "hint");
    // The Kelm tab counts the one message in the singular, while the log's English keeps its wording.
    EXPECT_TRUE(AwaitLogLine(RunInGerman() ? "] 1 Compilermeldung aus dem Meldungsmodell gesammelt"
                                           : "] Collected 1 compiler message(s) from the message model"));
}

/// Refuses every build, as the guard of the settings files does, with a reason or only with ACancel.
class TBuildObjector : public TNotifierObject<IOTACompileNotifier, IOTAIDENotifier>
{
public:
    /// AShownReason is the reason as the add-on's windows show it.
    explicit TBuildObjector(std::string AReason, std::string AShownReason = {})
        : FReason(std::move(AReason)), FShownReason(AShownReason.empty() ? FReason : std::move(AShownReason))
    {}

    // An empty reason makes no refusal here and leaves it to BeforeCompile to cancel, so one class
    // plays both kinds of objector.
    std::optional<TOTABuildRefusal> RefuseBuild(IOTAProject&, TOTACompileMode) override
    {
        return FReason.empty() ? std::nullopt : std::optional(TOTABuildRefusal{FReason, FShownReason});
    }
    // With a reason this sets ACancel to false, so that the refusal alone stops the build and its
    // text is what the caller gets.
    void BeforeCompile(IOTAProject&, bool& ACancel) override { ACancel = FReason.empty(); }

private:
    // Must stay declared before FShownReason: members are initialised in the order of their
    // declaration, and the shown reason is copied from this one when none is given.
    std::string FReason;
    std::string FShownReason;
};

// An add-on's refusal is no Cancel of a person: the call is an error that says why, and nothing was built.
TEST_F(BuildTools, ABuildThatAnAddOnRefusesIsAnErrorThatSaysWhy)
{
    for (const auto& [reason, answer] :
         {std::pair("", "Error: An add-on of the IDE called the build off before it began."),
          std::pair("the tests hold it back.", "Error: the tests hold it back.")}) {
        const auto objector = MakeRef<TBuildObjector>(reason);
        // The objector implements a notifier for each of the two services and is registered with
        // both. The watches live as long as the loop body, so the Compile after the loop is meant
        // to meet no objector.
        const auto compileWatch = AddServiceNotifier<IOTACompileServices>(objector);
        const auto ideWatch = AddServiceNotifier<IOTAServices>(objector);
        const auto refused = Fail("project_compile", TJson::Object({{"project", "Invoice"}})).Json();
        EXPECT_EQ(refused["error"].AsString(), answer);
        EXPECT_FALSE(refused.Has("cancelled")) << answer;
        // Nothing was built earlier in this test, so a program at this path could come just from a
        // build that was supposed to be refused.
        EXPECT_FALSE(PathExists(Program)) << answer;
    }
    EXPECT_FALSE(Compile().Has("cancelled"));
}

TEST_F(BuildTools, AResourceScriptThatIsNewerThanItsOutputIsPointedOut)
{
    EditProjectFile("<ItemGroup>",
                    "<ItemGroup><None Include='Old.rc'/><None Include='Fresh.rc'/><None Include='Unbuilt.rc'/>");
    // Sets two files back by an hour. Old.res is then older than Old.rc, while Fresh.rc is older
    // than Fresh.res.
    for (const auto* older : {"Old.res", "Fresh.rc"})
        SetFileModified(Example.Write(std::string("Invoice/") + older, ""), CurrentTime() - 1h);
    for (const auto* newer : {"Old.rc", "Fresh.res", "Unbuilt.rc"})
        Example.Write(std::string("Invoice/") + newer, "");
    // Just Old.rc is named: Fresh.rc is older than its output, and Unbuilt.rc has no output that
    // could be out of date.
    EXPECT_EQ(Compile()["staleResources"], TJson::Array({"Old.rc"}));
}

TEST_F(BuildTools, WhatCannotBeBuiltIsRefusedBeforeAnythingIsBuilt)
{
    const auto host = Example.Write("Invoice/Kelm_IdeHost.dproj", ReadBytes(Example.SecondProject()));
    Example.Write("Invoice/InvoiceTests.dpr", "begin end.");
    Succeed("project_open", TJson::Object({{"path", host}}));
    // Each row holds a tool, its arguments and a part of the error. A blank project name is
    // refused and does not fall back to the active project, and a wrong target is answered with
    // the names that would work.
    ExpectRefusals({
        {"project_compile", R"({"mode":"rebuild"})", "unknown mode \"rebuild\""},
        {"project_compile", R"({"project":" "})", "the active project is NOT used"},
        {"project_compile", R"({"configuration":"Relase"})", "Available: Base, Debug, Release - nothing was built."},
        {"project_compile", R"({"platform":"Win32"})", "is disabled in project Invoice.dproj"},
        {"project_compile", R"({"platform":"Amiga"})", "Enabled: Linux64, Win64 - nothing was built."},
        {"project_compile", R"({"project":"Kelm_IdeHost"})", "Refusing to compile the host"},
        {"project_clean", R"({"project":"Kelm_IdeHost"})", "Refusing to clean the host"},
        {"project_clean", R"({"project":"Other"})", "Error: project not found: Other"},
    });
    // A build would have left lines in the log, so zero lines show that the refusals came first.
    EXPECT_EQ(Log({})["lineCount"], 0);
}

TEST_F(BuildTools, ABuildThatOutlastsItsCallKeepsTheIdeAndReportsToTheLog)
{
    // The event holds the build open: it creates "waiting", loops until "go" appears and then
    // removes both files, so the second build of this test can use the same handshake.
    Set(R"({"option":"postBuildEvent","value":"touch waiting; until [ -e go ]; do sleep 0.02; done; rm go waiting"})");
    // Runs the steps while the build is certain to be held in its event, and lets it go
    // afterwards. The file "go" must come last, or the build could end before the steps are done.
    const auto whileBuildWaits = [&](const std::function<void()>& ASteps) {
        EXPECT_TRUE(WaitUntil([&] { return FileExists(Example.Path("Invoice/waiting")); }));
        ASteps();
        Example.Write("Invoice/go", "");
    };

    RunAgent(Port, [&](TMcpClient& AAgent) {
        const auto asked = AAgent.CallTool("project_compile", ForInvoice({})).Json();
        // The call returns with the open dialog instead of waiting for it, and the agent answers
        // the question through another tool. The build then goes on without a call that waits for
        // it.
        EXPECT_EQ(asked["dialogOpen"], true);
        EXPECT_THAT(asked["dialog"]["texts"].ToString(),
                    HasSubstr(Workbench::Tr("Do you trust this project?", "Vertrauen Sie diesem Projekt?")));
        EXPECT_FALSE(
            AAgent.CallTool("ide_click_dialog", TJson::Object({{"button", Workbench::Tr("Yes", "Ja")}})).IsError);
        whileBuildWaits([&] { EXPECT_THAT(AAgent.CallTool("project_clean", ForInvoice({})).Text, HasSubstr("busy")); });
    });
    // The first call was already answered with the dialog, so the outcome of the build has to
    // arrive as a late result in the log.
    ASSERT_TRUE(AwaitLateResult(
        "project_compile",
        InRunLanguage("Invoice.dproj (make, Linux64/Debug) - success: true, 0 error(s), 0 warning(s), 0 hint(s)",
                      "Invoice.dproj (make, Linux64/Debug) - Erfolg: ja, 0 Fehler, 0 Warnungen, 0 Hinweise")));

    TFakeClock clock(CurrentTime());
    RunAgent(Port, [&](TMcpClient& AAgent) {
        auto call = AAgent.StartTool("project_compile", ForInvoice(R"({"configuration":"Release"})"));
        whileBuildWaits([&] {
            // Each poll moves the fake clock on by 10 seconds until the call gives up waiting, so
            // the test need not sit through the real limit. The comma expression advances the
            // clock first and then asks.
            EXPECT_TRUE(WaitUntil([&] { return clock.Advance(10s), call.IsAnswered(); }));
            EXPECT_THAT(
                call.AwaitTool().Text,
                EndsWith(R"("stillRunning":true,"project":"invoice","mode":"make","configuration":"Release"})"));
        });
    });
    EXPECT_TRUE(AwaitLogLine(InRunLanguage("Invoice.dproj (make, Linux64/Release) - success: true",
                                           "Invoice.dproj (make, Linux64/Release) - Erfolg: ja")));
    // The late build was for Release, and its end must not leave that as the active configuration.
    EXPECT_EQ(Call("project_get_config")["activeConfiguration"], "Debug");
}

TEST_F(BuildTools, CleanRemovesTheOutputOrSaysWhyNot)
{
    Compile();
    {
        // Puts a real shared library in the program's place, so that TModule can load it and the
        // clean finds its output in use by this very process.
        WriteBytes(Program, ReadBytes(BinPath("Plugins/Kelm_McpTransport.so")));
        const TModule loaded(Program);
        // Makes each delete fail with EBUSY. The hook and the loaded module end with this block,
        // before the cleans that have to succeed.
        const TScopedWriteHook locked(
            [](TWriteStep AStep, const std::string&) { return AStep == TWriteStep::wsDelete ? EBUSY : 0; });
        const auto lines = SplitLines(Fail("project_clean", ForInvoice({})).Text);
        // An assertion and not an expectation, because the checks below index into the lines. The
        // report is cut to 15 lines, the last of which says how many more there are.
        ASSERT_THAT(lines, SizeIs(15));
        EXPECT_EQ(lines[1], "The output file is still present: " + Program);
        EXPECT_THAT(lines[2], StartsWith("It is loaded in this IDE process"));
        EXPECT_THAT(lines.back(), EndsWith(" more - see project_get_build_log)"));
    }
    // The second round finds nothing left to delete, which counts as success too.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Succeed("project_clean", ForInvoice({})).Text, "Clean successful: Invoice.dproj");
    EXPECT_FALSE(FileExists(Program));

    // Writing a file below the program's path turns that path into a folder, which the clean
    // cannot delete as a file. The error from the log must come through with the path and the
    // system's reason.
    WriteBytes(Program + "/in the way", "");
    EXPECT_THAT(SplitLines(Fail("project_clean", ForInvoice({})).Text),
                ElementsAre("Error: Clean failed: Invoice.dproj", "Error lines from the build log:",
                            AllOf(StartsWith(InRunLanguage("  [dcc64 Error]", "  [dcc64 Fehler]")), HasSubstr(Program),
                                  EndsWith(InRunLanguage("Is a directory", "Ist ein Verzeichnis")))));
}

/// Pins German: it checks the Kelm tab's German beside the English that agents read.
class BuildGuardInGerman : public TProjectToolTest
{
protected:
    BuildGuardInGerman() : TProjectToolTest({.Language = Workbench::TLanguage::lgGerman}, TOpening::Group) {}
};

// A debug run asks the guard before the IDE builds, so that the refusal names the file rather than a failed build, and
// a person who starts the build reads the refusal in the tab's language.
TEST_F(BuildGuardInGerman, ARefusedBuildNamesTheFileToAgentsAndInTheKelmTab)
{
    const auto missing = Mcp::ConfigDir() + "/smartsetup.json";
    std::filesystem::remove(missing);
    Succeed("project_set_options",
            TJson::Object({{"project", "Invoice"}, {"option", "unitOutputDir"}, {"value", missing + "/units"}}));
    // Of the files that the build would write there, the refusal names the first.
    const auto english = "Error: the build of Invoice.dproj would write " + missing + "/units/";
    const auto german = "Fehler: Das Erzeugen von Invoice.dproj würde " + missing + "/units/";
    // A piece from the middle of the sentence, so it begins with a blank and stops before the end.
    // It comes after the cut in the tools' lines, so finding it shows that the person's line is
    // whole.
    const auto why = " enthält die Einstellungen des SmartSetup-Treibers, darunter den Ordner, dessen Programm die IDE "
                     "startet. Sie wird nur auf der Optionsseite";
    ExpectShownErrors({
        {"debug_run", TJson::Object({{"project", "Invoice"}, {"wait_for_window", false}}), english, german},
        {"project_compile", TJson::Object({{"project", "Invoice"}}), english, german},
    });
    // The tools' lines are cut; the person's line says why whole.
    Ide.Execute("ProjectCompileCommand");
    EXPECT_TRUE(AwaitLogLine("Ein Build wurde vor dem Start abgelehnt: " + german));
    EXPECT_TRUE(AwaitLogLine(why));
    EXPECT_FALSE(PathExists(missing));
    // The build's own lines say that it was refused, and why, rather than cancelled.
    const auto build = Ide.MessageLines(Ide.Messages().BuildGroup().GetGroupName());
    // In the build's own lines the reason is indented by two blanks and has no "Fehler: " before
    // it. Contains is qualified because the plain name is also the string search used in an
    // earlier test.
    EXPECT_THAT(build,
                testing::Contains(AllOf(StartsWith("  Das Erzeugen von Invoice.dproj würde " + missing + "/units/"),
                                        HasSubstr(why))));
    EXPECT_THAT(build, testing::Contains("Abgelehnt"));

    // Another add-on's reason is its own, in both languages.
    {
        const auto objector = MakeRef<TBuildObjector>("the tests hold it back.", "die Tests halten ihn zurück.");
        const auto watch = AddServiceNotifier<IOTACompileServices>(objector);
        // Uses InvoiceTests because Invoice still has the unit folder set above and would be
        // refused by the settings guard first.
        ExpectShownErrors({
            {"project_compile", TJson::Object({{"project", "InvoiceTests"}}), "Error: the tests hold it back.",
             "Fehler: die Tests halten ihn zurück."},
            {"debug_run", TJson::Object({{"project", "InvoiceTests"}, {"wait_for_window", false}}),
             "Error: the tests hold it back.", "Fehler: die Tests halten ihn zurück."},
        });
    }
}

// A person's run of a build profile goes through the same guard, and the tab says why its step was not built.
TEST_F(BuildGuardInGerman, APersonsBuildProfileRunBuildsNothingOverASettingsFile)
{
    const auto missing = Mcp::ConfigDir() + "/smartsetup.json";
    std::filesystem::remove(missing);
    Succeed("project_set_options",
            TJson::Object({{"project", "Invoice"}, {"option", "unitOutputDir"}, {"value", missing + "/units"}}));
    // The profile has a single cell, Linux64/Debug, which gives the window one profile to list and
    // its run one step to check.
    Succeed(
        "buildprofile_set",
        TJson::Object({{"project", "Invoice"},
                       {"profile", "Linux"},
                       {"data", TJson::Object({{"cells", TJson::Array({TJson::Object(
                                                             {{"platform", "Linux64"}, {"config", "Debug"}})})}})}}));
    ClickMenuEntry("Anvilor");
    Pump();
    TForm* window = nullptr;
    for (TForm* form : Screen::Forms())
        if (form->Caption() == "Anvilor")
            window = form;
    ASSERT_NE(window, nullptr);
    auto& profiles = Named<TListView>(*window, "lvProjectProfiles");
    // The list fills while messages are pumped, so the build button is not clicked before the
    // profile is there.
    ASSERT_TRUE(PumpUntil([&] { return profiles.Count() == 1; }));
    auto& cancel = Named<TButton>(*window, "btnCancel");
    ClickOn(Named<TButton>(*window, "btnProjectBuild"));
    // The Cancel button going grey is taken as the end of the run, with up to two minutes allowed
    // for it.
    ASSERT_TRUE(PumpUntil([&] { return !cancel.Enabled(); }, 2min));
    EXPECT_TRUE(AwaitLogLine("Ein Build wurde vor dem Start abgelehnt: Fehler: Das Erzeugen von Invoice.dproj würde " +
                             missing + "/units/"));
    // The refused step must not be shown as done, even though no compiler ran that could have
    // reported an error.
    EXPECT_NE(Named<TListView>(*window, "lvSteps").Item(0).Cell(2), "OK");
    EXPECT_FALSE(PathExists(missing));
}

} // namespace
} // namespace Kelm::Testing
