/*
 * Tests how menu entries are found, classified and described as JSON, on menus built in memory
 * without a workbench. The fixture sets up one root with three top-level entries, and its two
 * counters tell whether opening a submenu or running a command took place, which separates looking
 * an entry up from executing it. Lookups are reduced to one string, a name or an error text, so
 * that success and failure compare alike. Many expectations address entries by index and therefore
 * depend on the order in which the constructor adds them.
 */
#include "mcp/tools/ide/Kelm.MCP.Ide.Menu.h"
#include "platform/ide/LocalMenu.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/runtime/Json.h"
#include "platform/ui/Menus.h"
#include "platform/ui/testing/UiTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Kelm::Testing {

namespace {

using namespace Mcp;
using namespace testing;

// Both a menu item and a carrier of a verb, so the classification can ask the entry itself what it
// does. An empty verb counts as none.
class TVerbItem : public TMenuItem, public TInterfacedObject<IOTALocalMenu>
{
public:
    TVerbItem(TComponent* AOwner, std::string AVerb) : TMenuItem(AOwner), Verb(std::move(AVerb)) {}
    std::string GetVerb() const override { return Verb; }
    std::string Verb;
};

/// View > Events... filled when View opens, Project > Compile as a command, and a menu of verb-carrying entries.
struct MenuModel : TUiTest
{
    MenuModel()
    {
        // A submenu that fills itself when it opens shows a placeholder until then.
        auto& view = Root.Add("ViewMenu", "&View", [this] {
            // The old entries are cleared before the new one is added, so a second opening would
            // not double it. The handler reaches View as item 0, so View has to stay the first
            // entry of the root.
            ++ViewOpened;
            Root.Item(0).Clear();
            Root.Item(0).Add("ViewEventsItem", "&Events...");
        });
        view.Add("ViewPlaceholderItem", "(empty)");
        Compile.SetName("ProjectCompileCommand");
        Compile.SetCaption("&Compile");
        auto& project = Root.Add("ProjectMenu", "&Project");
        project.Add(Compile, "ProjectCompileItem");
        // Compile gets a handler from this test program and Exit gets none. The module that each
        // entry reports further down depends on this difference.
        Compile.OnExecute = [this] { ++Compiled; };
        Exit.SetName("FileExitCommand");
        Exit.SetCaption("E&xit");
        project.Add(Exit, "FileExitItem");
        project.AddSeparator("ProjectLine");
        auto& local = Root.Add("LocalMenu", "Local");
        // The first five verbs have a rule each, in the order of the class list in the
        // classification test. "Frobnicate" at 5 has no rule, and 6 has an empty verb. Count() is
        // read before the item is added, so the names run from LocalItem0 to LocalItem6.
        for (const auto* verb : {"Make", "Install", "CommitParent", "Rename", "Open", "Frobnicate", ""}) {
            auto* item = new TVerbItem(&Owner, verb);
            item->SetName(fmt::format("LocalItem{}", local.Count()));
            item->SetCaption(std::string("Do ") + verb);
            local.Add(*item);
        }
        // A plain entry below "Make", without a verb of its own, for the case where the parent's
        // verb applies.
        local.Item(0).Add("MakeDetailItem", "Detail");
        local.Add("ForeignItem", "From elsewhere");
    }

    // Declared before the items and actions that are given its address, so it is constructed
    // before them and destroyed after them.
    TComponent Owner;
    TMenuItem Root{&Owner};
    TAction Compile{&Owner};
    TAction Exit{&Owner};
    int ViewOpened = 0;
    int Compiled = 0;

