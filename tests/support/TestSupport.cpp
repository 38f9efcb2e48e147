/*
 * Finds paths, reads and writes raw bytes, compares a document's code with source files, reads the
 * run's settings from environment variables and waits with a time limit. Both public waits share
 * one polling loop and differ in what runs between two checks; reading a program's first line uses
 * the one that leaves the main-thread queue alone. The document check strips indentation on both
 * sides before it searches, so nesting does not matter. End handlers collect in one list, which
 * has no lock, and run from its back.
 */
#include "tests/support/TestSupport.h"

#include "platform/os/Environment.h"
#include "platform/os/Process.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TextPlace.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace Kelm::Testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The condition is checked before the clock, so it runs at least once even with a limit of zero,
// and once more after each pause before the wait gives up. The limit does not interrupt a
// condition or a pause that is itself slow.
bool WaitWith(const std::function<bool()>& ACondition, std::chrono::milliseconds ALimit,
              const std::function<void()>& AMeanwhile)
{
    const auto deadline = std::chrono::steady_clock::now() + ALimit;
    while (!ACondition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        AMeanwhile();
    }
    return true;
}

void Sleep()
{
    std::this_thread::sleep_for(2ms);
}

/// Whether the variable names the other of two values; unset or empty, it names the first.
bool RequestedOf(const char* AVariable, std::string_view AUsual, std::string_view AOther)
{
    const auto value = GetEnvironmentVariable(AVariable);
    if (value.empty() || value == AUsual)
        return false;
    if (value == AOther)
        return true;
    // The comparison is exact, so "DE" for "de" stops here instead of quietly running with the
    // usual value.
    throw EArgumentException(fmt::format("{} is \"{}\"; it may be \"{}\" or \"{}\"", AVariable, value, AUsual, AOther));
}

} // namespace

std::string SourcePath(std::string_view ARelative)
{
    return fs::path(KELM_SOURCE_DIR) / ARelative;
}

std::string BinPath(std::string_view ARelative)
{
    return fs::path(KELM_BIN_DIR) / ARelative;
}

std::string NodeProgram()
{
    return SourcePath("tests/peers/node_modules/.bin/node");
}

std::string ReadBytes(const std::string& APath)
{
    std::ifstream file(APath, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + APath);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

void WriteBytes(const std::string& APath, std::string_view ABytes)
{
    fs::create_directories(fs::path(APath).parent_path());
    std::ofstream file(APath, std::ios::binary);
    // The flush is part of the check: a write that fails only when the buffer is emptied would
    // otherwise go unnoticed in the destructor.
    if (!(file << ABytes << std::flush))
        throw std::runtime_error("cannot write " + APath);
}

int LineOfText(const std::string& AFile, std::string_view AText)
{
    const auto text = ReadBytes(AFile);
    return static_cast<int>(LineAtOffset(text, text.find(AText)));
}

std::string Crlf(std::string_view AText)
{
    return AdjustLineBreaks(AText, CrLf);
}

std::string Unindented(std::string_view AText)
{
    std::string result;
    for (size_t start = 0; start < AText.size();) {
        // The end lies behind the line break, or at the text's size when no break follows. For "
        // a\n b" the ends are 4 and 6, and the result is "a\nb". An empty text never gets here,
        // where size() - 1 would wrap around.
        const auto end = std::min(AText.find('\n', start), AText.size() - 1) + 1;
        const auto line = AText.substr(start, end - start);
        result += line.substr(std::min(line.find_first_not_of(' '), line.size()));
        start = end;
    }
    return result;
}

std::vector<std::string> DocumentCodeBlocks(std::string_view ARelative)
{
    const auto text = ReadBytes(SourcePath(ARelative));
    std::vector<std::string> blocks;
    for (auto fence = text.find("\n```"); fence != std::string::npos; fence = text.find("\n```", fence)) {
        const auto body = text.find('\n', fence + 1) + 1;
        const auto end = text.find("\n```", body);
        blocks.push_back(Unindented(std::string_view(text).substr(body, end + 1 - body)));
        // Continues behind the closing fence, which would otherwise be taken for the next opening
        // one.
        fence = end + 4;
    }
    return blocks;
}

std::vector<std::string> CodeThatFilesLack(std::string_view ADocument, const std::vector<std::string>& AFiles)
{
    std::string sources;
    // The zero byte keeps a paragraph from matching across the end of one file and the start of
    // the next.
    for (const auto& file : AFiles)
        sources += Unindented(ReadBytes(file)) + '\0';
    std::vector<std::string> missing;
    for (const auto& block : DocumentCodeBlocks(ADocument)) {
        for (size_t start = 0; start < block.size();) {
            const auto end = std::min(block.find("\n\n", start), block.size());
            // The paragraph keeps its last line break, so its last line must also end there in the
            // file. "a\nb\n\nc\n" gives "a\nb\n" and "c\n".
            if (auto paragraph = block.substr(start, end + 1 - start); sources.find(paragraph) == std::string::npos)
                missing.push_back(std::move(paragraph));
            start = end + 2;
        }
    }
    return missing;
}

bool RunInGerman()
{
    return RequestedOf("KELM_TEST_LANGUAGE", "en", "de");
}

bool RunInDarkTheme()
{
    return RequestedOf("KELM_TEST_THEME", "light", "dark");
}

std::optional<std::string> ScreenshotFolder()
{
    const char* folder = std::getenv("KELM_SCREENSHOTS");
    if (!folder || !*folder)
        return std::nullopt;
    fs::create_directories(folder);
    return folder;
}

void UsePrivateUserFolders(const TScratchFolder& AFolder)
{
    for (const char* variable : {"HOME", "APPDATA", "ProgramData"}) {
        const auto path = AFolder.Path(variable);
        fs::create_directories(path);
        setenv(variable, path.c_str(), 1);
    }
}

bool WaitUntil(const std::function<bool()>& ACondition, std::chrono::milliseconds ALimit)
{
    return WaitWith(ACondition, ALimit, MainThread::IsCurrent() ? [] { MainThread::Pump(2ms); } : Sleep);
}

bool SleepUntil(const std::function<bool()>& ACondition, std::chrono::milliseconds ALimit)
{
    return WaitWith(ACondition, ALimit, Sleep);
}

std::string FirstLine(TChildProcess& AProgram, std::string_view AName)
{
    std::string printed;
    const bool complete = SleepUntil(
        [&] {
            const auto piece = AProgram.Read(20ms);
            // No piece ends the wait early, so a true result alone does not prove that a line
            // came; the check below looks for the break again.
            if (!piece)
                return true;
            printed += piece->Output;
            return printed.find('\n') != std::string::npos;
        },
        20s);
    if (!complete || printed.find('\n') == std::string::npos)
        throw Exception(std::string(AName) + " did not start: " + printed);
    return Trim(printed.substr(0, printed.find('\n')));
}

namespace {

std::vector<std::function<void()>>& ProgramEndHandlers()
{
    static std::vector<std::function<void()>> handlers;
    return handlers;
}

} // namespace

void AtProgramEnd(std::function<void()> AHandler)
{
    ProgramEndHandlers().push_back(std::move(AHandler));
}

void RunProgramEndHandlers()
{
    auto& handlers = ProgramEndHandlers();
    while (!handlers.empty()) {
        // Taken off the list before it runs, so a handler may register another one, which then
        // runs next.
        const auto handler = std::move(handlers.back());
        handlers.pop_back();
        handler();
    }
}

} // namespace Kelm::Testing
