/*
 * Exercises the source editor from file bytes through buffer, writer, view and module back to file
 * bytes, inside a test IDE that works on a scratch folder. A test typically writes and opens
 * Unit1.pas, edits it through a writer or the view, and checks the buffer or the saved file.
 * Writer positions are byte offsets into the UTF-8 text the writer started from. Its edits reach
 * the buffer when it is released, so tests drop it before checking the result or saving.
 */
#include "platform/os/WriteSeam.h"
#include "platform/runtime/MainThread.h"
#include "tests/support/TestSupport.h"
#include "workbench/modules/EditView.h"
#include "workbench/modules/Editing.h"
#include "workbench/testing/TestModel.h"

#include <gmock/gmock.h>

namespace Kelm::Workbench {
namespace {

using namespace Testing;
using testing::ElementsAre;

class Editor : public testing::Test
{
protected:
    // Rewrites the same file at each call, so a test that opens several contents in turn closes
    // the module in between.
    TSourceEditor& Open(std::string_view ABytes) { return Ide.Open(Folder.Write("Unit1.pas", ABytes)); }

    // Declared before Ide and so destroyed after it: the folder outlives the modules opened from
    // it.
    TScratchFolder Folder;
    TTestModel Ide;
};

class TRecordingNotifier : public TNotifierObject<IOTAModuleNotifier>
{
public:
    void BeforeSave() override
    {
        // Recorded before the handler runs, so the call is listed even if the handler throws.
        Calls.emplace_back("before");
        Fire(OnBeforeSave);
    }
    void AfterSave() override { Calls.emplace_back("after"); }
    void Destroyed() override { Calls.emplace_back("destroyed"); }
    void ModuleRenamed(const std::string&) override { Calls.emplace_back("renamed"); }

