/*
 * Follows a link from input to storage and back to the file it points at. TDravLinkCodec
 * normalizes and validates links, merges the list of a dialog with the stored one, and resolves a
 * link against the project folder it was built with. LinkList moves the list between the JSON of a
 * to-do and TDravLink values and numbers new links from the counter link_seq stored beside it. The
 * codec's checks and text helpers are static and need no project; only the resolving test uses
 * real files.
 */
#include "tests/support/TestSupport.h"
#include "todo/model/Kelm.Drav.Links.h"

#include <gmock/gmock.h>

namespace Kelm::Drav {
namespace {

using namespace testing;

TEST(Links, NormalizeStoresPathsInsideTheProjectAsRelative)
{
    const TDravLinkCodec codec("/srv/app");
    // A path that climbs out with ".." becomes absolute, while one inside loses the root. The root
    // must match whole folder names, so /srv/application is not inside /srv/app, and it must match
    // in case. Drive and server paths are kept as given.
    const std::pair<const char*, const char*> paths[] = {{" src\\Unit1.pas", "src\\Unit1.pas"},
                                                         {"/srv/app/src/../a.pas", "a.pas"},
                                                         {"../lib/b.pas", "/srv/lib/b.pas"},
                                                         {"/srv/application/c.pas", "/srv/application/c.pas"},
                                                         {"/srv/APP/d.pas", "/srv/APP/d.pas"},
                                                         {"C:\\src\\e.pas", "C:\\src\\e.pas"},
                                                         {"\\\\server\\share\\f.pas", "\\\\server\\share\\f.pas"}};
    // The type counts as file despite its capital and trailing blank; otherwise the targets would
    // not be treated as paths.
    for (const auto& [given, stored] : paths)
        EXPECT_EQ(codec.Normalize({.LinkType = "File ", .Target = given}).Target, stored);
    // The target of a url is no path, so it keeps the project folder at its start.
    EXPECT_EQ(codec.Normalize({.LinkType = "url", .Target = "/srv/app/x"}).Target, "/srv/app/x");
    EXPECT_EQ(codec.Normalize({.LinkType = "symbol", .Kind = "Class"}).Kind, "class");
    // A custom kind is free text and keeps its case, unlike the fixed kinds of a symbol.
    EXPECT_EQ(codec.Normalize({.LinkType = "Custom", .Kind = "Jira"}).Kind, "Jira");
}

TEST(Links, ValidateNamesTheFirstBrokenRule)
{
    // The first two cases break several rules at once and so fix the order of the checks: id, then
    // type, then target. Numbers of ids start at 1, hence L0 is invalid.
    const std::pair<TDravLink, const char*> cases[] = {
        {{"L0", "nope", ""}, "Invalid link id: L0. Link ids have the form L<number>"},
        {{"", "nope", ""},
         "Invalid link type: nope. Valid values: file, symbol, form, component, project, db, debug, log, vcs, url, custom"},
        {{"", "file", ""}, "Link target must not be empty"},
        {{"", "file", "a", "x"}, "Link type file has no kind (got: x)"},
        {{"", "form", "a", "x"}, "Invalid kind for link type form: x. Valid values: form, frame, datamodule"},
        {{"", "file", "a", "", "", -1}, "Link line must be 1 or higher (0 = none), got: -1"},
        {{.LinkType = "url", .Target = "a", .Note = "x\ny"}, "Link field \"note\" must not contain line breaks"},
        {{"", "log", "a|b"}, "Link field \"target\" is not a valid path: a|b"},
        {{"", "symbol", "a<T>", "", "<b>"}, "Link field \"file\" is not a valid path: <b>"}};
    for (const auto& [link, problem] : cases)
        EXPECT_EQ(TDravLinkCodec::Validate(link), problem);

    // A lower-case id is valid, and a custom link may have any kind and a target that could not be
    // a path, such as a|b.
    const TDravLink valid{"l5", "custom", "a|b", "Any"};
    EXPECT_EQ(TDravLinkCodec::ValidateList({valid}), std::nullopt);
    // Problems in a list name the position, counted from 1. Ids are compared without case, so l5
    // and L5 below are duplicates.
    EXPECT_EQ(TDravLinkCodec::ValidateList({valid, {"", "url", ""}}), "Link 2: Link target must not be empty");
    EXPECT_EQ(TDravLinkCodec::ValidateList({valid, {"L5", "url", "b"}}), "Duplicate link id: L5");
}

TEST(Links, RewritingKeepsUnknownMembersAndNeverReusesANumber)
{
    // The counter stands at 7 though the highest id in the list is L3. The bad line and the state
    // of the first link are not written back, while pin and by, which the code does not know, are.
    auto todo = TJson::Parse(R"({"link_seq": 7, "links": [{"pin": 1, "id": "L3", "type": "url", "target": "a",
        "line": -4, "state": "ok"}, {"type": "db", "target": "t", "by": "hand"}], "title": "x"})");
    auto links = LinkList.Read(todo);
    links[0].Target = "b";
    // The link without an id gets L8, the number after the counter, not L4. This has to come
    // before Write, which stores the ids.
    LinkList.AssignMissingIds(todo, links);
    LinkList.Write(todo, links);
    EXPECT_EQ(todo, TJson::Parse(R"({"title": "x", "links": [{"id": "L3", "type": "url", "target": "b", "pin": 1},
        {"id": "L8", "type": "db", "target": "t", "by": "hand"}], "link_seq": 8})"));

    // An empty list removes the member but leaves the counter, so the ids of deleted links are not
    // given out again.
    LinkList.Write(todo, {});
    EXPECT_EQ(todo.ToString(), R"({"title":"x","link_seq":8})");
}

