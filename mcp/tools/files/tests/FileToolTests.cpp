/*
 * Runs the file tools through a client against an example project and compares both the answers
 * and the bytes left on disk. The fixture's helpers build arguments and look up open modules; one
 * table of rewriting tools drives the tests that hold for each of them. Write hooks make a chosen
 * write step fail, a rival client calls a second tool in the middle of the first one's write, and
 * links and changed letter case try the guards under other names. A fixture in German repeats
 * refusals to compare the two languages.
 */
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "mcp/tests/support/ProjectFixture.h"
#include "platform/ide/Editor.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/os/DataProtection.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Registry.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/ScopeGuard.h"

#include <fmt/format.h>

#include <filesystem>

#include <sys/stat.h>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using namespace std::string_literals;
namespace fs = std::filesystem;
using testing::HasSubstr;

class FileTools : public TProjectToolTest
{
protected:
    explicit FileTools(Workbench::TStartup AStartup = {}) : TProjectToolTest(std::move(AStartup)) {}

    // Adds the filePath to arguments given as JSON text, so one table of arguments serves many
    // files.
    static TJson On(const std::string& APath, TJsonArgument AArguments = {})
    {
        return AArguments.Value.Set("filePath", APath);
    }
    // Null while the IDE holds no module for the path, which the tests use to see whether a file
    // is open.
    static TRef<IOTAModule> ModuleOf(const std::string& APath)
    {
        return IdeService<IOTAModuleServices>()->FindModule(APath);
    }

    /// The tools that rewrite a file, each with arguments that change one that holds an "a".
    static constexpr std::pair<const char*, const char*> Rewrites[] = {
        {"text_replace", R"({"oldText": "a", "newText": "b", "occurrence": 1})"},
        {"file_encoding", R"({"encoding": "utf-16le"})"},
        {"file_write", R"({"content": "b"})"}};
};

TEST_F(FileTools, ReadNumbersTheLinesOfEveryEncoding)
{
    for (auto encoding : {encUtf8, encUtf16LE, encUtf16BE}) {
        Write("Notes.txt", std::string(BomOf(encoding)) + Encode("one\r\nzwö഍\r\rfour\n", encoding));
        // Asks in another letter case and gets the name on disk back; the endLine of 99 is cut to
        // 4.
        EXPECT_EQ(Answer("file_read", On("notes.TXT", R"({"startLine": 2, "endLine": 99})")),
                  TJson::Object({{"file", Path("Notes.txt")},
                                 {"totalLines", 4},
                                 {"startLine", 2},
                                 {"endLine", 4},
                                 {"content", "    2\tzwö഍\r\n    3\t\r\n    4\tfour"}}));
    }
    EXPECT_EQ(Answer("file_read", On("Notes.txt", R"({"startLine": 0, "endLine": 1})"))["content"], "    1\tone");
    EXPECT_EQ(Answer("file_read", On("Notes.txt", R"({"startLine": 20})"))["content"], "");
    EXPECT_EQ(Refusal("file_read", On(Path("none.txt"))), "Error: File not found: " + Path("none.txt"));
    // It claims to be empty.
    EXPECT_THAT(Answer("file_read", On("/proc/self/status", R"({"endLine": 1})"))["content"].AsString(),
                testing::StartsWith("    1\tName:"));
}

TEST_F(FileTools, ALargeFileIsReadInPartsOnly)
{
    // The first line's break lies across a block boundary.
    Write("big.txt", std::string(65535, 'a') + "\r\nmiddle\n" + std::string(WholeFileLimit + 1, 'z'));
    EXPECT_THAT(Refusal("file_read", On("big.txt")), HasSubstr("Pass startLine/endLine"));
    const auto part = Answer("file_read", On("big.txt", R"({"startLine": 2, "endLine": 2})"));
    EXPECT_EQ(part["content"], "    2\tmiddle");
    EXPECT_EQ(part["totalLines"], 3);
    EXPECT_THAT(Refusal("file_read", On("big.txt", R"({"startLine": 3})")),
                HasSubstr("Cannot read file: the requested lines hold more than 16 MiB"));
    EXPECT_THAT(Refusal("text_replace", On("big.txt", R"({"oldText": "middle", "newText": ""})")),
                HasSubstr("larger than the limit"));
    // A search over many files names the large one as skipped instead of failing.
    EXPECT_THAT(Answer("text_search", R"({"pattern": "middle", "filePattern": "*.txt"})")["skipped"][0].AsString(),
                HasSubstr("big.txt: file is "));
}

