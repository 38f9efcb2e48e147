/*
 * Builds real packages as shared libraries and takes them through install, load, unload and
 * uninstall by way of the agent's tools. Outcomes are checked in the tool's answer, in the lines
 * of the output pane and in whether the library is mapped into the process. A package can be
 * installed without being loaded, and much of what is tested depends on that difference. Faulty
 * packages are generated from source to see that their failures are reported and contained. The
 * last test needs no workbench and checks the lookup of a package by text against fake services.
 */
#include "mcp/tools/project/packages/Kelm.MCP.Packages.h"
#include "mcp/tools/project/tests/ProjectToolTest.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Module.h"
#include "platform/os/VersionResource.h"
#include "workbench/core/Texts.h"

namespace Kelm::Testing {
namespace {

using namespace testing;
using Workbench::Tr;
using Workbench::TrFormat;

/// What the workbench reports while it installs and loads packages, which it words in its language.
std::vector<std::string> OutputLines(const TTestWorkbench& AIde)
{
    return AIde.MessageLines(Tr("Output", "Ausgabe"));
}

// Two kinds of failure have to be told apart. A tool that ran but did not achieve its aim still
// goes through Succeed and carries "success": false, as with a failed compile or install. A call
// that the tool rejects goes through Fail, and Refused returns its error text.
class PackageTools : public TInvoiceToolTest
{
protected:
    PackageTools() { Ide.Open(Example.Path("MyComponents/MyComponents.dproj")); }

    TJson Compile() { return Succeed("project_compile", R"({"project": "MyComponents"})").Json(); }
    TJson Manage(std::string_view AAction, const std::string& APackage)
    {
        return Succeed("pkg_manage", TJson::Object({{"action", AAction}, {"package", APackage}})).Json();
    }
    std::string Refused(std::string_view AAction, const std::string& APackage)
    {
        return Fail("pkg_manage", TJson::Object({{"action", AAction}, {"package", APackage}})).Json()["error"].Text();
    }
    TJson Listed(std::string_view AFilter)
    {
        return Succeed("pkg_list_with_components", TJson::Object({{"filter", AFilter}})).Json();
    }

    /// A package of one unit beside the example's, made from its project file, and opened.
    std::string AddPackage(const std::string& AName, std::string_view ARequires, const std::string& AUnit,
                           std::string_view AUnitSource)
    {
        // The project file is a copy of the example's with two file names replaced, read anew at
        // each call. Calling again with the same name overwrites the files and opens the project
        // again, which the faulty packages rely on. The returned path is where a Debug build for
        // Linux64 will put the library; nothing is built yet.
        const auto folder = Example.Path(AName);
        ForceDirectories(folder);
        WriteBytes(folder + "/" + AName + ".dproj",
                   ReplaceAll(ReplaceAll(ReadBytes(Example.Path("MyComponents/MyComponents.dproj")), "MyComponents.dpk",
                                         AName + ".dpk"),
                              "MyThing.pas", AUnit + ".pas"));
        WriteBytes(folder + "/" + AName + ".dpk", fmt::format("package {};\r\nrequires\r\n  {};\r\ncontains\r\n"
                                                              "  {} in '{}.pas';\r\nend.\r\n",
                                                              AName, ARequires, AUnit, AUnit));
        WriteBytes(folder + "/" + AUnit + ".pas", AUnitSource);
        Ide.Open(folder + "/" + AName + ".dproj");
        return folder + "/Linux64/Debug/bpl" + AName + ".so";
    }

    /// A built package of one unit whose sections run the statements given.
    std::string BuildFaultyPackage(std::string_view AInitialization, std::string_view ARegister,
                                   std::string_view AFinalization)
    {
        // An empty statement is valid in each of the three places, so a caller fills in just the
        // one that should fail. The class is registered before the statement in Register runs, so
        // a failure there strikes a package that has already announced a component. Count is a
        // variable so that a division by it fails when the package runs.
        const auto library = AddPackage(
            "Faulty", "rtl", "FaultyThing",
            fmt::format("unit FaultyThing;\r\ninterface\r\nuses Classes, SysUtils;\r\n"
                        "type TFaultyThing = class(TComponent) end;\r\nprocedure Register;\r\nimplementation\r\n"
                        "var Count: Integer = 0;\r\nprocedure Register;\r\nbegin\r\n"
                        "  RegisterComponents('Samples', [TFaultyThing]);\r\n  {};\r\nend;\r\n"
                        "initialization\r\n  {};\r\nfinalization\r\n  {};\r\nend.\r\n",
                        ARegister, AInitialization, AFinalization));
        EXPECT_EQ(Succeed("project_compile", R"({"project": "Faulty", "mode": "build"})").Json()["success"], true);
        return library;
    }