TEST(Links, MergeKeepsWhatOthersChangedWhereTheDialogChangedNothing)
{
    const auto url = [](const char* AId, const char* ATarget) { return TDravLink{AId, "url", ATarget}; };
    // These are the links the dialog started from. Meanwhile others changed L1, removed L3 and
    // added L5 and a link without an id, as the next list shows.
    const TDravLinks loaded{url("L1", "a"), url("L2", "b"), url("L3", "c"), url("L4", "d")};
    const TDravLinks stored{url("L1", "theirs"), url("L2", "b"), url("L4", "d"), url("L5", "added"),
                            url("", "by hand")};
    auto todo = TJson::Object();
    LinkList.Write(todo, stored);
    const TDravLinkCodec codec("");

    // The dialog adds one link, edits L2, leaves L1 and L3 alone and drops L4. So the new link
    // becomes L6, L2 takes the edit, L1 keeps the others' target, and L3 stays removed. Stored
    // links the dialog never saw go to the end, the one without an id unchanged.
    const auto merged = codec.MergeEdited(todo, loaded, {url("", "new"), url("l2", "ours"), loaded[0], loaded[2]});
    EXPECT_THAT(merged.Entries, ElementsAre(url("L6", "new"), url("L2", "ours"), url("L1", "theirs"),
                                            url("L5", "added"), url("", "by hand")));
    EXPECT_FALSE(merged.Unchanged);
    // Unchanged compares the edited list with the loaded one, not with the stored one, which does
    // differ here.
    EXPECT_TRUE(codec.MergeEdited(todo, loaded, loaded).Unchanged);
    // L3 was edited here but is gone from the store, so the edit is refused rather than lost
    // silently.
    EXPECT_EQ(codec.MergeEdited(todo, loaded, {loaded[0], url("L3", "x")}).Problem, "Link 2: link not found: L3");
    EXPECT_EQ(codec.MergeEdited(todo, loaded, {loaded[1], loaded[1]}).Problem, "Duplicate link id: L2");
}