TEST_F(FileTools, WriteChoosesTheEncodingAndEndsLinesWithCrLf)
{
    Write("old.txt", "\xFF\xFEx\0"s);
    // The cases in order: a new Delphi source gets a mark, a new form gets none, an existing file
    // keeps its encoding, and explicit arguments override the defaults. The first one also makes
    // the folder "new".
    for (auto [name, arguments, encoding, bytes] :
         {std::tuple{"new/Unit.pas", R"({"content": "a\nb\rc\r\n"})", "utf-8-bom", Utf8Bom + "a\r\nb\r\nc\r\n"s},
          {"Form.dfm", R"({"content": "ä"})", "utf-8", "ä"},
          {"old.txt", R"({"content": "a"})", "utf-16le",
           "\xFF\xFE"
           "a\0"s},
          {"bare.txt", R"({"content": "a", "encoding": "utf-16be", "bom": "false"})", "utf-16be-no-bom", "\0a"s}}) {
        const auto answer = Answer("file_write", On(name, arguments));
        EXPECT_EQ(answer["encoding"], encoding);
        // Bytes on disk, not characters: the first case has 3 for the mark and 9 for the text.
        EXPECT_EQ(answer["size"], bytes.size());
        EXPECT_EQ(Read(name), bytes);
    }
    // Of the three breaks the CR LF is already right, so two count.
    EXPECT_EQ(Answer("file_write", On("Form.dfm", R"({"content": "a\nb\rc\r\n"})"))["lineEndingsConverted"], 2);
    // A missing content is refused and leaves the file alone, while an empty one is written and
    // empties it.
    EXPECT_EQ(Refusal("file_write", On("Form.dfm")), "Error: content is required");
    EXPECT_EQ(Read("Form.dfm"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(Answer("file_write", On("Form.dfm", R"({"content": ""})"))["size"], 0);
    // The first case above left a folder of this name, so here the system's own reason comes
    // through.
    EXPECT_THAT(Fail("file_write", On("new", R"({"content": "a"})")).Text, HasSubstr("/new\\\". Is a directory"));
}

TEST_F(FileTools, FilesAreMovedAndDeletedButNeverOverwritten)
{
    Write("a.txt", "abc");
    EXPECT_EQ(Answer("file_create_directory", R"({"path": "x/y"})")["created"], true);
    EXPECT_EQ(Answer("file_create_directory", R"({"path": "x\\y"})")["alreadyExists"], true);
    EXPECT_EQ(Listed(Answer("file_exists", On("x"))), "path exists isFile isDirectory");
    EXPECT_THAT(Refusal("file_move", R"({"sourcePath": "a.txt", "targetPath": "InvoiceReport.pas"})"),
                HasSubstr("target already exists"));
    // The target is a folder. The move after it needs a.txt, so this failure must leave the source
    // in place.
    Fail("file_move", R"({"sourcePath": "a.txt", "targetPath": "x/y"})");
    Succeed("file_move", R"({"sourcePath": "a.txt", "targetPath": "z/b.txt"})");
    EXPECT_EQ(Answer("file_exists", On("a.txt"))["exists"], false);
    EXPECT_EQ(Answer("file_exists", On("z/b.txt"))["size"], 3);
    EXPECT_THAT(Refusal("file_delete", On("z")), HasSubstr("Not a file but a folder"));
    EXPECT_EQ(Answer("file_delete", On("z/b.txt"))["size"], 3);
    EXPECT_FALSE(PathExists(Path("z/b.txt")));
}

// A write hook returns ENOSPC for paths with a chosen ending, which fails the last step after the
// folders above it were made. Checking for "n", the topmost new folder, shows that the whole chain
// n/e/w is gone.
TEST_F(FileTools, AWriteMoveOrFolderThatFailsLeavesNoFolderItMade)
{
    Write("a.txt", "abc");
    const auto failing = [](std::string_view AEnd) {
        return TScopedWriteHook(
            [=](TWriteStep, const std::string& APath) { return APath.ends_with(AEnd) ? ENOSPC : 0; });
    };
    {
        const auto hook = failing("b.txt");
        Fail("file_write", On("n/e/w/b.txt", R"({"content": "b"})"));
        EXPECT_FALSE(PathExists(Path("n")));
        Fail("file_move", R"({"sourcePath": "a.txt", "targetPath": "n/e/w/b.txt"})");
        EXPECT_FALSE(PathExists(Path("n")));
        EXPECT_EQ(Read("a.txt"), "abc");
    }
    // Now the innermost folder itself fails, when n and n/e are already there. CreateDirectory
    // uses no TNewFolders, so ForceDirectories has to clear them.
    const auto hook = failing("/w");
    Fail("file_create_directory", R"({"path": "n/e/w"})");
    EXPECT_FALSE(PathExists(Path("n")));
}

using FileToolsWithoutProject = TMcpWorkbenchTest;

// Without a project there is no project folder to start from, and a bare file name has no folder
// part to create either.
TEST_F(FileToolsWithoutProject, AFileNamedWithoutAFolderIsWrittenAndMovedInTheWorkingFolder)
{
    const TScratchFolder folder;
    const auto previous = fs::current_path();
    fs::current_path(folder.Path());
    // The working folder belongs to the whole process, so it is put back whatever the outcome.
    // Declared after the scratch folder, the guard runs before that folder is destroyed.
    const TScopeGuard back([&] { fs::current_path(previous); });
    Succeed("file_write", R"({"filePath": "note.txt", "content": "a"})");
    Succeed("file_move", R"({"sourcePath": "note.txt", "targetPath": "moved.txt"})");
    EXPECT_EQ(ReadFileBytes(folder.Path("moved.txt")), "a");
    EXPECT_FALSE(PathExists(folder.Path("note.txt")));
}

TEST_F(FileTools, APathWithAZeroByteIsRefusedBeforeItIsCut)
{
    // A system call that takes C strings would stop at the zero and act on "a"; the check at the
    // end looks for exactly that file.
    const auto zero = Path("a") + "\0b"s;
    for (const auto& [tool, arguments, refusal] :
         {std::tuple{"file_write", On(zero, R"({"content": "x"})"), "filePath"},
          {"file_create_directory", TJson::Object({{"path", zero}}), "path"},
          {"file_read", On(zero), "filePath"}})
        EXPECT_EQ(Refusal(tool, arguments), fmt::format("Error: {} must not contain a control character.", refusal))
            << tool;
    EXPECT_FALSE(PathExists(Path("a")));
}

// Each guarded file is approached through a symbolic link and through its name in capitals. The
// rewriting, deleting and moving tools must refuse with the reason for that file, which for a move
// holds for source and target alike.
TEST_F(FileTools, OpenFilesAndTheGuardedSettingsAreLeftAloneBehindALinkAndInAnyLetterCase)
{
    Write("free.txt", "a");
    std::vector<std::pair<std::string, std::string>> guarded{{Example.Project(), "open"}};
    for (const auto& file :
         {ConfigDir() + "/mcp-config.json", ConfigDir() + "/inkseal.json", ConfigDir() + "/smartsetup.json",
          ConfigDir() + "/db.json", DataProtectionKeyPath(), RegistryFilePath()}) {
        if (!FileExists(file))
            WriteBytes(file, file.ends_with(".json") ? "{}" : std::string(32, 'k'));
        guarded.emplace_back(file, "Error: " + file + " holds ");
    }
    // A project's and a project group's own connections name what a connection opens, as db.json does.
    for (const auto& owner : {Example.Project(), Example.Group()}) {
        const auto file = ChangeFileExt(owner, ".db.json");
        WriteBytes(file, "{}");
        guarded.emplace_back(file, "Error: " + file + " holds the database connections of " + ExtractFileName(owner));
    }
    for (const auto& [target, reason] : guarded) {
        const auto before = ReadBytes(target);
        fs::remove(Path("link.txt"));
        fs::create_symlink(target, Path("link.txt"));
        const auto otherCase = CombinePath(ExtractFileDir(target), UpperCase(ExtractFileName(target)));
        for (const auto& name : {Path("link.txt"), otherCase}) {
            for (auto [tool, arguments] : Rewrites)
                EXPECT_THAT(Refusal(tool, On(name, arguments)), HasSubstr(reason)) << tool << " " << name;
            EXPECT_THAT(Refusal("file_delete", On(name)), HasSubstr(reason)) << name;
            EXPECT_THAT(Refusal("file_move", TJson::Object({{"sourcePath", name}, {"targetPath", Path("b.txt")}})),
                        HasSubstr(reason));
            // The target exists, yet the reason must be the guard's: Move asks the guards before
            // it looks for an existing target.
            EXPECT_THAT(Refusal("file_move", TJson::Object({{"sourcePath", Path("free.txt")}, {"targetPath", name}})),
                        HasSubstr(reason));
        }
        // The other settings hold no secret in the clear; the key is not even read.
        if (target != DataProtectionKeyPath()) {
            Succeed("file_read", On("link.txt"));
            Succeed("file_encoding", On("link.txt"));
        }
        EXPECT_EQ(ReadBytes(target), before);
    }
}

// A folder made under the name of such a file would keep the file from being created later. So the
// guards must catch paths below the name as well, before parent folders are made, and in another
// letter case.
TEST_F(FileTools, NoToolMakesAFolderInThePlaceOfAGuardedSettingsFileThatIsNotThereYet)
{
    Write("free.txt", "a");
    for (const auto& file : {ConfigDir() + "/smartsetup.json", DataProtectionKeyPath()}) {
        ASSERT_FALSE(PathExists(file)) << "a fresh user has none";
        const auto otherCase = CombinePath(ExtractFileDir(file), UpperCase(ExtractFileName(file)));
        for (const auto& below : {file + "/a.txt", otherCase + "/deep/a.txt"}) {
            EXPECT_THAT(Refusal("file_write", On(below, R"({"content": "b"})")), HasSubstr(" holds ")) << below;
            EXPECT_THAT(Refusal("file_move", TJson::Object({{"sourcePath", Path("free.txt")}, {"targetPath", below}})),
                        HasSubstr(" holds "))
                << below;
            EXPECT_THAT(Refusal("file_create_directory", TJson::Object({{"path", ExtractFileDir(below)}})),
                        HasSubstr(" holds "))
                << below;
        }
        EXPECT_FALSE(PathExists(file));
    }
    EXPECT_TRUE(FileExists(Path("free.txt")));
}

// Checks the key of the stored secrets against tools that read, search or open. The hard link is a
// second name that no link resolution leads back to the key, so the file itself has to be
// recognized.
TEST_F(FileTools, NoToolReadsTheKeyOfTheStoredSecretsBehindALinkOrInAnyLetterCase)
{
    const auto key = DataProtectionKeyPath();
    if (!FileExists(key))
        WriteBytes(key, std::string(32, 'k'));
    fs::create_symlink(key, Path("link.txt"));
    fs::create_hard_link(key, Path("hard.txt"));
    const auto otherCase = CombinePath(ExtractFileDir(key), UpperCase(ExtractFileName(key)));
    const auto refusal =
        "Error: " + key + " holds the key that protects every secret stored for this user. No tool reads it";
    // The range of one line is there because a request for a part must not pass where the whole is
    // refused.
    for (const auto& name : {key, Path("link.txt"), Path("hard.txt"), otherCase})
        for (const auto& [tool, arguments] : {std::pair{"file_read", On(name)},
                                              {"file_read", On(name, R"({"startLine": 1, "endLine": 1})")},
                                              {"file_encoding", On(name)},
                                              {"text_search", TJson::Object({{"pattern", "k"}, {"path", name}})},
                                              {"editor_get_unit_source", TJson::Object({{"fileName", name}})},
                                              {"editor_open_file", TJson::Object({{"fileName", name}})}})
            EXPECT_THAT(Fail(tool, arguments).Text, HasSubstr(refusal)) << tool << " " << name;
    EXPECT_FALSE(ModuleOf(key));

    // A walk passes over it and says so.
    for (const auto& [folder, skipped] :
         {std::pair{ExtractFileDir(key), ExtractFileName(key)}, {Path(""), "link.txt"}, {Path(""), "hard.txt"}}) {
        const auto answer =
            Answer("text_search", TJson::Object({{"pattern", "k"}, {"path", folder}, {"filePattern", "*"}}));
        EXPECT_THAT(answer["matches"].ToString(), testing::Not(HasSubstr(skipped))) << folder;
        EXPECT_THAT(answer["skipped"].ToString(), HasSubstr(skipped + ": not searched")) << folder;
    }

    // Nor is it read from an editor in which a person opened it.
    Ide.OpenEditor(key);
    for (const auto& [tool, arguments] : {std::pair{"editor_get_unit_source", TJson::Object({{"fileName", key}})},
                                          {"editor_get_lines_range", TJson::Object({{"file", key}})},
                                          {"editor_get_selection", TJson::Object({{"file", key}})}})
        EXPECT_THAT(Fail(tool, arguments).Text, HasSubstr(refusal)) << tool;
}

// Each tool is stopped once while writing and once at the rename, and after both the old content
// must still be there. Then the same call succeeds and must reach the file behind the link, with
// its mode kept.
TEST_F(FileTools, ARewriteIsAllOrNothingAndKeepsModeAndLink)
{
    fs::create_symlink("real.sh", Path("link.sh"));
    for (auto [tool, arguments] : Rewrites) {
        Write("real.sh", "a");
        fs::permissions(Path("real.sh"), fs::perms::owner_all);
        for (auto step : {TWriteStep::wsWrite, TWriteStep::wsRename}) {
            const TScopedWriteHook diskFull([&](TWriteStep AStep, const std::string& APath) {
                return AStep == step && APath.ends_with(".sh") ? ENOSPC : 0;
            });
            Fail(tool, On("link.sh", arguments));
            EXPECT_EQ(Read("real.sh"), "a") << tool;
        }
        Succeed(tool, On("link.sh", arguments));
        EXPECT_NE(Read("real.sh"), "a") << tool;
        EXPECT_EQ(fs::status(Path("real.sh")).permissions(), fs::perms::owner_all) << tool;
    }
}

// The rival replaces "b" when the first tool is about to write. If both had read the same old
// text, the later write would carry the other's old letter or encoding, and one of the two changes
// would be lost.
TEST_F(FileTools, TwoAgentsChangingOneFileAtOnceKeepBothChanges)
{
    for (auto [tool, arguments, result] : {std::tuple{"text_replace", R"({"oldText": "a", "newText": "A"})", "A\r\nB"},
                                           {"file_encoding", R"({"encoding": "utf-16le"})", "a\r\nB"}}) {
        Write("shared.txt", "a\r\nb");
        auto rival = Connect();
        TRivalAtWrite race(rival, "shared.txt", "text_replace",
                           On("shared.txt", R"({"oldText": "b", "newText": "B"})"));
        Succeed(tool, On("shared.txt", arguments));
        EXPECT_FALSE(race.Await().IsError) << tool;
        EXPECT_EQ(ReadAllText(Path("shared.txt")), result) << tool;
    }
}

TEST_F(FileTools, AFileMovedOrDeletedWhileAnotherAgentChangesItStaysMovedOrDeleted)
{
    for (auto [rivalTool, arguments, movedTo] :
         {std::tuple{"file_move", R"({"sourcePath": "shared.txt", "targetPath": "moved.txt"})", "moved.txt"},
          {"file_delete", R"({"filePath": "shared.txt"})", ""}}) {
        Write("shared.txt", "a");
        auto rival = Connect();
        TRivalAtWrite race(rival, "shared.txt", rivalTool, TJson::Parse(arguments));
        Succeed("text_replace", On("shared.txt", R"({"oldText": "a", "newText": "A"})"));
        const auto answer = race.Await();
        EXPECT_FALSE(answer.IsError) << rivalTool << ": " << answer.Text;
        // Unless the rival waits for the change, the change writes the file back where it was.
        EXPECT_FALSE(fs::exists(Path("shared.txt"))) << rivalTool;
        // The moved file holds the new "A", so the move waited for the change. It is removed
        // before the next round.
        if (*movedTo) {
            EXPECT_EQ(ReadAllText(Path(movedTo)), "A");
            fs::remove(Path(movedTo));
        }
    }
}

// Opening a pipe that has no writer blocks, so the refusal has to come from the kind of the path
// and before anything opens it.
TEST_F(FileTools, APathThatIsNoFileIsNamedForWhatItIs)
{
    fs::create_directories(Path("folder"));
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    for (const auto& [name, reason] : {std::pair{"folder", "Not a file but a folder"},
                                       {"pipe", "Not a regular file (a pipe, a device or a socket)"}}) {
        const auto path = Path(name);
        for (const auto& [tool, arguments] :
             {std::pair{"file_read", On(path)},
              {"file_encoding", On(path)},
              {"editor_open_file", TJson::Object({{"fileName", path}})},
              {"project_add_file", TJson::Object({{"project", "Invoice"}, {"path", path}})},
              {"inkseal_sign_file", On(path)}})
            EXPECT_THAT(Client.CallTool(tool, arguments).Text, HasSubstr(reason)) << tool << " " << name;
    }
}

// Each expected text is encoding, mark, line ending and line count. The count includes the line
// after a final break, so "a CR" has 2, where file_read would count 1. In the UTF-16BE sample the
// last unit is the single character U+0D0A and not another break, which leaves 2 lines.
TEST_F(FileTools, EncodingReportsWhatTheBytesSay)
{
    for (auto [bytes, report] :
         {std::pair{""s, "ASCII/ANSI|none|none|0"},
          {"ä\r\nb\nc\r", "UTF-8 (no BOM)|none|mixed|4"},
          {Utf8Bom + "a\r"s, "UTF-8|UTF-8|CR|2"},
          {"\xFE\xFF\0\r\0\n\r\n"s, "UTF-16BE|UTF-16BE|CRLF|2"},
          {"a\0\r\0\n\0b\0"s, "UTF-16LE (no BOM)|none|CRLF|2"},
          {"\xFF\xFE"
           "a\0\0\xD8"s,
           "UTF-16LE (BOM, but not valid: an unpaired surrogate or an odd number of bytes)|UTF-16LE|none|1"},
          {"\xC3\xBC\xE4\n"s, "UTF-8 (no BOM, but contains bytes that are not valid UTF-8)|none|LF|2"}}) {
        Write("a.txt", bytes);
        const auto answer = Answer("file_encoding", On("a.txt", R"({"fix": false})"));
        EXPECT_EQ(fmt::format("{}|{}|{}|{}", answer["encoding"].Text(), answer["bom"].Text(),
                              answer["lineEnding"].Text(), answer["lineCount"].Text()),
                  report);
    }
    Write("a.txt", "ab\r\nc\xE4\x80"
                   "d");
    EXPECT_EQ(Answer("file_encoding", On("a.txt"))["invalidUtf8"].ToString(),
              R"({"count":2,"line":2,"column":2,"byte":"0xe4"})");
    // As file_write makes it: the fix keeps the encoding.
    Succeed("file_write", On("a.txt", R"({"content": "a", "encoding": "utf-16le", "bom": "false"})"));
    // Appends an LF as one UTF-16 unit. The result below has no mark, so its absence was preserved
    // too.
    Write("a.txt", Read("a.txt") + "\n\0"s);
    EXPECT_EQ(Answer("file_encoding", On("a.txt", R"({"fix": true})"))["lineEnding"], "CRLF (fixed)");
    EXPECT_EQ(Read("a.txt"), "a\0\r\0\n\0"s);
}

TEST_F(FileTools, TextThatDoesNotDecodeFaithfullyIsNeverWrittenBack)
{
    // Every sample has a lone LF, without which fix would have nothing to convert and would not
    // refuse.
    for (auto [bytes, reason] : {std::pair{"a\xE4\n"s, "has no BOM and is not valid UTF-8"},
                                 {Utf8Bom + "a\xFF\n"s, "(first: byte 0xff in line 1, byte column 2)"},
                                 {"\xFF\xFE"
                                  "a\0\0\xD8\n\0"s,
                                  "not valid UTF-16LE"},
                                 {"\xFF\xFE"
                                  "a\0\n\0x"s,
                                  "not valid UTF-16LE"},
                                 {"\xC3\xBC\xE4\n"s, "no BOM and is UTF-8, but contains 1 byte sequence(s)"},
                                 {"a\0\0b\n"s, "contains NUL bytes"}}) {
        Write("a.txt", bytes);
        EXPECT_THAT(Refusal("file_encoding", On("a.txt", R"({"fix": true})")), HasSubstr(reason));
        EXPECT_THAT(Refusal("text_replace", On("a.txt", R"({"oldText": "a", "newText": ""})")), HasSubstr(reason));
        EXPECT_EQ(Read("a.txt"), bytes);
    }
}

TEST_F(FileTools, AnOpenUnitIsFixedAndOpenedAgainUnlessItHasChanges)
{
    Write("Lf.pas", Utf8Bom + "unit Lf;\nend.\r"s);
    const auto fix = On("Lf.pas", R"({"fix": true})");
    Ide.Open(Path("Lf.pas"));
    {
        // The write fails after the module was closed; it must be open again all the same.
        const TScopedWriteHook diskFull(
            [](TWriteStep, const std::string& APath) { return APath.ends_with(".pas") ? ENOSPC : 0; });
        EXPECT_THAT(Refusal("file_encoding", fix), HasSubstr("cannot rewrite file"));
        ASSERT_TRUE(ModuleOf(Path("Lf.pas")));
    }
    EXPECT_EQ(Answer("file_encoding", fix)["lineEnding"], "CRLF (fixed)");
    // No lone LF is left, so nothing is written and " (fixed)" is gone.
    EXPECT_EQ(Answer("file_encoding", fix)["lineEnding"], "CRLF");
    ASSERT_TRUE(ModuleOf(Path("Lf.pas")));

    // Changed in the editor only, so a rewrite would close the module and lose the change; bom
    // alone is enough to ask for one.
    ModuleOf(Path("Lf.pas"))->GetModuleFileEditor(0)->MarkModified();
    EXPECT_THAT(Refusal("file_encoding", On("Lf.pas", R"({"bom": "false"})")), HasSubstr("unsaved changes"));
    EXPECT_TRUE(ModuleOf(Path("Lf.pas"))->IsModified());
    // The lone CR at the end became a pair along with the LF.
    EXPECT_EQ(Read("Lf.pas"), Utf8Bom + "unit Lf;\r\nend.\r\n"s);
}

TEST_F(FileTools, ReplaceTakesOnlyAnUnambiguousChoice)
{
    const std::string text = "aa\naaa\nb";
    // Matches do not overlap and new text is not searched again: in "aaa" the first two letters
    // match, and replacing "aa" by "aaa" gives "aaaa". The file's two LFs are converted on the way
    // each time.
    for (auto [arguments, result] :
         {std::pair{R"({"oldText": "a\nb", "newText": "x\ny"})", "aa\r\naax\r\ny"},
          {R"({"oldText": "aa", "newText": "", "occurrence": 2})", "aa\r\na\r\nb"},
          {R"({"oldText": "aa", "newText": "aaa", "replaceAll": true})", "aaa\r\naaaa\r\nb"}}) {
        Write("a.txt", text);
        EXPECT_EQ(Answer("text_replace", On("a.txt", arguments))["lineEndingsConverted"], 2);
        EXPECT_EQ(Read("a.txt"), result);
    }
    Write("a.txt", text + std::string(13, 'b'));
    for (auto [arguments, error] :
         {std::pair{R"({"oldText": "A", "newText": ""})", "oldText not found"},
          {R"({"oldText": "b", "newText": ""})", "#12 at line 3, ... (2 more). Nothing was changed."},
          {R"({"oldText": "aa", "newText": "", "occurrence": 3})", "only 2 time(s): #1 at line 1, #2 at line 2."},
          {R"({"oldText": "a", "newText": "", "occurrence": 1, "replaceAll": true})", "mutually exclusive"},
          {R"({"oldText": "a", "newText": "", "replaceAll": true, "encoding": "ansi"})", "Invalid encoding"},
          {R"({"oldText": "a", "replaceAll": true})", "Error: newText is required"}})
        EXPECT_THAT(Refusal("text_replace", On("a.txt", arguments)), HasSubstr(error));
    EXPECT_EQ(Read("a.txt"), text + std::string(13, 'b'));
}

/// Pins German: it checks the Kelm tab's German beside the English that agents read.
class FileToolsInGerman : public FileTools
{
protected:
    FileToolsInGerman() : FileTools({.Language = Workbench::TLanguage::lgGerman}) {}
};

TEST_F(FileToolsInGerman, ARefusalShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    // Not valid UTF-8, which the refused fix below needs; its LF makes the fix try a rewrite.
    Write("a.txt", "a\xE4\n");
    Ide.Open(Path("InvoiceReport.pas"));
    // Each row has a tool, its arguments, the English an agent gets and the German of the Kelm
    // tab. Paths and values stand in both, so reading the English back has to recover them and not
    // just the wording.
    ExpectShownErrors({
        {"file_read", On("none.txt"), "Error: File not found: " + Path("none.txt"),
         "Fehler: Datei nicht gefunden: " + Path("none.txt")},
        {"file_delete", On(Example.Path("Invoice")),
         "Error: Not a file but a folder: ", "Fehler: Keine Datei, sondern ein Ordner: "},
        {"file_move", TJson::Object({{"sourcePath", "none.txt"}, {"targetPath", "b.txt"}}),
         "Error: source file not found: " + Path("none.txt"), "Fehler: Quelldatei nicht gefunden: " + Path("none.txt")},
        {"file_write", On(Example.Project(), R"({"content": ""})"), "Error: the project file is open in the IDE",
         "Fehler: Die Projektdatei ist in der IDE geöffnet, die sie hält - ändern Sie sie mit den project_*-Tools"},
        {"file_delete", On("InvoiceReport.pas"),
         "Error: File is open in the IDE editor. Close the file first with editor_close_file before deleting.",
         "Fehler: Die Datei ist im Editor der IDE geöffnet. Schließen Sie sie zuerst mit editor_close_file, bevor Sie "
         "sie löschen."},
        {"file_write", On(ConfigDir() + "/mcp-config.json", R"({"content": ""})"),
         "Error: " + ConfigDir() + "/mcp-config.json holds the settings of the MCP server",
         "Fehler: " + ConfigDir() +
             "/mcp-config.json enthält die Einstellungen des MCP-Servers, darunter, welche IDE-Fenster Tools bedienen "
             "dürfen. Sie wird nur auf der Optionsseite (Tools > Optionen > Kelm > MCP-Server) geändert"},
        {"file_encoding", On("a.txt", R"({"fix": true})"),
         "Error: " + Path("a.txt") + " has no BOM and is not valid UTF-8",
         "Fehler: " + Path("a.txt") + " hat keine BOM und ist kein gültiges UTF-8 (vermutlich cp1252/ISO-8859-1)"},
        {"file_write", On("b.txt", R"({"content": "", "encoding": "latin1"})"),
         R"(Invalid encoding value "latin1". Allowed: auto, utf-8, utf-8-bom, utf-16le, utf-16be.)",
         R"(Ungültiger Wert für encoding "latin1". Erlaubt: auto, utf-8, utf-8-bom, utf-16le, utf-16be.)"},
        {"file_write", On("b.txt", R"({"content": "", "bom": "maybe"})"),
         R"(Invalid bom value "maybe". Allowed: auto, true, false.)",
         R"(Ungültiger Wert für bom "maybe". Erlaubt: auto, true, false.)"},
    });
}

} // namespace
} // namespace Kelm::Mcp
