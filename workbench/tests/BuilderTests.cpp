/*
 * Builds, cleans and runs example projects through the project's own builder and judges the result
 * by the files, messages and log that are left. A test sets options on configuration nodes or
 * changes sources, calls Build, and then reads Target, Messages or Log, so these describe the
 * latest build. Where a clean is tested, a listing taken beforehand is compared with one taken
 * afterwards. The tests without the fixture check the parts around a build by themselves: stale
 * units, predefined symbols, registry setup and resource files.
 */
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/os/Registry.h"
#include "platform/os/TempFolder.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/MainThread.h"
#include "workbench/builder/IdeInstallation.h"
#include "workbench/builder/PlatformSdks.h"
#include "workbench/builder/ProjectRequest.h"
#include "workbench/compiler/Toolchain.h"
#include "workbench/compiler/UnitFolder.h"
#include "workbench/compiler/VersionInfo.h"
#include "workbench/configurations/Evaluation.h"
#include "workbench/configurations/IdeSettings.h"
#include "workbench/modules/EditView.h"
#include "workbench/testing/BuildHold.h"
#include "workbench/tests/ExampleProject.h"

#include <fmt/format.h>

namespace Kelm::Workbench {
namespace {

using namespace testing;
using Testing::ReadBytes;

// The helpers keep nothing between calls. Each asks the open project, the example or the message
// view again, so after Select or OpenProject the same call speaks of the new platform or the new
// project.
class Builder : public TExampleProjectTest
{
protected:
    // A make is the default. Only a test that wants the units compiled again, current or not,
    // passes cmOTABuild.
    bool Build(TOTACompileMode AMode = cmOTAMake) { return Project().GetProjectBuilder()->BuildProject(AMode, false); }
    std::string Target() const { return Options().GetTargetName(); }
    // Starts the target directly and without arguments, so it needs a finished build for the
    // platform that the tests themselves run on.
    std::string Run() const { return RunAndCapture({Target()}).Output; }
    std::vector<TCompilerMsgLine> Messages() const { return Ide.Messages.BuildGroup().GetCompilerMessages(); }

    std::string Report() const { return Example.Path("Invoice/InvoiceReport.pas"); }
    // Takes the first entry of the evaluated browsing path. An empty path makes at(0) throw, which
    // fails the test instead of checking a file under no folder.
    std::string BrowsingFolder() const { return Evaluate(Project()).Properties.Paths("DelphiBrowsingPath").at(0); }
};

// One object is added both to the compile services and to the notifiers of the modules. Both then
// write into one list, which makes the order between the two kinds of notices testable.
class TRecorder : public TNotifierObject<IOTACompileNotifier, IOTAIDENotifier>
{
public:
    void BeforeCompile(IOTAProject&, bool& ACancel) override
    {
        Events.push_back("before");
        // The veto is set after the event is noted, so a build that is called off still shows its
        // "before" in the list.
        ACancel = Objects;
    }
    void AfterCompile(bool ASucceeded) override { Events.push_back(fmt::format("after {}", ASucceeded)); }
    void ProjectCompileStarted(IOTAProject&, TOTACompileMode) override { Events.push_back("started"); }
    void ProjectCompileFinished(IOTAProject&, TOTACompileResult AResult) override
    {
        // The result is noted as its number: the tests below expect 1 for a success and 0 for a
        // failure.
        Events.push_back(fmt::format("finished {}", static_cast<int>(AResult)));
    }
    // An empty optional lets the build go on. A filled one holds back a make and a clean alike,
    // since the mode is not looked at.
    std::optional<TOTABuildRefusal> RefuseBuild(IOTAProject&, TOTACompileMode) override { return Refusal; }
    void ProjectGroupCompileStarted(TOTACompileMode) override { Events.push_back("group"); }
    void ProjectGroupCompileFinished(TOTACompileResult AResult) override
    {
        Events.push_back(fmt::format("group {}", static_cast<int>(AResult)));
    }

