/*
 * Finds the output extensions that a program's directives set, following its include files in
 * reading order. One TExtensionReader serves the whole run, so conditions changed in an include
 * file still hold in the file that included it. Which branches count depends on the defined
 * symbols: PredefinedSymbols gets them from the compiler's own report, and ApplySymbolSwitches can
 * then add or remove those of a command line. Symbols are matched without regard to case and kept
 * once, the latest switch or report line deciding.
 */
#include "platform/pascal/ProgramExtension.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Environment.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/pascal/IncludeFiles.h"
#include "platform/pascal/Lexer.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Guid.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>

namespace Kelm::Pascal {

namespace {

// Drops the first and last character whatever they are; a text too short to have both gives an
// empty view.
std::string_view Inside(std::string_view ADelimited)
{
    return ADelimited.size() < 2 ? std::string_view() : ADelimited.substr(1, ADelimited.size() - 2);
}

/// Reads one file of the program: each directive moves the conditions on, and an include file is read at its place,
/// with the conditions that hold there.
class TExtensionReader
{
public:
    TExtensionReader(const TStringArray& AFolders, std::optional<std::vector<std::string>> ADefined)
        : FFolders(AFolders), FConditions(std::move(ADefined))
    {}

    std::vector<TOutputExtension> Read(const std::string& AFile, std::string_view AText, bool AConditional)
    {
        // Entered before the text is scanned, so that a file that includes itself is already known
        // when its directive comes up.
        FRead.insert(RealPath(AFile));
        std::vector<TOutputExtension> extensions;
        // The tokens point into this decoded text, so it has to live through the loop. Each nested
        // Read has its own.
        const auto text = DecodeAnyText(AText);
        auto state = TLexState::lsCode;
        for (const auto& token : ScanPascal(text, state)) {
            if (token.Kind != TTokenKind::tkDirective)
                continue;
            // The directive must act before the state is asked for, since an "$ELSE" or "$ENDIF"
            // itself changes whether what follows is read.
            FConditions.Take(token.Text);
            const auto reading = FConditions.Reading();
            if (reading == TTruth::trFalse)
                continue;
            // Uncertainty is passed down: a file included under an unknown condition has all its
            // extensions marked, even those with no condition of their own.
            const bool conditional = AConditional || reading == TTruth::trUnknown;
            if (auto extension = DirectiveArgument(token.Text, "EXTENSION"); extension && !extension->empty())
                extensions.push_back({std::move(*extension), conditional});
            if (const auto file = IncludedName(token.Text))
                std::ranges::move(Include(*file, AFile, conditional), std::back_inserter(extensions));
        }
        return extensions;
    }

private:
    std::vector<TOutputExtension> Include(const std::string& AName, const std::string& AIncluding, bool AConditional)
    {
        const auto file = LocateInclude(AName, AIncluding, FFolders);
        // A file that includes itself, or one read before, would read on for good.
        const auto text = file && !FRead.contains(RealPath(*file)) ? TryReadFileBytes(*file) : std::nullopt;
        // An include file that is not found or cannot be read adds nothing, and reading goes on
        // behind its directive.
        return text ? Read(*file, *text, AConditional) : std::vector<TOutputExtension>();
    }