TEST(Links, ResolveChecksFilesSymbolsFormsAndComponents)
{
    const Testing::TScratchFolder project;
    // Barrel is there to catch a search for Bar that matches only part of a word. The form file
    // below starts with a byte order mark and a blank and has an inherited component, all of which
    // the reader must cope with.
    project.Write("Src/Main.pas", "unit Main;\r\ntype TMain = class // Barrel\r\nprocedure TMain.Show;");
    project.Write("Src/Main.dfm", "\xEF\xBB\xBF object Main: TMain\r\n  inherited btnOk: TButton\r\n  end\r\nend");
    project.Write("Bin.pas", "TBin");
    // TPF0 is the signature that opens a binary form file.
    project.Write("Bin.fmx", "TPF0");
    project.Write("Plain.pas", "TPlain");

    // Symbols are looked up in the unit even when the link names its form, and forms in the form
    // file next to the unit. Paths and names match in any case. A missing thing gives dlsMissing;
    // what cannot be checked, such as a binary form or a url, gives dlsUnchecked. A folder is no
    // file, and TButton is the class of a component, not its name.
    const std::tuple<TDravLink, TDravLinkState, const char*> cases[] = {
        {{"", "file", "src\\main.PAS", "", "", 3}, dlsOk, ""},
        {{"", "log", "Src/Main.pas", "", "", 4}, dlsMissing, "line 4 beyond end of ~/Src/Main.pas (3 lines)"},
        {{"", "project", "Src"}, dlsMissing, "file not found: ~/Src"},
        {{"", "symbol", "TOther.show", "", "Src/Main.dfm"}, dlsOk, ""},
        {{"", "symbol", "TMain.Bar", "", "Src/Main.pas"}, dlsMissing, "identifier Bar not found in ~/Src/Main.pas"},
        {{"", "symbol", "X"}, dlsUnchecked, "no file given"},
        {{"", "form", "TMain", "", "Src/Main.pas"}, dlsOk, ""},
        {{"", "form", "TGone", "", "Bin.fmx"}, dlsMissing, "class TGone not found in ~/Bin.pas"},
        {{"", "form", "TPlain", "", "Plain.pas"}, dlsMissing, "form file (.dfm/.fmx) not found next to ~/Plain.pas"},
        {{"", "component", "BTNOK", "", "Src/Main.pas"}, dlsOk, ""},
        {{"", "component", "Main.btnOk", "", "Src/Main.pas"}, dlsOk, ""},
        {{"", "component", "Main.btnGone", "", "Src/Main.pas"},
         dlsMissing,
         "component Main.btnGone not found in ~/Src/Main.dfm"},
        {{"", "component", "TButton", "", "Src/Main.pas"}, dlsMissing, "component TButton not found in ~/Src/Main.dfm"},
        {{"", "component", "x", "", "Bin.pas"}, dlsUnchecked, "form file is not in text format: ~/Bin.fmx"},
        {{"", "url", "x"}, dlsUnchecked, ""},
        {{"", "Wiki", "x"}, dlsUnchecked, "unknown link type: Wiki"}};
    for (const auto& [link, state, reason] : cases) {
        const auto resolution = TDravLinkCodec(project.Path()).Resolve(link);
        EXPECT_EQ(resolution.State, state) << link.Target;
        // The scratch folder has a different path in each run, so it is replaced by ~ before
        // comparing.
        EXPECT_EQ(ReplaceAll(resolution.Reason, project.Path(), "~"), reason);
    }
}

TEST(Links, SymbolLinePrefersTheQualifiedName)
{
    const auto text = "Barrel\nprocedure Bar;\nprocedure TFoo.Bar;";
    EXPECT_EQ(TDravLinkCodec::SymbolLine(text, " tfoo.bar "), 3);
    EXPECT_EQ(TDravLinkCodec::SymbolLine(text, "TOther.Bar"), 2);
    EXPECT_EQ(TDravLinkCodec::SymbolLine(text, "TFoo."), 0);
}

TEST(Links, DisplayTextShowsLabelFileAndLine)
{
    EXPECT_EQ(TDravLinkCodec::DisplayText({"", "symbol", "Run", "", "a.pas", 7, "", "Entry"}), "Entry - Run (a.pas:7)");
    // For a file link the target is the file itself, so the line follows it directly without
    // brackets.
    EXPECT_EQ(TDravLinkCodec::DisplayText({"", "file", "a.pas", "", "", 7}), "a.pas:7");
}

} // namespace
} // namespace Kelm::Drav