    // Returns the name of the entry found, or the message behind "error: ". The entry is touched
    // only after a successful lookup, so the null pointer is never followed.
    std::string Found(TMenuSelectorKind AKind, const std::string& AValue)
    {
        TMenuItem* entry = nullptr;
        std::string error;
        return FindMenuEntry(Root, {AKind, AValue}, entry, error) ? entry->Name() : "error: " + error;
    }
};

TEST_F(MenuModel, APathOpensSubmenusAsAPersonDoesButRunsNoCommandOnItsWay)
{
    // Blanks around a segment, case, accelerator and ellipsis do not matter: " EVENTS " and
    // "&Events..." both come down to "events". The entry does not exist until the handler of View
    // has run, hence the count of one.
    EXPECT_EQ(Found(mskPath, " view | EVENTS "), "ViewEventsItem");
    EXPECT_EQ(ViewOpened, 1);
    EXPECT_EQ(Found(mskPath, "Project|Compile"), "ProjectCompileItem") << "its action's caption";
    // Compile has nothing below it. The lookup must report that with an empty list, and not run
    // the command to see whether entries appear.
    EXPECT_EQ(Found(mskPath, "Project|Compile|Deeper"),
              "error: no entry \"Deeper\" below \"Project|Compile\" - available: ");
    EXPECT_EQ(Compiled, 0);
    EXPECT_EQ(Found(mskPath, "Tools"),
              "error: no top-level menu entry \"Tools\" - available: \"View\", \"Project\", \"Local\"");
    EXPECT_EQ(Found(mskPath, "  "), "error: the path is empty");
    // Empty segments name no entry, not the first that has no name.
    auto& unnamed = Root.Add("", "Add-ons");
    unnamed.Add("", "Run something", [this] { ++Compiled; });
    // A bar between blanks makes two empty segments, and the first already fails at the top level.
    // Blanks without a bar are reported as an empty path instead.
    EXPECT_EQ(Found(mskPath, " | "), "error: no top-level menu entry \"\" - available: \"View\", \"Project\", "
                                     "\"Local\", \"Add-ons\"");
    EXPECT_EQ(Found(mskPath, "Add-ons|"), "error: no entry \"\" below \"Add-ons\" - available: \"Run something\"");
    EXPECT_EQ(Found(mskPath, "Local|make"), "LocalItem0") << "by its verb";
}

TEST_F(MenuModel, AMenuOfTheBarThatFillsItselfWhenOpenedIsWalkedInto)
{
    TMainMenu bar(&Owner);
    int ran = 0;
    auto& window = bar.Items().Add("WindowMenu", "&Window");
    // Window starts without a single entry, not even a placeholder. It is opened all the same
    // because it sits directly in the bar of a main menu, whereas About one level below and the
    // empty popup entry count as commands and must not run.
    window.OnClick = [&] {
        window.Clear();
        window.Add("SecondItem", "&Second");
    };
    bar.Items().Add("HelpMenu", "&Help").Add("AboutItem", "&About", [&] { ++ran; });
    auto& popup = *new TPopupMenu(&Owner);
    popup.Items().Add("EmptyCommand", "Empty", [&] { ++ran; });

    TMenuItem* entry = nullptr;
    std::string error;
    ASSERT_TRUE(FindMenuEntry(bar.Items(), {mskPath, "Window|Second"}, entry, error)) << error;
    EXPECT_EQ(entry->Name(), "SecondItem");
    EXPECT_FALSE(FindMenuEntry(bar.Items(), {mskPath, "Help|About|More"}, entry, error));
    EXPECT_FALSE(FindMenuEntry(popup.Items(), {mskPath, "Empty|More"}, entry, error))
        << "an empty entry of a context menu is a command";
    EXPECT_EQ(ran, 0);
}

TEST_F(MenuModel, FindsEntriesByNameAndByAction)
{
    EXPECT_EQ(Found(mskName, " fileexititem "), "FileExitItem");
    EXPECT_EQ(Found(mskAction, "ProjectCompileCommand"), "ProjectCompileItem");
    // A search by name does not open submenus, so an entry that its parent has yet to add cannot
    // be found this way.
    EXPECT_EQ(Found(mskName, "ViewEventsItem"), "error: no menu entry named \"ViewEventsItem\"") << "not opened";
    EXPECT_EQ(Found(mskAction, "Nothing"), "error: no menu entry uses the action \"Nothing\"");
}

TEST_F(MenuModel, ClassifiesByActionAndVerbAndLocksWhatNoRuleCovers)
{
    EXPECT_EQ(ClassifyMenuCommand(Root.Item(1).Item(0)).CommandClass, iccBuildCommands);
    EXPECT_EQ(ClassifyMenuCommand(Root.Item(1).Item(1)).CommandClass, iccSessionCommands);
    EXPECT_EQ(ClassifyMenuCommand(Root.Item(0)).CommandClass, iccOther);

    auto& local = Root.Item(2);
    // "Open" is classed as iccOther by a rule and stays unlocked, while "Frobnicate" is locked
    // because no rule knows it. The class alone does not tell these two cases apart.
    const std::vector<TIdeControlClass> classes{iccBuildCommands, iccSessionCommands, iccVcsCommands,
                                                iccProjectCommands, iccOther};
    for (size_t index = 0; index < classes.size(); ++index) {
        const auto command = ClassifyMenuCommand(local.Item(int(index)));
        EXPECT_EQ(command.CommandClass, classes[index]) << command.Verb;
        EXPECT_TRUE(command.ByVerb && command.Locked.empty()) << command.Verb;
    }
    EXPECT_THAT(ClassifyMenuCommand(local.Item(5)).Locked, StartsWith("no rule classifies the verb \"Frobnicate\""));
    EXPECT_THAT(ClassifyMenuCommand(local.Item(6)).Locked, StartsWith("the entry carries no verb"));
    // ForeignItem is a plain menu item that offers no verb at all, and it is locked for the same
    // reason as the one whose verb is empty.
    EXPECT_THAT(ClassifyMenuCommand(local.Item(7)).Locked, StartsWith("the entry carries no verb"));
    EXPECT_EQ(ClassifyMenuCommand(local.Item(0).Item(0)).Verb, "Make") << "a plain entry below takes its parent's";
}

TEST_F(MenuModel, DescribesEntriesWithTheirStateClassAndFilledSubmenus)
{
    Compile.SetShortCut(ShortCut('F', {ssCtrl}));
    // The count of 3 includes the separator, while the list at depth 1 holds only Compile and
    // Exit. Depth 0 gives the count without the list.
    EXPECT_EQ(MenuEntryJson(Root.Item(1), 0).ToString(),
              R"({"caption":"Project","name":"ProjectMenu","enabled":true,"visible":true,"hasSubmenu":true,)"
              R"("itemCount":3})");
    // Depth 1 has to list the entries, so View is opened and its placeholder replaced first. Its
    // module appears because it has a handler, and Events has neither.
    EXPECT_EQ(MenuEntryJson(Root.Item(0), 1).ToString(),
              R"({"caption":"View","name":"ViewMenu","enabled":true,"visible":true,"module":"McpPluginTests",)"
              R"("hasSubmenu":true,"dynamic":true,)"
              R"("items":[{"caption":"Events...","name":"ViewEventsItem","enabled":true,"visible":true}]})");
    EXPECT_EQ(ViewOpened, 1);
    const auto project = MenuEntryJson(Root.Item(1), 1);
    EXPECT_EQ(project["items"].Count(), 2u) << "no separator";
    EXPECT_EQ(project["items"][0].ToString(),
              R"({"caption":"Compile","name":"ProjectCompileItem","action":"ProjectCompileCommand","enabled":true,)"
              R"("visible":true,"shortcut":"Ctrl+F","module":"McpPluginTests","commandClass":"buildCommands"})");
    EXPECT_EQ(MenuEntryModule(Root.Item(1).Item(1)), ExtractFileName(ModulePathOf(typeid(TAction).name())))
        << "an action without a handler runs the code of its class";
    EXPECT_EQ(Compiled, 0);
    const auto local = MenuEntryJson(Root.Item(2), 1)["items"];
    EXPECT_EQ(local[0]["verb"], "Make");
    EXPECT_THAT(local[5]["locked"].AsString(), HasSubstr("Frobnicate"));
}

TEST(MenuCaption, LosesAcceleratorsAndATrailingEllipsis)
{
    // Stripping keeps case and ellipsis for display. Normalizing drops both, whether the ellipsis
    // is three dots or one character, so that captions can be compared.
    EXPECT_EQ(StripMenuCaption(" &Options... "), "Options...");
    for (const auto* caption : {"&Options...", "Options\u2026", " options "})
        EXPECT_EQ(NormalizeMenuCaption(caption), "options") << caption;
}

} // namespace

} // namespace Kelm::Testing