    TStringArray Events;
    bool Objects = false;
    std::optional<TOTABuildRefusal> Refusal;
};

TEST_F(Builder, AMakeNoticesDefinesAndEditsThatTheCompilerOverlooks)
{
    // Both folders have a space in their names, which breaks a build that passes paths on
    // unquoted. They are relative to the project's folder, so "..\out dir" lies beside Invoice and
    // not in it.
    Node("Base").SetValue("DCC_ExeOutput", "..\\out dir");
    Node("Base").SetValue("DCC_DcuOutput", "..\\unit dir");
    ASSERT_TRUE(Build()) << Log();
    EXPECT_EQ(Target(), Example.Path("out dir/Invoice"));
    EXPECT_THAT(Run(), AllOf(HasSubstr("Invoice for Ada"), Not(HasSubstr("Tax at"))));
    EXPECT_THAT(Messages(), IsEmpty());

    // No source changes here, only a define. A make that compared nothing but file times would
    // keep the old units, and the program would still print no tax.
    Node("Debug").SetValue("DCC_Define", "SHOW_TAX");
    ASSERT_TRUE(Build()) << Log();
    EXPECT_THAT(Run(), HasSubstr("Tax at"));
    // Setting a value marks the project as modified, so the cleared mark shows that the build
    // saved the project first.
    EXPECT_FALSE(Project().IsModified());

    // The compiler compares whole seconds. These two times are both still to come.
    const auto untouched = GetFileFacts(Example.Path("unit dir/TinyMoney.ppu"))->Modified;
    // The fraction is cut off before the hour is added: 10:00:00.7 becomes 11:00:00.0. The edit
    // below then gets 11:00:00.5, which is the same whole second, and without the cut the half
    // second could reach into the next one.
    const auto second = std::chrono::floor<std::chrono::seconds>(untouched) + std::chrono::hours(1);
    SetFileModified(Report(), second);
    ASSERT_TRUE(Build()) << Log();
    Edit(Report(), "'Total'", "'Sum'");
    // Writing the file gives it the present time, so the time has to be set after the edit.
    // Compared in whole seconds the source now looks unchanged, and the make must find the edit by
    // other means.
    SetFileModified(Report(), second + std::chrono::milliseconds(500));
    ASSERT_TRUE(Build()) << Log();
    EXPECT_THAT(Run(), HasSubstr("Sum"));
    // The makes since this time was read had no reason to compile TinyMoney, so its unit must be
    // the very same file.
    EXPECT_EQ(GetFileFacts(Example.Path("unit dir/TinyMoney.ppu"))->Modified, untouched);

    ASSERT_TRUE(Build(cmOTABuild)) << Log();
    EXPECT_NE(GetFileFacts(Example.Path("unit dir/TinyMoney.ppu"))->Modified, untouched);
}

TEST(UnitFolder, JudgesACompiledUnitByTheSourceThatTheCompilerCompiles)
{
    const TTempFolder folder;
    folder.Write("units/notes.txt", "");
    // This first call runs while there is no unit to judge. The second call passes the same empty
    // switches, so that what it discards is decided by the sources alone.
    TUnitFolder(folder / "units", folder / "a/App.dpr", {}).DiscardOutdated({}); // Notes the switches.
    // The compiler does not look for a .p, so the edited .pas of the second folder is Money's source.
    for (const auto* file : {"units/Money.ppu", "units/Other.ppu", "a/Money.p", "b/Money.pas", "b/Other.p"})
        folder.Write(file, "");
    // All files were written moments apart, so the times are set an hour to either side of
    // Money.ppu. With the unit at 12:00, Money.p is from 11:00 and Money.pas from 13:00. Whoever
    // takes Money.p for the source, because its folder comes first, keeps a unit that is out of
    // date.
    const auto compiled = GetFileFacts(folder / "units/Money.ppu")->Modified;
    for (const auto* older : {"a/Money.p", "b/Other.p"})
        SetFileModified(folder / older, compiled - std::chrono::hours(1));
    SetFileModified(folder / "b/Money.pas", compiled + std::chrono::hours(1));
    TUnitFolder(folder / "units", folder / "a/App.dpr", {folder / "a", folder / "b"}).DiscardOutdated({});
    EXPECT_FALSE(FileExists(folder / "units/Money.ppu"));
    // Other has only a .p, and an older one. A unit without a newer source that the compiler would
    // take must stay.
    EXPECT_TRUE(FileExists(folder / "units/Other.ppu"));
}

TEST_F(Builder, ReportsEachProblemOfAnUnsavedBufferOnceWithItsPlace)
{
    auto& editor = Ide.Open(Report());
    // The variable goes into the line of an existing one, so the lines below keep their numbers.
    // "Unused" starts 20 characters after "Line", and column 23 therefore belongs to a line that
    // begins at column 3.
    const auto text = ReplaceAll(editor.Buffer().Bytes(), "Line: TInvoiceLine;", "Line: TInvoiceLine; Unused: Byte;");
    editor.Buffer().Apply({{0, editor.Buffer().Bytes().size(), text}});
    ASSERT_TRUE(Build()) << Log();
    EXPECT_THAT(Messages(), ElementsAre(FieldsAre(otamkHint, Report(), 38, 23, StartsWith("H5025 "))));

    // The buffer holds exactly this text, so an offset found in the text is valid in the buffer.
    // Five characters, "Print", give way to "Lost", and the call becomes LostTax(AInvoice).
    editor.Buffer().Apply({{text.find("PrintTax(AInvoice);"), 5, "Lost"}});
    EXPECT_FALSE(Build());
    EXPECT_THAT(Messages(),
                ElementsAre(FieldsAre(otamkError, Report(), 46, 3, "E5000 Identifier not found \"LostTax\"")));
    // The log names the file without its folder and gives the line without the column. The message
    // view above has the full path and both numbers.
    EXPECT_THAT(Log(),
                HasSubstr("\n[dcc64 Error] InvoiceReport.pas(46): E5000 Identifier not found \"LostTax\"\nFailed\n"));

    // Two ways to TinyMoney have to be closed: the search path that leads to its source, and the
    // old unit folder that still has it compiled. Only then does the compiler report it missing,
    // at a place in the unit that uses it.
    Node("Base").Remove("DCC_UnitSearchPath");
    Node("Base").SetValue("DCC_DcuOutput", "fresh");
    EXPECT_FALSE(Build());
    EXPECT_THAT(Messages(), ElementsAre(FieldsAre(otamkFatal, Example.Unit(), Gt(0), _, HasSubstr("TinyMoney"))));
}

TEST_F(Builder, AnErrorInTheFirstLineLeadsToItsTokenThoughTheCompilerCountsTheByteOrderMark)
{
    auto& editor = Ide.Open(Report());
    auto& buffer = editor.Buffer();
    ASSERT_TRUE(buffer.Bytes().starts_with(Utf8Bom));
    // The L of Lost is the ninth character of this line, which is the cursor column expected
    // below. In UTF-8 it is the eleventh byte, since ü and ß take two bytes each, and the three
    // bytes of the mark make it the fourteenth. A column taken over as a byte count would put the
    // cursor behind the token.
    buffer.Apply({{buffer.LineStart(1), buffer.LineText(1).size(), "{Grüße} Lost"}});
    EXPECT_FALSE(Build());
    const auto messages = Messages();
    ASSERT_FALSE(messages.empty()) << Log();
    EXPECT_EQ(messages.front().Line, 1);
    Ide.Modules.ShowSource(Report(), 1, messages.front().Column);
    EXPECT_EQ(editor.View()->GetCursorPos(), (TOTAEditPos{9, 1}));
}

TEST(Toolchain, TellsTheSymbolsThatTheCompilerDefinesForEachTarget)
{
    // If the compiler gives no answer, the list is empty and each symbol counts as undefined. The
    // two checks for absent symbols would pass then, so it is the loops that prove there was an
    // answer.
    const auto has = [](TCompilerTarget ATarget, std::string_view ASymbol) {
        return std::ranges::any_of(TToolchain::Installed().PredefinedSymbols(ATarget).value_or(TStringArray()),
                                   [&](const std::string& AKnown) { return SameText(AKnown, ASymbol); });
    };
    for (const auto* symbol : {"UNIX", "LINUX", "CPUX64", "FPC", "FPC_DELPHI"})
        EXPECT_TRUE(has(ctLinux64, symbol)) << symbol;
    for (const auto* symbol : {"MSWINDOWS", "WIN64", "CPUX64", "FPC"})
        EXPECT_TRUE(has(ctWin64, symbol)) << symbol;
    EXPECT_FALSE(has(ctLinux64, "MSWINDOWS"));
    EXPECT_FALSE(has(ctWin64, "UNIX"));
}

TEST(IdeInstallation, AFirstStartWritesTheRegistryOnceAndALaterOneNotAtAll)
{
    int replacements = 0;
    // Counts only the renames that put a new registry file in place, as the comparison adds 1 or
    // 0. The writes themselves still go through, as the values read back below show.
    const TScopedWriteHook counter([&](TWriteStep AStep, const std::string& APath) {
        replacements += AStep == TWriteStep::wsRename && APath == RegistryFilePath();
        return 0;
    });
    EXPECT_EQ(TIdeInstallation().Problem(), "");
    // The start stores more than one thing, yet the file is replaced once, so the changes have to
    // be gathered before they are written.
    EXPECT_EQ(replacements, 1);
    const auto sdks = std::string(BaseRegistryKey) + "\\PlatformSDKs";
    const auto listed = ReadRegistryKey(TRegistryRoot::rrCurrentUser, sdks);
    // Must stop the test when it fails, because front() on an empty list of names is undefined.
    ASSERT_TRUE(listed && listed->SubKeyNames.size() == 1);
    const auto sdk = sdks + "\\" + listed->SubKeyNames.front();
    EXPECT_EQ(ReadRegistryString(TRegistryRoot::rrCurrentUser, sdk, "SystemRoot"), "/");

    // The count starts again, so that it tells of the second start alone. That start finds its
    // values in place and must not touch the file.
    replacements = 0;
    EXPECT_EQ(TIdeInstallation().Problem(), "");
    EXPECT_EQ(replacements, 0);
}

TEST(IdeInstallation, ThisMachinesSdkHasANameOfNoLanguageAndAStoreOfTheFormerNameMovesOnlyItsOwnDefault)
{
    const auto sdks = std::string(BaseRegistryKey) + "\\PlatformSDKs";
    // Reads the registry at each call, so the same name gives the default as it stands after
    // either start.
    const auto defaultSdk = [&] { return ReadRegistryString(TRegistryRoot::rrCurrentUser, sdks, "Default_Linux64"); };
    const auto former = sdks + "\\" + FormerNativeLinuxSdk;
    // Lays out a store as it looks under the former name: a key for the SDK, and a default that
    // points to it. The start must then add the key of the new name and turn the default to it,
    // without removing the old key.
    WriteRegistryString(TRegistryRoot::rrCurrentUser, former, "SystemRoot", "/");
    WriteRegistryString(TRegistryRoot::rrCurrentUser, sdks, "Default_Linux64", FormerNativeLinuxSdk);
    EXPECT_EQ(TIdeInstallation().Problem(), "");
    EXPECT_EQ(defaultSdk(), NativeLinuxSdk);
    EXPECT_EQ(ReadRegistryString(TRegistryRoot::rrCurrentUser, sdks + "\\" + NativeLinuxSdk, "SystemRoot"), "/");
    EXPECT_EQ(ReadRegistryString(TRegistryRoot::rrCurrentUser, former, "SystemRoot"), "/") << "the stored key stays";

    // This default is not the former name, so the next start has no claim to it. Replacing each
    // default that differs from the new name would pass the checks above and fail here.
    WriteRegistryString(TRegistryRoot::rrCurrentUser, sdks, "Default_Linux64", "Acme Linux");
    EXPECT_EQ(TIdeInstallation().Problem(), "");
    EXPECT_EQ(defaultSdk(), "Acme Linux") << "the user's choice stays";
}

TEST_F(Builder, FindsUnitsThroughScopesAndTheLibraryPathThatTheUserKeeps)
{
    // The unit prints as soon as the program starts, before the program's own output. That the
    // output begins with "hello" thus proves that the unit was linked in.
    Example.Write("lib/Acme.Greeting.pas", "unit Acme.Greeting; interface implementation begin Writeln('hello'); end.");
    // The path is put together from two files: this one gives the macro Acme the example's folder,
    // and the next one names $(Acme)\lib. Both have to be there before the installation object is
    // made, since it carries the path into the registry, with the macro still unexpanded.
    Testing::WriteBytes(UserMacrosFile(),
                        "<Project><PropertyGroup><Acme>" + Example.Path() + "</Acme></PropertyGroup></Project>");
    Testing::WriteBytes(EnvOptionsFile(), R"x(<Project><PropertyGroup Condition="'$(Platform)'=='Linux64'">
        <DelphiLibraryPath>$(Acme)\lib</DelphiLibraryPath></PropertyGroup></Project>)x");
    const TIdeInstallation installation;
    EXPECT_EQ(installation.Problem(), "");
    EXPECT_EQ(ReadRegistryString(TRegistryRoot::rrCurrentUser, std::string(BaseRegistryKey) + "\\Library\\Linux64",
                                 "Search Path"),
              "$(Acme)\\lib");

    Edit(Report(), "SysUtils, TinyMoney", "SysUtils, Greeting, TinyMoney");
    // The source asks for Greeting only. The scope Acme makes it Acme.Greeting, which is the name
    // of the file in lib, so both the scope and the library path have to work.
    Node("Base").SetValue("DCC_Namespace", "System;Acme");
    ASSERT_TRUE(Build()) << Log();
    EXPECT_THAT(Run(), StartsWith("hello"));
}

TEST_F(Builder, Linux64CarriesItsVersionAndWritesAMapOfUnitsThatCanBeFound)
{
    const TIdeInstallation installation;
    ASSERT_TRUE(Build()) << Log();
    EXPECT_THAT(ReadBytes(Target()), HasSubstr(".debug_info"));
    EXPECT_FALSE(FileExists(Target() + ".map"));

    Select("Release", "Linux64");
    Node("Base").SetValue("DllVersion", "2");
    // To the Delphi compiler this asks for a map, while Free Pascal reads -g as a wish for debug
    // information. The check for a missing .debug_info shows that the switch was not handed on.
    Node("Base").SetValue("DCC_AdditionalSwitches", "-gd");
    Node("Base").SetBoolean("VerInfo_AutoIncVersion", true);
    ASSERT_TRUE(Build(cmOTABuild)) << Log();
    EXPECT_THAT(Run(), HasSubstr("Total"));
    EXPECT_THAT(ReadBytes(Target()), Not(HasSubstr(".debug_info")));
    EXPECT_EQ(ReadVersionResource(Target()).FileVersionText(), "1.0.0.1");
    EXPECT_EQ(ReadVersionResource(Target()).Value("CompanyName"), "Example Ltd");

    // The numbers are the build's own, also where they differ from the strings.
    Node("Base").SetBoolean("VerInfo_AutoIncVersion", false);
    Node("Base").SetBoolean("VerInfo_AutoGenVersion", true);
    ASSERT_TRUE(Build()) << Log();
    const auto version = ReadVersionResource(Target());
    EXPECT_EQ(version.Value("FileVersion"), "1.0.0.1");
    // The first number is the Unix time of the start of 2000 in UTC, the second the seconds of a
    // day. A time of 946771200, for example, gives 86400 / 86400 = 1. The check allows one day
    // more or less, for midnight and for a local date that differs from UTC.
    const auto daysSince2000 = (std::time(nullptr) - 946684800) / 86400;
    EXPECT_NEAR(version.FileVersion.value()[2], daysSince2000, 1);
    EXPECT_EQ(version.Value("ProductVersion"), "1.0.0.0");
    EXPECT_EQ(version.ProductVersion, (TVersionResource::TNumbers{1, 0, 0, 0}));

    EXPECT_THAT(ReadBytes(Target() + ".map"),
                AllOf(HasSubstr("VMA"), HasSubstr("/TinyMoney.o:("), HasSubstr("/sysutils.o:(")));
    EXPECT_THAT(BrowsingFolder(), ContainsRegex("/FreePascal-[0-9.]+/"));
    // BrowsingFolder gives a single folder, so units of different origin have to be found side by
    // side in it.
    for (const auto* unit : {"system.pas", "sysutils.pas", "strutils.pas", "abitag.dcu"})
        EXPECT_TRUE(FileExists(CombinePath(BrowsingFolder(), unit))) << unit;
}

TEST_F(Builder, TakesEveryMapSwitchOfTheDelphiCompilerAndPassesOnTheOthers)
{
    // Each switch stands between two others. From "-Sh -G -vm5024" the request must take the map
    // out and keep "-Sh" and "-vm5024" in their order.
    for (const auto* map : {"-G", "-GS", "-gp", "-GD", "/GD"}) {
        Node("Base").SetValue("DCC_AdditionalSwitches", fmt::format("-Sh {} -vm5024", map));
        const auto request = RequestFor(Project(), Evaluate(Project()), baMake);
        EXPECT_TRUE(request.WritesMap) << map;
        EXPECT_THAT(request.MoreSwitches, ElementsAre("-Sh", "-vm5024")) << map;
    }
    // Starts like a map switch but is none, so comparing only the beginning of a switch would be
    // too generous.
    Node("Base").SetValue("DCC_AdditionalSwitches", "-Gx");
    EXPECT_FALSE(RequestFor(Project(), Evaluate(Project()), baMake).WritesMap);
}

TEST_F(Builder, Win64IsAPeFileWithVersionResourcesAndASegmentMap)
{
    const TIdeInstallation installation;
    // Asks for the target when it is called, which is after Select has made it the Windows file.
    const auto resources = [this] { return RunAndCapture({"llvm-readobj", {"--coff-resources", Target()}}).Output; };
    Select("Release", "Win64");
    Node("Base").SetInteger("DCC_MapFile", 3);
    Node("Base").SetValue("DCC_DcuOutput", "unit dir");
    // The number is set on the platform node alone, so 312 in the finished file proves that
    // Release's own Win64 values reach the build.
    Node("Release", "Win64").SetInteger("VerInfo_Build", 312);
    // Puts a key in front of the inherited ones. Without the reference to $(VerInfo_Keys),
    // CompanyName would be lost, and the ü tests the way of the text into the resource.
    Node("Release").SetValue("VerInfo_Keys", "Comments=für $(MSBuildProjectName);$(VerInfo_Keys)");
    Edit(Report(), "SysUtils, TinyMoney", "SysUtils, DateUtils, TinyMoney");
    ASSERT_TRUE(Build()) << Log();
    EXPECT_THAT(Messages(), IsEmpty());

    // A tool from outside turns the finished file back into a script, so the version is not judged
    // only by the reader that belongs to this program.
    const auto script = RunAndCapture({"x86_64-w64-mingw32-windres", {"-O", "rc", Target()}}).Output;
    EXPECT_THAT(script, AllOf(HasSubstr("FILEVERSION 1, 0, 0, 312"), HasSubstr("\"CompanyName\", \"Example Ltd\"")));
    EXPECT_EQ(ReadVersionResource(Target()).Value("Comments"), "für Invoice");
    // On Windows the map takes the place of the extension, Invoice.exe to Invoice.map, whereas on
    // Linux ".map" is added to the whole name.
    const auto map = ReadBytes(ChangeFileExt(Target(), ".map"));
    EXPECT_THAT(map, AllOf(HasSubstr("Detailed map of segments\n"), HasSubstr(" M=TinyMoney "), HasSubstr(" M=system "),
                           Not(HasSubstr("M=Kelm"))));
    for (const auto* unit : {"windows.pas", "dateutils.pas"})
        EXPECT_TRUE(FileExists(CombinePath(BrowsingFolder(), unit))) << unit;

    // A project with a resource file of its own gets the version there, beside its other resources.
    Example.Write("Invoice/Extra.rc", "Greeting RCDATA { \"hi\" }\n");
    Edit(Example.Program(), "procedure Run;", "{$R *.res}{$R Extra.res} procedure Run;");
    // The project says extra.rc while the file is called Extra.rc. On a file system that tells the
    // cases apart, the name has to be looked up without regard to case.
    EditProjectFile("<ItemGroup>", "<ItemGroup><RcCompile Include=\"extra.rc\"/>");
    ASSERT_TRUE(Build()) << Log();
    // Two is the greeting plus one version. A third would mean that the version had been added a
    // second time instead of being put in the project's resource.
    EXPECT_THAT(resources(), AllOf(HasSubstr("GREETING"), HasSubstr("Total Number of Resources: 2")));
    EXPECT_EQ(ReadVersionResource(Target()).FileVersionText(), "1.0.0.312");
}

TEST(ResourceFile, KeepsOtherResourcesAndRejectsADamagedFile)
{
    const TVersionInfo old{.FileVersion = {1}}, current{.FileVersion = {2}};
    // A 32-bit resource file begins with an empty entry of 32 bytes. Cutting it off leaves the
    // bare version entry, which can be joined to another file.
    auto other = ResourceFileWith({}, old).substr(32);
    // An entry starts with two sizes of four bytes each and the marker FF FF, so the number of its
    // type begins at byte 10. Changing it from 16, a version, to 10 makes an entry that has to be
    // kept.
    other[10] = 10; // Its type is now RCDATA.
    // The file holds the old version and then the other entry. The result must be the opening
    // entry, the other entry unchanged, and the new version at the end, with nothing left of the
    // old one.
    EXPECT_EQ(ResourceFileWith(ResourceFileWith({}, old) + other, current),
              ResourceFileWith({}, std::nullopt) + other + ResourceFileWith({}, current).substr(32));
    // Forty bytes end inside the entry, whose own sizes promise more, so reading on would leave
    // the data.
    EXPECT_THROW(ResourceFileWith(other.substr(0, 40), current), EConvertError);
}

TEST_F(Builder, MakesALibraryThatAProgramCanLoad)
{
    Ide.Workspace.OpenProject(Example.Write("Sum/Sum.dpr", "library Sum; {$R *.res} function One: Integer; cdecl; "
                                                           "begin Result := 1 end; exports One; begin end."),
                              true);
    Options().SetOptionValue("AppType", "Library");
    Options().SetOptionValue("DCC_MapFile", "1");
    ASSERT_TRUE(Build()) << Log();
    // The module is a temporary that lives to the end of the statement, so the library is still
    // loaded while One runs. The cdecl in the source matches the C++ call.
    EXPECT_EQ(TModule(Target()).Find<int()>("One")(), 1);
    EXPECT_TRUE(FileExists(Example.Path("Sum/Linux64/Debug/libSum.so.map")));
}

TEST_F(Builder, RunsBuildEventsAroundTheCompiler)
{
    // Without a file named stop, the test fails and "|| true" ends the event with 0. With it, the
    // shell leaves with code 3. The same event can so pass or fail without a change to the
    // project.
    Node("Base").SetValue("PreBuildEvent", "echo one\ntest -e stop && exit 3 || true");
    Node("Base").SetValue("PostBuildEvent", "cp \"$(OUTPUTPATH)\" $(OUTPUTNAME).copy");
    // With this setting the event depends on whether the build renewed the target. The last check
    // relies on it: that make succeeds, finds the program current and copies nothing.
    Node("Base").SetValue("PostBuildEventExecuteWhen", "TargetOutOfDate");
    ASSERT_TRUE(Build()) << Log();
    EXPECT_THAT(Log(), HasSubstr("\n  one\n"));
    // Proves that the copy was made and takes it away, so that a later one would be noticed.
    EXPECT_TRUE(DeleteFile(Example.Path("Invoice/Invoice.copy")));

    Example.Write("Invoice/stop", "");
    EXPECT_FALSE(Build());
    // The failure belongs to no source, hence the empty file name and the zeros for line and
    // column.
    EXPECT_THAT(Messages(), ElementsAre(FieldsAre(otamkFatal, "", 0, 0, HasSubstr("exited with code 3"))));
    Node("Debug").SetBoolean("PreBuildEventIgnoreExitCode", true);
    EXPECT_TRUE(Build()) << Log();
    EXPECT_FALSE(FileExists(Example.Path("Invoice/Invoice.copy")));
}

TEST_F(Builder, CleanRemovesOnlyWhatABuildCanMakeAgain)
{
    // With no folder for units they land beside the sources, where the clean must tell its own
    // files from those of the person.
    Node("Base").SetValue("DCC_DcuOutput", "");
    Node("Base").SetValue("DCC_MapFile", "3");
    // Bought has no source here, so no build could bring it back. Removing files by their
    // extension would destroy it.
    Example.Write("Invoice/Bought.ppu", "unit");
    Example.Write("Invoice/Bought.o", "code");
    const auto files = [this] { return ListFiles(Example.Path(), "*", TSearchDepth::sdRecursive); };
    const auto before = files();
    ASSERT_TRUE(Build()) << Log();
    // A compile that fails in a unit takes its .ppu away and leaves its object file.
    ASSERT_TRUE(DeleteFile(Example.Path("Invoice/InvoiceModel.ppu")));
    // The second round has nothing left to remove and must still succeed without touching more.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(Build(cmOTAClean)) << Log();
        EXPECT_EQ(files(), before);
    }

