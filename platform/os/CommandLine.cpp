/*
 * Splits and joins command lines by the Windows quoting rules and finds the executables they name.
 * SplitCommandLine undoes what JoinCommandLine writes, so the backslash and quote handling of
 * TakeArgument and AlwaysQuotedArgument has to change together. Tool look-ups all end in
 * FirstTool, which tries the names with and without ".exe".
 */
#include "platform/os/CommandLine.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Environment.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm {
namespace {

constexpr std::string_view Blanks = " \t\r\n";

/// Takes the argument at the start of ARest off it.
std::string TakeArgument(std::string_view& ARest)
{
    std::string argument;
    bool quoted = false;
    // A blank ends the argument only outside quotes; a missing closing quote takes the rest of the
    // line.
    while (!ARest.empty() && (quoted || Blanks.find(ARest.front()) == std::string_view::npos)) {
        std::size_t taken = 1;
        if (ARest.front() == '\\') {
            taken = std::min(ARest.find_first_not_of('\\'), ARest.size());
            const bool beforeQuote = ARest.substr(taken).starts_with('"');
            // Backslashes are special only before a quote, where each pair gives one: three and a
            // quote become \", taken whole. After an even number the quote stays in ARest and
            // opens or closes quoting in the next round.
            argument.append(beforeQuote ? taken / 2 : taken, '\\');
            if (beforeQuote && taken % 2 == 1)
                argument += ARest[taken++];
        } else if (quoted && ARest.starts_with("\"\"")) {
            // Inside quotes a doubled quote is one literal quote, and quoting goes on.
            argument += ARest[taken++];
        } else if (ARest.front() == '"') {
            quoted = !quoted;
        } else {
            argument += ARest.front();
        }
        ARest.remove_prefix(taken);
    }
    return argument;
}

bool IsExecutableFile(std::string_view APath)
{
    const auto facts = GetFileFacts(APath);
    return facts && facts->IsRegular && facts->IsExecutable;
}

/// All exact spellings come first: only a miss pays for listing the folders.
std::optional<std::string> FirstTool(const std::vector<std::string>& APaths)
{
    std::vector<std::string> candidates;
    for (const auto& path : APaths) {
        candidates.push_back(path);
        // "tool" is also tried as "tool.exe", and "tool.exe" also as "tool", directly after the
        // given name.
        candidates.push_back(HasExtension(path, ".exe") ? ChangeFileExt(path, "") : path + ".exe");
    }
    if (const auto exact = std::ranges::find_if(candidates, IsExecutableFile); exact != candidates.end())
        return *exact;
    TCaseBlindCache listings;
    for (const auto& candidate : candidates) {
        if (auto path = listings.LocateFile(candidate); path && IsExecutableFile(*path))
            return path;
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view ACommandLine)
{
    std::vector<std::string> arguments;
    for (;;) {
        const auto start = ACommandLine.find_first_not_of(Blanks);
        if (start == std::string_view::npos)
            return arguments;
        ACommandLine.remove_prefix(start);
        arguments.push_back(TakeArgument(ACommandLine));
    }
}

std::string QuoteArgument(std::string_view AArgument)
{
    // An empty argument has to be quoted, or it would vanish from the line when split.
    if (!AArgument.empty() && AArgument.find_first_of(" \t\r\n\"") == std::string_view::npos)
        return std::string(AArgument);
    return AlwaysQuotedArgument(AArgument);
}

std::string AlwaysQuotedArgument(std::string_view AArgument)
{
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char character : AArgument) {
        if (character == '"')
            quoted.append(backslashes + 1, '\\');
        backslashes = character == '\\' ? backslashes + 1 : 0;
        quoted += character;
    }
    return quoted.append(backslashes, '\\') + '"';
}

std::string JoinCommandLine(const std::vector<std::string>& AArguments)
{
    std::string line;
    for (const auto& argument : AArguments)
        line.append(line.empty() ? "" : " ").append(QuoteArgument(argument));
    return line;
}

std::vector<std::string> SearchPathFolders()
{
    const auto searchPath = GetEnvironmentVariable("PATH");
    std::vector<std::string> folders;
    for (const auto& entry : Split(searchPath, ':')) {
        std::string folder(Trim(entry));
        if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
            folder = folder.substr(1, folder.size() - 2);
        // Relative and empty entries are dropped, so the result does not depend on the current
        // folder.
        if (folder.starts_with('/'))
            folders.push_back(std::move(folder));
    }
    return folders;
}

std::optional<std::string> LocateTool(std::string_view APath)
{
    return FirstTool({ToSlashes(APath)});
}

std::optional<std::string> FindTool(std::string_view AName)
{
    if (AName.empty())
        return std::nullopt;
    // A name with a path delimiter is taken as a path, without a search.
    if (std::ranges::any_of(AName, IsPathDelimiter))
        return LocateTool(AName);
    auto paths = SearchPathFolders();
    for (auto& path : paths)
        path = CombinePath(path, AName);
    return FirstTool(paths);
}

} // namespace Kelm