    // Initialized after the base class, which provides Example, and before the constructor's body.
    // It names the file that a build creates, so it exists only once a test has compiled the
    // package.
    const std::string Library = Example.Path("MyComponents/Linux64/Debug/bplMyComponents.so");
};

TEST_F(PackageTools, AComponentPackageIsBuiltInstalledRebuiltWhileUnloadedAndUninstalled)
{
    ASSERT_EQ(Compile()["success"], true);
    EXPECT_EQ(ReadVersionResource(Library).State, TVersionResourceState::vrMissing) << "it has a description only";

    // The action is trimmed and lower-cased before it is used, and the answer repeats it in that
    // form.
    const auto installed = Manage(" INSTALL ", Library);
    EXPECT_EQ(installed.ToString(), R"({"action":"install","package":")" + Library + R"(","success":true})");
    EXPECT_TRUE(IsModuleMapped(Library));
    // The same package under a second path. The installation is turned down because of the
    // package's name, not its file, and the copy must not stay mapped after the attempt.
    const auto copy = Example.Path("bplMyComponents.so");
    CopyFile(Library, copy);
    EXPECT_EQ(Manage("install", copy)["success"], false) << "another build of an installed package";
    EXPECT_FALSE(IsModuleMapped(copy));
    EXPECT_THAT(OutputLines(Ide), testing::Contains(TrFormat("A package named %s is installed already: %s",
                                                             "Ein Package namens %s ist bereits installiert: %s",
                                                             "MyComponents", Library)));
    // The filter is compared without regard to case and returned in lower case. It matches the
    // component TMyThing, and the package's own details come along with it.
    const auto found = Listed("MYTHING");
    EXPECT_EQ(found["packagesWithComponents"], 1);
    EXPECT_EQ(found["packages"][0]["name"], "MyComponents");
    EXPECT_EQ(found["packages"][0]["description"], "My sample components");
    EXPECT_EQ(found["packages"][0]["components"], TJson::Array({"TMyThing"}));
    EXPECT_EQ(found["packages"][0]["sourceDir"], Example.Path("MyComponents"));
    EXPECT_EQ(found["filter"], "mything");
    EXPECT_TRUE(found["librarySearchPaths"].IsArray());

    // A loaded library is not overwritten by a build. The compile reports this as a failed build
    // with a message, whereas the clean below is an error of the tool; both leave the file in
    // place.
    const auto whileLoaded = Compile();
    EXPECT_EQ(whileLoaded["success"], false);
    EXPECT_THAT(whileLoaded["messages"][0]["message"].Text(),
                HasSubstr(TrFormat("The package %s is loaded; unload it first.",
                                   "Das Package %s ist geladen; entladen Sie es zuerst.", Library)));
    const auto cleanWhileLoaded = Fail("project_clean", R"({"project": "MyComponents"})").Text;
    EXPECT_THAT(cleanWhileLoaded, HasSubstr("The output file is still present: " + Library));
    EXPECT_THAT(cleanWhileLoaded, HasSubstr("It is loaded in this IDE process"));
    EXPECT_TRUE(FileExists(Library));

    // The name is accepted in another case and without the "bpl" in front of the file's name, and
    // the answer tells which file it was resolved to.
    EXPECT_EQ(Manage("unload", "mycomponents.so")["resolvedFileName"], Library);
    EXPECT_FALSE(IsModuleMapped(Library));
    // Its classes went with it, but it stays installed.
    EXPECT_EQ(Listed("mything")["packagesWithComponents"], 0);
    // The package installed last is the last in the list. It is still there after unloading, and
    // its index remains valid for a query that returns no components.
    const auto unloaded = Succeed("pkg_list_installed").Json()["packages"].Items().back();
    EXPECT_EQ(unloaded["name"], "MyComponents");
    EXPECT_EQ(unloaded["componentCount"], 0);
    EXPECT_EQ(Succeed("pkg_list_components", TJson::Object({{"packageIndex", unloaded["index"]}})).Json()["components"],
              TJson::Array());
    // Registering the class twice makes the new build recognizable: after loading, the component
    // is listed two times, which the old library could not have produced.
    Edit(Example.Path("MyComponents/MyThing.pas"), "[TMyThing]", "[TMyThing, TMyThing]");
    ASSERT_EQ(Compile()["success"], true);
    EXPECT_EQ(Manage("load", "MyComponents")["note"],
              "Load-state change applied; verify with pkg_list_with_components");
    EXPECT_EQ(Listed("mything")["packages"][0]["components"], TJson::Array({"TMyThing", "TMyThing"}));

    // Uninstalling also unloads. From here on the name is unknown, so a later load is refused
    // instead of bringing the package back.
    EXPECT_EQ(Manage("uninstall", "MyComponents")["success"], true);
    EXPECT_FALSE(IsModuleMapped(Library));
    EXPECT_EQ(Listed("mything")["packagesWithComponents"], 0);
    EXPECT_EQ(Refused("load", "MyComponents"), "Error: package not found in installed list: MyComponents");
}

TEST_F(PackageTools, TheHostAndTheWorkbenchAreListedAndTheHostIsProtected)
{
    // Positions 0 and 1 are fixed: the host comes first, then the workbench's own controls.
    // Packages that are installed later follow them, so the literal index 1 below is reliable.
    const auto all = Succeed("pkg_list_installed").Json()["packages"];
    ASSERT_GE(all.Count(), 2u);
    EXPECT_EQ(all[0]["name"], "Kelm_IdeHost");
    EXPECT_THAT(all[0]["fileName"].Text(), HasSubstr("Kelm_IdeHost"));
    EXPECT_EQ(all[1]["name"], "KelmWorkbenchControls");
    EXPECT_GT(all[1]["componentCount"].AsInt(), 10);
    const auto controls = Succeed("pkg_list_components", R"({"packageIndex": 1})").Json();
    EXPECT_THAT(controls["components"].ToString(), HasSubstr("\"TButton\""));
    EXPECT_EQ(controls["fileName"], all[1]["fileName"]);
    // Valid indexes end one below the count. With two packages, asking for 2 yields "2 out of
    // range (0..1)".
    EXPECT_EQ(Fail("pkg_list_components", TJson::Object({{"packageIndex", all.Count()}})).Json()["error"].Text(),
              fmt::format("Error: packageIndex {} out of range (0..{})", all.Count(), all.Count() - 1));

    // The protection has to recognize the host by its file name too, not just by its bare name.
    for (const auto* action : {"unload", "uninstall"})
        EXPECT_EQ(
            Refused(action, "Kelm_IdeHost.so"),
            std::string("Error: refusing to ") + action +
                " the host package \"Kelm_IdeHost\" (Kelm_IdeHost carries the running plugin/MCP infrastructure)");
    // Loading the host is allowed, as it is loaded already and nothing is taken away; unloading or
    // uninstalling it would remove the code that answers the call.
    EXPECT_EQ(Manage("load", "kelm_idehost")["success"], true);
    for (const auto* action : {"unload", "uninstall"})
        EXPECT_EQ(Refused(action, "KelmWorkbenchControls"),
                  "Error: The workbench's controls are part of the workbench and stay loaded.")
            << action;
    // The refusal names the parameter; quoting the empty value would name nothing.
    EXPECT_EQ(Refused("load", "  "), "Error: parameter \"package\" required");
    EXPECT_EQ(Refused("start", "x"), "Error: unknown action \"start\" (use install | uninstall | load | unload)");
    EXPECT_EQ(Refused("install", "/missing.so"), "Error: BPL file not found: /missing.so");
    // Two libraries that cannot be installed for different reasons: one is present from the start,
    // the other is an ordinary library without the entry point of a package. The tool gives the
    // same message for both, so the exact reason has to be looked up in the output pane.
    for (const auto& refused : {Ide.Startup().Package, std::string("/lib/x86_64-linux-gnu/libz.so.1")})
        EXPECT_EQ(Manage("install", refused)["message"],
                  "InstallPackage returned False (already installed, or the package failed to load)")
            << refused;
    EXPECT_THAT(OutputLines(Ide),
                Contains(EndsWith(TrFormat("%s is no package of the workbench: it does not export %s.",
                                           "%s ist kein Package der Workbench: Es exportiert %s nicht.", "libz.so.1",
                                           "KelmRegisterPackage"))));
}

TEST_F(PackageTools, ARequiredPackageMustBeARuntimePackageOrOneOfTheGroup)
{
    // A second package that derives a class from the first one's.
    const auto more = AddPackage(
        "MoreThings", "rtl, MyComponents", "MoreThing",
        "unit MoreThing;\r\ninterface\r\nuses Classes, MyThing;\r\ntype TMoreThing = class(TMyThing) end;\r\n"
        "procedure Register;\r\nimplementation\r\nprocedure Register;\r\nbegin\r\n"
        "  RegisterComponents('Samples', [TMoreThing]);\r\nend;\r\nend.\r\n");
    // The order matters: MoreThings derives from a class in MyComponents and needs that package's
    // build to compile.
    ASSERT_EQ(Compile()["success"], true);
    ASSERT_EQ(Succeed("project_compile", R"({"project": "MoreThings"})").Json()["success"], true);
    // The requirement is built but was not installed by itself. The listing names just the class
    // that MoreThings registers, not the one it inherits from.
    Manage("install", more);
    EXPECT_EQ(Listed("TMoreThing")["packages"][0]["components"], TJson::Array({"TMoreThing"}));
    Manage("uninstall", "MoreThings");

    Edit(Example.Path("MyComponents/MyComponents.dpk"), "  rtl;", "  rtl, Missing;");
    // The edit changed the file on disk behind an open project, so the module is read again before
    // the compile can notice the missing requirement.
    Ide.Modules().Find(Example.Path("MyComponents/MyComponents.dproj"))->Refresh(true);
    EXPECT_THAT(
        Compile()["messages"][0]["message"].Text(),
        HasSubstr(TrFormat(
            "The required package %s is neither a runtime package nor a package of the project group.",
            "Das benötigte Package %s ist weder ein Laufzeit-Package noch ein Package der Projektgruppe.", "Missing")));
}

// A failure in a unit's initialization or Register ends only that package's loading, not the IDE that loads it. A
// unit whose initialization failed is not finalized.
TEST_F(PackageTools, AFailingPackageIsReportedAndTheIdeLivesOn)
{
    const struct
    {
        const char* Initialization;
        const char* Register;
        const char* Report;
    } cases[] = {{"", "raise Exception.Create('no licence')", "Exception: no licence"},
                 {"", "PInteger(nil)^ := 1", "EAccessViolation: Access violation"},
                 {"", "Count := Count div Count", "EDivByZero: Division by zero"},
                 {"raise Exception.Create('no licence')", "", "Exception: no licence"},
                 {"PInteger(nil)^ := 1", "", "EAccessViolation: Access violation"}};
    for (const auto& [initialization, registering, report] : cases) {
        // An empty string begins with its terminating zero, so this is true exactly for the cases
        // that fail in the initialization.
        const bool failsEarly = *initialization;
        const auto* failing = failsEarly ? initialization : registering;
        // A unit that failed to initialize gets a finalization that would fault as well, so
        // running it by mistake would cause a second failure. A unit that failed in Register was
        // initialized and may be finalized, so its finalization stays empty.
        const auto library = BuildFaultyPackage(initialization, registering, failsEarly ? "PInteger(nil)^ := 1" : "");
        EXPECT_EQ(Manage("install", library)["success"], false) << failing;
        // A failed installation has to release the library again, as the next round writes a new
        // build to the same path.
        EXPECT_FALSE(IsModuleMapped(library)) << failing;
        EXPECT_THAT(OutputLines(Ide),
                    Contains(HasSubstr(TrFormat(
                        "The package %s failed in a unit's initialization or Register: %s",
                        "Das Package %s ist in der Initialisierung oder im Register einer Unit gescheitert: %s",
                        library, report))));
    }
    // Compiles a different project in the same process, which would no longer work if a fault had
    // brought the IDE down.
    EXPECT_EQ(Compile()["success"], true) << "the IDE still works";
}

TEST_F(PackageTools, AUnitThatFailsToFinalizeIsReportedAndItsPackageGoesAllTheSame)
{
    const auto library = BuildFaultyPackage("", "", "PInteger(nil)^ := 1");
    // The agent reads the workbench's refusals in English, in a German IDE too.
    const auto failure =
        "The package " + library + " failed in a unit's finalization: EAccessViolation: Access violation";
    ASSERT_EQ(Manage("install", library)["success"], true);
    // The answer is an error although the unloading took place: the failure in the finalization is
    // reported, and the library is gone all the same. The package remains installed, so it can be
    // loaded again below.
    EXPECT_EQ(Refused("unload", "Faulty"), "Error: " + failure);
    EXPECT_FALSE(IsModuleMapped(library));
    EXPECT_EQ(Manage("load", "Faulty")["success"], true);
    {
        // Held by another handle the library stays in memory, and the failure still has to be told.
        const TModule holder(library);
        EXPECT_EQ(Refused("unload", "Faulty"),
                  "Error: The package " + library +
                      " failed in a unit's finalization and is still in memory: EAccessViolation: Access violation");
    }
    EXPECT_FALSE(IsModuleMapped(library));
    EXPECT_EQ(Manage("load", "Faulty")["success"], true);
    // Uninstalling treats the same failure differently from unloading: the call succeeds, as the
    // package is off the list, and the failure comes along as a warning.
    const auto uninstalled = Manage("uninstall", "Faulty");
    EXPECT_EQ(uninstalled["success"], true);
    EXPECT_EQ(uninstalled["warning"], failure);
    EXPECT_FALSE(IsModuleMapped(library));
    EXPECT_EQ(Listed("TFaultyThing")["packagesWithComponents"], 0);
}

// Answers with a file and a name and otherwise with neutral values. It claims to be loaded, and
// SetLoaded has no effect, so a lookup depends on the two texts alone.
struct TFakeInfo : TInterfacedObject<IOTAPackageInfo>
{
    TFakeInfo(std::string AFile, std::string AName) : File(std::move(AFile)), Name(std::move(AName)) {}
    std::string File, Name;
    std::string GetFileName() const override { return File; }
    std::string GetName() const override { return Name; }
    std::string GetDescription() const override { return {}; }
    bool GetLoaded() const override { return true; }
    void SetLoaded(bool) override {}
};

// The index of a package is its position in Infos, which a test fills and changes directly.
// Indexes are used unchecked, so a caller has to stay below GetPackageCount. Installing and
// uninstalling report failure and leave the list alone.
struct TFakeServices : TInterfacedObject<IOTAPackageServices210, IOTAPackageServices>
{
    std::vector<TRef<TFakeInfo>> Infos;
    int GetPackageCount() const override { return static_cast<int>(Infos.size()); }
    std::string GetPackageName(int AIndex) const override { return Infos[AIndex]->Name; }
    int GetComponentCount(int) const override { return 0; }
    std::string GetComponentName(int, int) const override { return {}; }
    TRef<IOTAPackageInfo> GetPackageInfo(int AIndex) const override { return Infos[AIndex]; }
    bool InstallPackage(const std::string&) override { return false; }
    bool UninstallPackage(const std::string&) override { return false; }
};

TEST(FindInstalledPackage, MatchesPathFileOrNameAndStripsOnlyPackageExtensions)
{
    TFakeServices services;
    services.Infos = {MakeRef<TFakeInfo>("/p/Foo.so", "Foo"), MakeRef<TFakeInfo>("/q/Foo.Core.so", "Foo.Core"),
                      MakeRef<TFakeInfo>("/r/Bar.bpl", "Bar")};
    // A text may be a full path, a file name or a package name, in any case. "elsewhere/foo.so"
    // finds Foo by its file name although the folder differs, and "/x/Bar.so" finds Bar.bpl
    // because both extensions are stripped. In "Foo.Core" the part after the dot is no package
    // extension and has to stay, otherwise the text would find Foo.
    for (auto [text, file] : {std::pair{"/P/FOO.SO", "/p/Foo.so"},
                              {"elsewhere/foo.so", "/p/Foo.so"},
                              {"foo", "/p/Foo.so"},
                              {"Foo.Core", "/q/Foo.Core.so"},
                              {"foo.core.so", "/q/Foo.Core.so"},
                              {"/x/Bar.so", "/r/Bar.bpl"},
                              {"bar.bpl", "/r/Bar.bpl"}}) {
        const auto found = Mcp::FindInstalledPackage(services, text);
        EXPECT_EQ(found ? found->GetFileName() : "", file) << text;
    }
    // With Foo gone, a lookup that cut names at the dot or compared beginnings would now hit
    // Foo.Core. Neither "Foo" nor "Foo.Cor" may find it.
    services.Infos.erase(services.Infos.begin());
    EXPECT_FALSE(Mcp::FindInstalledPackage(services, "Foo.Cor"));
    EXPECT_FALSE(Mcp::FindInstalledPackage(services, "Foo")) << "Foo.Core is no Foo";
}

} // namespace
} // namespace Kelm::Testing