    // A folder now stands where the program would be. It cannot be deleted as a file, and the
    // clean must report that instead of claiming success.
    ForceDirectories(Target());
    EXPECT_FALSE(Build(cmOTAClean));
    EXPECT_THAT(Log(), HasSubstr("Error] "));
}

TEST_F(Builder, CleanRemovesTheCompilersCopiesOfTheResourcesAndKeepsTheProjectResource)
{
    Example.Write("Invoice/Extra.rc", "Greeting RCDATA { \"hi\" }\n");
    Edit(Example.Program(), "procedure Run;", "{$R *.res}{$R Extra.res} procedure Run;");
    EditProjectFile("<ItemGroup>", "<ItemGroup><RcCompile Include=\"Extra.rc\"/>");
    // With a folder for units the compiler puts copies of the resources there, and with an empty
    // setting it makes none. The clean has to leave the same state in both cases.
    for (const auto* unitFolder : {"units", ""}) {
        Node("Base").SetValue("DCC_DcuOutput", unitFolder);
        ASSERT_TRUE(Build()) << Log();
        // This is an initializer list, whose strings live as long as the variable itself, so both
        // loops may use it.
        const auto copies = {Example.Path("Invoice/units/Invoice.res"), Example.Path("Invoice/units/Extra.res")};
        // The comparison looks at the first character: it is the closing zero only for the empty
        // folder name, where no copy is expected.
        for (const auto& copy : copies)
            EXPECT_EQ(FileExists(copy), *unitFolder != 0) << copy;
        EXPECT_TRUE(Build(cmOTAClean)) << Log();
        for (const auto& copy : copies)
            EXPECT_FALSE(FileExists(copy)) << copy;
        // Extra.res can be made again from Extra.rc and goes. Invoice.res is the project's own
        // resource and stays.
        EXPECT_FALSE(FileExists(Example.Path("Invoice/Extra.res"))) << unitFolder;
        EXPECT_TRUE(FileExists(Example.Path("Invoice/Invoice.res"))) << unitFolder;
    }
}

TEST_F(Builder, CleanRemovesTheLinkersFilesThatAFailedLinkLeaves)
{
    // The compiler accepts an external name without knowing it, so the failure comes only from the
    // linker. The call added next makes the program need the symbol.
    Edit(Example.Program(), "procedure Run;\r\n",
         "procedure Missing; external name 'kelm_missing_symbol';\r\n\r\nprocedure Run;\r\n");
    Edit(Example.Program(), "    Run;\r\n", "    Missing;\r\n    Run;\r\n");
    // Its name fits link*.res but has no digits after "link", so a clean that used the wide
    // pattern would delete a file of the user's.
    Example.Write("Invoice/linker.res", "a resource of the user's");
    const auto files = [this] { return ListFiles(Example.Path(), "*", TSearchDepth::sdRecursive); };
    const auto before = files();
    ASSERT_FALSE(Build());
    // Without such a file left behind, the clean would have nothing to prove, so the test stops
    // here.
    ASSERT_THAT(ListFiles(ExtractFileDir(Target()), "link*.res"), Contains(MatchesRegex(".*/link[0-9]+\\.res")));
    EXPECT_TRUE(Build(cmOTAClean)) << Log();
    EXPECT_EQ(files(), before);
}

TEST_F(Builder, ACompileThatFailsLeavesNoEmptyFolderOfItsMaking)
{
    // The units that compiled before the error stay where the next make finds them.
    Node("Base").SetValue("DCC_ExeOutput", "out\\$(Platform)");
    Edit(Example.Program(), "Bill.Free;", "Bill.Freed;");
    ASSERT_FALSE(Build());
    EXPECT_FALSE(DirectoryExists(Example.Path("Invoice/out"))) << Log();
    Edit(Example.Program(), "Bill.Freed;", "Bill.Free;");
    ASSERT_TRUE(Build()) << Log();
    EXPECT_TRUE(FileExists(Target()));
}

TEST_F(Builder, CleanTakesAwayTheOutputFoldersThatItEmptiesAndNoneThatIsThePersons)
{
    struct TCase
    {
        const char* ExeOutput;
        const char* UnitOutput;
        /// The person's, there before the build, relative to the example's folder; a trailing "/" is a folder.
        std::vector<std::string> Own;
    };
    // The rows differ in what was there before. With nothing, the whole of out must go; notes.txt
    // keeps out but not out/a; a hidden .keep holds all three levels. In the last row builds is
    // empty and still stays, so a folder's being empty is not enough reason to remove it.
    const TCase cases[] = {
        {"out\\a", "out\\a\\units", {}},
        {"out\\a", "out\\a\\units", {"Invoice/out/notes.txt"}},
        {"out\\a", "out\\a\\units", {"Invoice/out/a/units/.keep"}},
        {"out\\$(Platform)", "", {}},
        {"..\\builds\\$(Platform)", "..\\builds\\$(Platform)\\units", {"builds/"}},
    };
    // Folders are listed beside files, because an empty folder left behind would not show in a
    // list of files. Sorting makes two listings equal whenever their contents are.
    const auto tree = [this] {
        auto entries = ListDirectories(Example.Path(), "*", TSearchDepth::sdRecursive);
        std::ranges::move(ListFiles(Example.Path(), "*", TSearchDepth::sdRecursive), std::back_inserter(entries));
        for (auto& entry : entries)
            entry = ExtractRelativePath(Example.Path(), entry);
        std::ranges::sort(entries);
        return entries;
    };
    // The error stays in place for all the cases, so each of them cleans up after a build that
    // failed halfway.
    Edit(Example.Program(), "Bill.Free;", "Bill.Freed;");
    for (const auto& [exeOutput, unitOutput, own] : cases) {
        SCOPED_TRACE(fmt::format("{} | {} | {}", exeOutput, unitOutput, fmt::join(own, ", ")));
        for (const auto& entry : own)
            if (entry.ends_with('/'))
                ForceDirectories(Example.Path(entry));
            else
                Example.Write(entry, "");
        Node("Base").SetValue("DCC_ExeOutput", exeOutput);
        Node("Base").SetValue("DCC_DcuOutput", unitOutput);
        const auto before = tree();
        // The units compile, the program does not.
        ASSERT_FALSE(Build());
        // Makes sure that the build left units to clean. Otherwise equal trees would prove
        // nothing.
        ASSERT_THAT(ListFiles(Evaluate(Project()).Properties.Path("DCC_DcuOutput"), "*.ppu"), Not(IsEmpty()));
        EXPECT_TRUE(Build(cmOTAClean)) << Log();
        EXPECT_EQ(tree(), before) << Log();
        // Takes away the person's files as well, so that the next case starts without them.
        for (const auto* folder : {"Invoice/out", "builds"})
            DeleteTree(Example.Path(folder));
    }
}

TEST_F(Builder, CleaningAPackageRemovesTheLibraryAndTheSourceMadeForIt)
{
    const auto files = [this] { return ListFiles(Example.Path("MyComponents"), "*", TSearchDepth::sdRecursive); };
    // Taken before the project is opened, so a file that the opening or the build makes counts as
    // a difference.
    const auto before = files();
    Ide.Workspace.OpenProject(Example.Path("MyComponents/MyComponents.dproj"), true);
    ASSERT_TRUE(Build()) << Log();
    ASSERT_TRUE(FileExists(Target()));
    EXPECT_TRUE(Build(cmOTAClean)) << Log();
    EXPECT_EQ(files(), before);
}

TEST_F(Builder, APackageWithSuffixAndVersionLoads)
{
    Ide.Workspace.OpenProject(Example.Path("MyComponents/MyComponents.dproj"), true);
    // The compiler takes only ASCII letters in the library's name.
    for (const auto& [suffix, version, library] : {std::tuple{"$(Auto)", "2", "bplMyComponents370.2.so"},
                                                   std::tuple{"_Übung", "", "bplMyComponents_Übung.so"}}) {
        Node("Base").SetValue("DllSuffix", suffix);
        Node("Base").SetValue("DllVersion", version);
        ASSERT_TRUE(Build()) << Log();
        EXPECT_EQ(ExtractFileName(Target()), library);
        // Finding the entry point by its name needs a library that really loads, which the right
        // file name alone would not show.
        EXPECT_TRUE(TModule(Target()).Find<void()>("KelmRegisterPackage"));
    }
}

TEST_F(Builder, APackageThatRequiresOneNotYetBuiltNamesIt)
{
    Ide.Workspace.OpenProject(Example.Path("MyComponents/MyComponents.dproj"), true);
    // Kept because Project() means the second project after the next opening. That one is opened
    // beside the first, not in its place, so the reference stays good.
    auto& required = Project();
    Example.Write("MoreThings/MoreThings.dproj",
                  ReplaceAll(ReplaceAll(ReadBytes(Example.Path("MyComponents/MyComponents.dproj")), "MyComponents.dpk",
                                        "MoreThings.dpk"),
                             "MyThing.pas", "MoreThing.pas"));
    Example.Write(
        "MoreThings/MoreThings.dpk",
        "package MoreThings;\nrequires\n  rtl, MyComponents;\ncontains\n  MoreThing in 'MoreThing.pas';\nend.\n");
    Example.Write("MoreThings/MoreThing.pas", "unit MoreThing; interface uses MyThing; type TMoreThing = "
                                              "class(TMyThing) end; implementation end.");
    Ide.Workspace.OpenProject(Example.Path("MoreThings/MoreThings.dproj"), false);

    EXPECT_FALSE(Build());
    EXPECT_THAT(Messages(),
                ElementsAre(FieldsAre(otamkFatal, "", 0, 0,
                                      "The required package MyComponents is not built yet: build it first.")));
    // A clean needs nothing from the required package, so its absence must not stop it.
    EXPECT_TRUE(Build(cmOTAClean)) << Log();

    // Build() would go to MoreThings, so the first project is built through the reference.
    ASSERT_TRUE(required.GetProjectBuilder()->BuildProject(cmOTAMake, false)) << Log();
    EXPECT_TRUE(Build()) << Log();
}

TEST_F(Builder, NotificationsPairHoweverTheBuildEnds)
{
    const auto recorder = MakeRef<TRecorder>();
    IdeService<IOTACompileServices>()->AddNotifier(recorder);
    Ide.Modules.Notifiers().Add(recorder);
    // Hands out the events and empties the list in one step, so each check sees only what came
    // since the last one.
    const auto heard = [&] { return Join(std::exchange(recorder->Events, {}), ","); };
    const std::string success = "before,started,finished 1,after true",
                      failure = "before,started,finished 0,after false";

    EXPECT_TRUE(Build()) << Log();
    EXPECT_EQ(heard(), success);
    EXPECT_EQ(IdeService<IOTACompileServices>()->LastBuildEnd().Stop, bstNone);
    EXPECT_TRUE(Build(cmOTAClean));
    // A clean sends none of these notices, unlike a make.
    EXPECT_EQ(heard(), "");

    recorder->Objects = true;
    EXPECT_FALSE(Build());
    EXPECT_EQ(heard(), failure);
    // The clean above removed the program, so its absence shows that the build called off did not
    // compile.
    EXPECT_FALSE(FileExists(Target()));
    EXPECT_EQ(IdeService<IOTACompileServices>()->LastBuildEnd().Refusal.Reason,
              "An add-on of the IDE called the build off before it began.");

    // A refusal that says why is heard by the caller with its reason, for a clean as for a build.
    recorder->Objects = false;
    recorder->Refusal = TOTABuildRefusal{"held back", "held back"};
    for (const auto mode : {cmOTAMake, cmOTAClean}) {
        EXPECT_FALSE(Build(mode));
        const auto end = IdeService<IOTACompileServices>()->LastBuildEnd();
        EXPECT_EQ(end.Stop, bstRefused);
        EXPECT_EQ(end.Refusal.Reason, "held back");
        EXPECT_THAT(Log(), HasSubstr("  held back\nRefused\n"));
    }
    // The loop ran a make and a clean, yet one set of events is heard: the make's four, with none
    // from the clean.
    EXPECT_EQ(heard(), failure);
    // Has to go before the group is built, or the first project would be refused as well and no
    // success could be heard.
    recorder->Refusal.reset();
    Ide.Workspace.OpenProject(Example.SecondProject(), false);
    // The second project gets a platform that cannot be built. The group then holds one success
    // and one failure, and counts as failed.
    Ide.Workspace.Projects().back()->SetCurrentPlatform("Win32");
    EXPECT_FALSE(Ide.Builder.CompileAll(cmOTAMake));
    EXPECT_EQ(heard(), "group," + success + "," + failure + ",group 0");
    EXPECT_THAT(Log(), HasSubstr("[dcc32 Fatal Error] The platform Win32 cannot be built"));
    // A build that was tried and failed is no refusal, so no stop is recorded.
    EXPECT_EQ(IdeService<IOTACompileServices>()->LastBuildEnd().Stop, bstNone);
}

TEST_F(Builder, SavesWhatItCompilesAndLeavesOtherBuffersAsTheyAre)
{
    const auto note = Example.Path("Invoice/note.txt");
    const auto money = Example.Path("vendor/TinyMoney-1.2.0/src/TinyMoney.pas");
    const auto elsewhere = Example.Path("Notes/Main.pas");
    // Nothing in this test makes a unit include this file, and the build is still expected to save
    // it. Notes/Main.pas is Pascal too but must stay unsaved, so the extension alone does not
    // decide.
    const auto include = Example.Write("Invoice/inc/Extra.inc", "{ included }\n");
    ReplaceFileBytes(note, "as on disk\n");
    for (const auto& file : {Example.Unit(), money, note, elsewhere, include}) {
        auto& editor = Ide.Open(file);
        editor.SetContent(editor.GetContent() + "// typed\n");
    }
    ASSERT_TRUE(Build()) << Log();

    for (const auto& compiled : {Example.Unit(), money, include}) {
        EXPECT_THAT(ReadBytes(compiled), HasSubstr("// typed")) << compiled;
        EXPECT_FALSE(Ide.Modules.Find(compiled)->IsModified()) << compiled;
    }
    for (const auto& other : {note, elsewhere}) {
        EXPECT_THAT(ReadBytes(other), Not(HasSubstr("// typed"))) << other;
        EXPECT_TRUE(Ide.Modules.Find(other)->IsModified()) << other;
    }
}

TEST_F(Builder, ABuildThatASaveWasCalledOffForSaysWhy)
{
    auto& editor = Ide.Open(Example.Unit());
    editor.SetContent(editor.GetContent() + "// mine\r\n");
    // The file changes on disk after the buffer was edited, so saving would overwrite the other
    // text. The single answer below says no to that.
    Edit(Example.Unit(), "interface", "interface // theirs");
    Ide.OverwriteAnswers = {false};
    EXPECT_FALSE(Build());
    EXPECT_THAT(Log(), HasSubstr("The build did not begin because " + Example.Unit() + " was not saved.\n"));
    EXPECT_THAT(Log(), HasSubstr("\nRefused\n"));
    const auto end = IdeService<IOTACompileServices>()->LastBuildEnd();
    EXPECT_EQ(end.Stop, bstRefused);
    EXPECT_EQ(end.Refusal.Reason, "The build did not begin because " + Example.Unit() + " was not saved.");
    EXPECT_THAT(ReadBytes(Example.Unit()), HasSubstr("// theirs"));
}

TEST_F(Builder, ServesTheQueueMeanwhileButRefusesASecondBuild)
{
    const Testing::TBuildHold hold(Project());
    // Queued before the build starts, since Build returns only at its end. The step runs while the
    // build is held: a second build must throw, and the project may be closed.
    MainThread::Queue([&] {
        EXPECT_THROW(Build(), EInvalidOpException);
        EXPECT_TRUE(Project().CloseModule(true));
        // Comes last, because it lets the held build go on. The two checks above need it still
        // under way.
        hold.Release();
    });
    EXPECT_TRUE(Build()) << Log();
}

} // namespace
} // namespace Kelm::Workbench