    // A reference, so the caller's list must outlive the reader.
    const TStringArray& FFolders;
    TConditionReader FConditions;
    std::set<std::string> FRead;
};

/// Its verbose report, line by line, as it defines and takes back each symbol: `Macro defined: UNIX`.
std::vector<std::string> SymbolsOfReport(std::string_view AReport)
{
    std::vector<std::string> symbols;
    for (const auto& line : Split(AReport, '\n'))
        for (const auto& [marker, defines] :
             {std::pair{"Macro defined: ", true}, std::pair{"Macro undefined: ", false}})
            if (const auto at = line.find(marker); at != std::string::npos) {
                // A line that takes a symbol back does not match the first marker, as "undefined"
                // stands where "defined" would have to follow "Macro ".
                const auto symbol = Trim(line.substr(at + std::string_view(marker).size()));
                // Removed in both cases: a symbol defined again is then listed once, at the end,
                // and one taken back is gone.
                std::erase_if(symbols, [&](const std::string& AKnown) { return SameText(AKnown, symbol); });
                if (defines)
                    symbols.push_back(symbol);
            }
    return symbols;
}

} // namespace

std::optional<std::string> DirectiveArgument(std::string_view ADirective, std::string_view AName)
{
    const auto parts = SplitDirective(ADirective);
    if (!parts || !SameText(parts->Name, AName) || parts->Argument.empty())
        return std::nullopt;
    const auto text = parts->Argument;
    // The outer quotes go first, then doubled ones become single: 'a''b' gives a'b.
    return text.starts_with('\'') ? ReplaceAll(Inside(text), "''", "'") : std::string(text);
}

std::vector<TOutputExtension> OutputExtensionsOf(const std::string& AFile, std::string_view AText,
                                                 const TStringArray& AFolders,
                                                 std::optional<std::vector<std::string>> ADefined)
{
    return TExtensionReader(AFolders, std::move(ADefined)).Read(AFile, AText, false);
}

TStringArray IncludeFoldersOf(const std::string& AProjectFolder, const TStringArray& AUnitFiles,
                              const TStringArray& AUnitSearchPath, const TStringArray& AIncludePath)
{
    TStringArray folders{AProjectFolder};
    const auto add = [&](const std::string& AFolder) {
        // Folders are compared exactly as written, so two spellings of one folder both stay. The
        // first place is kept, which preserves the search order.
        if (std::ranges::find(folders, AFolder) == folders.end())
            folders.push_back(AFolder);
    };
    for (const auto& unit : AUnitFiles)
        add(ExtractFileDir(unit));
    std::ranges::for_each(AUnitSearchPath, add);
    std::ranges::for_each(AIncludePath, add);
    return folders;
}

void ApplySymbolSwitches(std::vector<std::string>& ASymbols, const TStringArray& ASwitches)
{
    for (const auto& option : ASwitches) {
        // Its options are told by letter case: -D and -U are others, and /d names a source.
        if (option.size() <= 2 || option[0] != '-' || (option[1] != 'd' && option[1] != 'u'))
            continue;
        const bool defines = option[1] == 'd';
        // In "-dA:=1" the ":=" is at 3, so one character is taken, "A". Without it, npos less 2 is
        // still longer than any option, and substr takes the rest.
        const auto symbol = option.substr(2, option.find(":=") - 2);
        // Switches work in turn: "-dA" followed by "-uA" leaves no A, and the reverse order leaves
        // one.
        std::erase_if(ASymbols, [&](const std::string& AKnown) { return SameText(AKnown, symbol); });
        if (defines)
            ASymbols.push_back(symbol);
    }
}

std::optional<TStringArray> FreePascalTargetSwitches(std::string_view APlatform)
{
    // Without -n the system's fpc.cfg would take the defines DEBUG and RELEASE for orders.
    if (SameText(APlatform, "Linux64"))
        return TStringArray{"-n", "-Mdelphi", "-Tlinux"};
    if (SameText(APlatform, "Win64"))
        return TStringArray{"-n", "-Mdelphi", "-Twin64"};
    return std::nullopt;
}

std::optional<std::vector<std::string>> PredefinedSymbols(const std::string& ACompiler, const TStringArray& ASwitches)
{
    static std::mutex lock;
    static std::map<TStringArray, std::vector<std::string>> asked;
    // Held while the compiler runs, so a second thread with the same question waits for the answer
    // instead of starting another process. Other questions wait as well.
    const std::lock_guard guard(lock);
    auto key = ASwitches;
    // The compiler and the order of the switches are part of the key, so the same switches in
    // another order are asked anew.
    key.insert(key.begin(), ACompiler);
    auto found = asked.find(key);
    if (found == asked.end()) {
        // It reports its symbols before it looks for the source, so a source that is not there costs no compilation.
        auto switches = ASwitches;
        // "-va" makes the compiler print the lines that SymbolsOfReport looks for. The new
        // identifier in the path keeps the source from naming an existing file.
        switches.insert(
            switches.end(),
            {"-va", CombinePath(TemporaryFolder(), "kelm-" + TGuid::New().ToString().substr(1, 8), "none.pas")});
        std::vector<std::string> symbols;
        try {
            symbols = SymbolsOfReport(RunAndCapture({ACompiler, switches}).Output);
        } catch (const Exception&) {
            // No compiler to ask: nothing is known.
        }
        // A failed start is stored too, as an empty list, so the compiler is not tried again with
        // these switches until the process ends.
        found = asked.emplace(std::move(key), std::move(symbols)).first;
    }
    // The caller gets a copy, which it may change with ApplySymbolSwitches without touching the
    // stored answer.
    return found->second.empty() ? std::nullopt : std::optional(found->second);
}

} // namespace Kelm::Pascal