    std::vector<std::string> Calls;
    TNotifyEvent OnBeforeSave;
};

TEST_F(Editor, WriterAppliesItsWholePassOnReleaseAsOneUndoStep)
{
    // The BOM takes offsets 0 to 2, "one" 3 to 5, its line break 6 and 7, and "three" starts at
    // 12. The lone \xFF is not valid UTF-8 and must survive the edit unchanged.
    const std::string original = "\xEF\xBB\xBFone\r\nt\xFFo\nthree";
    auto& editor = Open(original);
    auto writer = editor.CreateUndoableWriter();
    writer->CopyTo(3);
    writer->DeleteTo(6);
    writer->Insert("first");
    writer->CopyTo(12);
    writer->Insert("3");
    // An end far past the text is accepted and means the rest of it, here "three".
    writer->DeleteTo(2147483647);
    EXPECT_FALSE(editor.GetModified());
    writer = nullptr;

    EXPECT_EQ(editor.CreateReader()->GetText(3, 1000), "first\r\nt\xFFo\n3");
    EXPECT_EQ(editor.CreateReader()->GetText(1000, 10), "");
    editor.Buffer().Undo();
    EXPECT_EQ(editor.GetContent(), original);
    EXPECT_FALSE(editor.GetModified());
}

TEST_F(Editor, WriterWritesNothingOnceItsPositionsAreUnsound)
{
    auto& editor = Open("abcdef");
    auto writer = editor.CreateUndoableWriter();
    writer->DeleteTo(3);
    // The writer already stands at 3 and cannot go back to 1. Its earlier deletion must be dropped
    // as well, not applied on release.
    EXPECT_THROW(writer->CopyTo(1), EInvalidOpException);
    writer = editor.CreateUndoableWriter();
    writer->DeleteTo(3);
    // Typing changes the buffer under the open writer, so its offsets no longer fit. It refuses
    // the next call, and "abc" survives its pending deletion.
    TypeText(*editor.View(), "x");
    EXPECT_THROW(writer->Insert("y"), EInvalidOpException);
    writer = nullptr;
    EXPECT_EQ(editor.GetContent(), "xabcdef");
}

TEST_F(Editor, ColumnsCountUtf16UnitsAndStayInsideTheText)
{
    auto& editor = Open("\xEF\xBB\xBFä\xF0\x9F\x98\x80\xFF\tz\r\nlast\r\n");
    const auto view = IdeService<IOTAEditorServices>()->GetTopView();
    const std::pair<TOTACharPos, std::size_t> cases[] = {{{0, 1}, 3},   {{1, 1}, 5},  {{3, 1}, 9},  {{5, 1}, 11},
                                                         {{99, 1}, 12}, {{0, 2}, 14}, {{0, 99}, 20}};
    for (const auto& [position, offset] : cases)
        EXPECT_EQ(view->CharPosToPos(position), offset) << position.CharIndex << ", line " << position.Line;

    EXPECT_FALSE(view->GetBlock());
    // The ends are passed in reverse and come back sorted. Columns count from 1 and a tab takes
    // one, so column 6 is the z.
    view->SetBlock({3, 2}, {6, 1});
    EXPECT_EQ(view->GetBlock()->Text, "z\r\nla");
    EXPECT_EQ(view->GetBlock()->Start, (TOTAEditPos{6, 1}));
    EXPECT_EQ(editor.GetLinesInBuffer(), 2);
}

TEST_F(Editor, KeysTreatCharactersAndLineBreaksAsUnits)
{
    const std::tuple<std::string, TOTAEditPos, std::function<void(TEditView&)>, std::string> cases[] = {
        {"a\r\nb", {1, 2}, [](auto& AView) { DeleteTowards(AView, moLeft); }, "ab"},
        {"a\r\nb", {2, 1}, [](auto& AView) { DeleteTowards(AView, moRight); }, "ab"},
        {"aä", {3, 1}, [](auto& AView) { DeleteTowards(AView, moLeft); }, "a"},
        {"\xEF\xBB\xBFx", {1, 1}, [](auto& AView) { DeleteTowards(AView, moLeft); }, "\xEF\xBB\xBFx"},
        {"foo.bar  ", {10, 1}, [](auto& AView) { DeleteTowards(AView, moWordLeft); }, "foo."},
        {"a\r\n  b\nc", {4, 2}, BreakLine, "a\r\n  b\n  \nc"},
        {"a\nb", {2, 2}, [](auto& AView) { PasteText(AView, "1\r\n2"); }, "a\nb1\n2"},
        {"a\n\nb\n",
         {1, 1},
         [](auto& AView) {
             SelectAll(AView);
             // The empty line stays empty instead of gaining trailing spaces.
             IndentLines(AView, false);
         },
         "  a\n\n  b\n"},
        {"\ta\n b\nc",
         {1, 1},
         [](auto& AView) {
             SelectAll(AView);
             // Removes what indent there is, up to a level: a tab, a single space, or nothing from
             // "c".
             IndentLines(AView, true);
         },
         "a\nb\nc"},
    };
    auto& editor = Open("");
    for (const auto& [before, cursor, edit, after] : cases) {
        editor.SetContent(before);
        editor.View()->SetCursorPos(cursor);
        edit(*editor.View());
        EXPECT_EQ(editor.GetContent(), after) << before;
    }
}

TEST_F(Editor, FindSelectsTheNextMatchInAnyCaseAndWrapsAround)
{
    auto& view = *Open("Köln\r\nKÖLN\r\n").View();
    view.SetCursorPos({1, 2});
    ASSERT_TRUE(FindNext(view, "köln"));
    EXPECT_EQ(view.GetBlock()->Text, "KÖLN");
    ASSERT_TRUE(FindNext(view, "köln"));
    EXPECT_EQ(view.GetBlock()->Start, (TOTAEditPos{1, 1}));
    EXPECT_FALSE(FindNext(view, "Kölsch"));
}

TEST_F(Editor, MarksAndCursorStayWithTheirLinesThroughAWholeFileRewrite)
{
    auto& editor = Open("one\ntwo\nthree\n");
    const auto mark = editor.Marks().Add(lfBreakpoint, 3);
    editor.View()->SetCursorPos({3, 3});
    {
        const auto writer = editor.CreateUndoableWriter();
        writer->DeleteTo(1000);
        writer->Insert("one\nnew\ntwo\nthree\n");
    }
    EXPECT_EQ(editor.Marks().LineOf(mark), 4);
    EXPECT_EQ(editor.View()->GetCursorPos(), (TOTAEditPos{3, 4}));

    const auto state = IdeService<INTACodeEditorServices>()->GetEditorState(*editor.View());
    EXPECT_TRUE(state->GetLineState(4)->Flags[lfBreakpoint]);
    EXPECT_TRUE(state->GetLineState(3)->Flags.none());
    EXPECT_FALSE(state->GetLineState(5));
}

TEST_F(Editor, SaveWritesWhatNotifiersAddAndKeepsChangesWhenItFails)
{
    auto& editor = Open("a");
    const auto module = editor.GetModule();
    const auto notifier = MakeRef<TRecordingNotifier>();
    module->AddNotifier(notifier);
    TypeText(*editor.View(), "b");
    {
        // The fault lasts until the end of this block, so the later save can write.
        const TWriteFault fault(1);
        EXPECT_ANY_THROW(module->Save(false, true));
    }
    EXPECT_TRUE(editor.GetModified());
    EXPECT_EQ(Folder.Read("Unit1.pas"), "a");

    // The temporary writer is released at the end of the statement, so "c" is in the buffer before
    // the save takes the text.
    notifier->OnBeforeSave = [&] { editor.CreateUndoableWriter()->Insert("c"); };
    EXPECT_TRUE(module->Save(false, true));
    EXPECT_EQ(Folder.Read("Unit1.pas"), "cba");
    EXPECT_FALSE(editor.GetModified());
    module->CloseModule(false);
    // The failed save leaves a "before" without an "after".
    EXPECT_THAT(notifier->Calls, ElementsAre("before", "before", "after", "destroyed"));
}

TEST_F(Editor, TheBufferHoldsUtf8AndSavesGoBackIntoTheFilesEncoding)
{
    // Split because \xDF would otherwise take the e as another hex digit.
    const std::string ansi = "// Gr\xF6\xDF"
                             "e\r\n";
    // The length is explicit because the string would otherwise end at its first zero byte.
    const std::string utf16("\xFF\xFE/\0/\0 \0\xE4\0\r\0\n\0", 14);
    // The buffer keeps a UTF-8 file's BOM but shows none for UTF-16. ü fits the single-byte file
    // as \xFC; ✓ does not, so that whole file turns into UTF-8 with a BOM.
    const std::tuple<std::string, std::string, std::string, std::string> cases[] = {
        {ansi, "// Größe\r\n", "ü",
         "// Gr\xF6\xDF"
         "e\r\n\xFC"},
        {ansi, "// Größe\r\n", "✓", "\xEF\xBB\xBF// Größe\r\n✓"},
        {utf16, "// ä\r\n", "ü", utf16 + std::string("\xFC\0", 2)},
        {"\xEF\xBB\xBF\xFF\r\n", "\xEF\xBB\xBF\xFF\r\n", "ü", "\xEF\xBB\xBF\xFF\r\nü"},
    };
    for (const auto& [stored, text, typed, saved] : cases) {
        auto& editor = Open(stored);
        EXPECT_EQ(editor.GetContent(), text);
        const auto module = editor.GetModule();
        EXPECT_TRUE(module->Save(false, true));
        EXPECT_EQ(Folder.Read("Unit1.pas"), stored) << "an unchanged text must be saved as it was read";

        auto writer = editor.CreateUndoableWriter();
        // Counts buffer bytes, not file bytes: "// ä\r\n" is 7 here and 14 in the UTF-16 file.
        writer->CopyTo(text.size());
        writer->Insert(typed);
        writer = nullptr;
        EXPECT_TRUE(module->Save(false, false));
        EXPECT_EQ(Folder.Read("Unit1.pas"), saved);
        EXPECT_TRUE(module->Save(false, true)) << "our own save is no change of another program";
        EXPECT_EQ(Folder.Read("Unit1.pas"), saved);
        module->CloseModule(true);
    }
}

TEST_F(Editor, AMarkThatTheTextGainsIsWrittenOnlyOnce)
{
    const std::string utf16("\xFF\xFE"
                            "a\0\r\0\n\0",
                            8);
    for (const auto& [stored, saved] :
         {std::pair{std::string("\xFC\r\n"), std::string("\xEF\xBB\xBF\xC3\xBC\r\n")}, std::pair{utf16, utf16}}) {
        SCOPED_TRACE(saved);
        auto& editor = Open(stored);
        auto writer = editor.CreateUndoableWriter();
        // The single-byte file becomes UTF-8 with this one mark, while the UTF-16 file already has
        // its own and is saved unchanged.
        writer->Insert(Utf8Bom);
        writer = nullptr;
        const auto module = editor.GetModule();
        EXPECT_TRUE(module->Save(false, false));
        EXPECT_EQ(Folder.Read("Unit1.pas"), saved);
        module->CloseModule(true);
    }
}

TEST_F(Editor, ChangesOnDiskAreNeitherOverwrittenNorTakenOverUnasked)
{
    auto& editor = Open("a");
    const auto module = editor.GetModule();
    TypeText(*editor.View(), "b");
    module->Save(false, false);
    module->Refresh(false);
    EXPECT_TRUE(editor.Buffer().CanUndo()) << "our own save must not cost the history";

    TypeText(*editor.View(), "c");
    Folder.Write("Unit1.pas", "theirs");
    // With unsaved edits in the buffer, this refresh must leave "bca" alone.
    module->Refresh(false);
    Ide.OverwriteAnswers = {false};
    EXPECT_FALSE(module->Save(false, false));
    EXPECT_THROW(module->Save(false, true), EInvalidOpException) << "a save that may not ask must not overwrite";
    EXPECT_EQ(editor.GetContent(), "bca");
    EXPECT_EQ(Folder.Read("Unit1.pas"), "theirs");
    EXPECT_TRUE(editor.GetModified());

    // An explicit reload does discard the edits.
    EXPECT_TRUE(IdeService<IOTAActionServices>()->ReloadFile(editor.GetFileName()));
    EXPECT_EQ(editor.GetContent(), "theirs");
    EXPECT_FALSE(editor.GetModified());
}

TEST_F(Editor, SaveAsMovesTheModuleButNotOntoAnOpenFile)
{
    const auto other = Folder.Write("Other.pas", "other");
    Ide.Open(other);
    const auto module = Open("text").GetModule();
    // Used in order by the two saves below: the first name belongs to an open module and is
    // refused, the second succeeds.
    Ide.FileNames = {other, Folder.Path("New.pas")};
    EXPECT_THROW(module->Save(true, false), EInvalidOpException);
    EXPECT_TRUE(module->Save(true, false));
    EXPECT_EQ(Folder.Read("Other.pas"), "other");
    EXPECT_EQ(Folder.Read("New.pas"), "text");
    EXPECT_EQ(IdeService<IOTAModuleServices>()->FindModule(Folder.Path("new.PAS")), module);
    EXPECT_FALSE(Ide.Modules.Find(Folder.Path("Unit1.pas")));
}

TEST_F(Editor, ReferencesHeldPastCloseAreHarmless)
{
    // This reference keeps the editor alive after its module closes.
    TRef<TSourceEditor> editor = &Open("text");
    const auto module = editor->GetModule();
    const auto view = editor->GetEditView(0);
    editor->SetContent("discarded");
    EXPECT_TRUE(module->CloseModule(true));

    module->Show();
    EXPECT_FALSE(module->Save(false, true));
    EXPECT_FALSE(editor->GetModule());
    view->SetCursorPos({3, 1});
    EXPECT_FALSE(view->GetBuffer());
    EXPECT_FALSE(IdeService<IOTAEditorServices>()->GetTopView());
    EXPECT_EQ(Folder.Read("Unit1.pas"), "text");
}

TEST_F(Editor, AThrowingNotifierIsReportedAndStopsNothing)
{
    const auto module = Open("a").GetModule();
    const auto failing = MakeRef<TRecordingNotifier>();
    const auto next = MakeRef<TRecordingNotifier>();
    failing->OnBeforeSave = [] { throw EConvertError("broken"); };
    module->AddNotifier(failing);
    module->AddNotifier(next);
    EXPECT_TRUE(module->Save(false, true));
    EXPECT_THAT(next->Calls, ElementsAre("before", "after"));

    int reports = 0;
    MainThread::SetExceptionHandler([&](const std::exception_ptr&) { ++reports; });
    // The exception was held back during the save and reaches the handler here, which is why
    // setting it afterwards is early enough.
    MainThread::Pump();
    // The handler refers to the local counter, so it must be removed before the test returns.
    MainThread::SetExceptionHandler({});
    EXPECT_EQ(reports, 1);
}

} // namespace
} // namespace Kelm::Workbench
