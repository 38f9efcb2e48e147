// What every test and benchmark needs: where things are, scratch folders, and waiting for a condition.
#pragma once

#include "platform/os/TempFolder.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {
class TChildProcess;
}

namespace Kelm::Testing {

/// A path below the repository's root.
std::string SourcePath(std::string_view ARelative);
/// A path below the folder of the built programs and modules.
std::string BinPath(std::string_view ARelative);
/// The Node.js that the peers in tests/peers pin with their packages, since Debian 12's own is too old for them.
std::string NodeProgram();

/// The exact bytes of a file. Independent of platform/os, so that it can check that layer too.
std::string ReadBytes(const std::string& APath);
/// Writes the exact bytes, creating missing folders.
void WriteBytes(const std::string& APath, std::string_view ABytes);
/// The number, from 1, of the file's first line that holds the text, as a breakpoint or a message names it.
int LineOfText(const std::string& AFile, std::string_view AText);

/// The text with each line break made CR LF, for bytes that a file holds, written with LF for reading.
std::string Crlf(std::string_view AText);
/// The text with the blanks at the start of each line removed.
std::string Unindented(std::string_view AText);
/// The fenced code blocks of a document below the repository's root, unindented.
std::vector<std::string> DocumentCodeBlocks(std::string_view ARelative);
/// The paragraphs of the document's code blocks that none of the files holds, wherever the code is indented there.
std::vector<std::string> CodeThatFilesLack(std::string_view ADocument, const std::vector<std::string>& AFiles);

/// A fresh folder that is removed with everything in it, with the paths a test names relative to it.
class TScratchFolder
{
public:
    TScratchFolder() : FFolder("kelm-test") {}

    const std::string& Path() const { return FFolder.Path(); }
    std::string Path(std::string_view ARelative) const { return FFolder / ARelative; }
    /// Writes a file below the folder, creating missing folders, and returns its path.
    std::string Write(std::string_view ARelative, std::string_view ABytes) const
    {
        return FFolder.Write(ARelative, ABytes);
    }
    std::string Read(std::string_view ARelative) const { return ReadBytes(Path(ARelative)); }

private:
    TTempFolder FFolder;
};

/// What a run asks of the windows that its tests show, so that one run of every test gives each window in German or in
/// the dark theme: KELM_TEST_LANGUAGE=de (or en) and KELM_TEST_THEME=dark (or light). Unset, a test sees English and
/// the light theme. A test that chooses a language or theme itself keeps its choice. Throws for any other value.
bool RunInGerman();
bool RunInDarkTheme();
/// The folder that KELM_SCREENSHOTS names for the run's pictures and texts, made if it does not exist yet, or nothing
/// when the variable is unset.
std::optional<std::string> ScreenshotFolder();
/// A text that the test makes up itself, such as a sample document that a window shows, in the run's language.
inline std::string_view InRunLanguage(std::string_view AEnglish, std::string_view AGerman)
{
    return RunInGerman() ? AGerman : AEnglish;
}

/// Points HOME, APPDATA and ProgramData into the folder, for this process and its children.
void UsePrivateUserFolders(const TScratchFolder& AFolder);

/// The first line that the program prints, such as the number of its display or the address of its bus, trimmed.
/// Throws, with what it printed, when no line comes within 20 seconds.
std::string FirstLine(TChildProcess& AProgram, std::string_view AName);

/// Waits until the condition holds; on the main thread it serves the main-thread queue meanwhile.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& ACondition,
                             std::chrono::milliseconds ALimit = std::chrono::seconds(60));
/// Waits the same way but never serves the queue, for a test that keeps queued calls waiting on purpose.
[[nodiscard]] bool SleepUntil(const std::function<bool()>& ACondition,
                              std::chrono::milliseconds ALimit = std::chrono::seconds(60));

/// Runs the routine once the program's work is done but before its static objects are destroyed, newest first: the
/// entry points of the tests and the benchmarks end that way. For what outlives every test, such as the toolkit's
/// application object, whose destructor needs the toolkit's own static objects.
void AtProgramEnd(std::function<void()> AHandler);
/// Called by those entry points as they return.
void RunProgramEndHandlers();

} // namespace Kelm::Testing
