#include "workbench/compiler/CompilerSwitches.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/ProgramExtension.h"
#include "workbench/compiler/Toolchain.h"

#include <algorithm>
#include <iterator>

namespace Kelm::Workbench {

namespace {

void AddEach(TStringArray& ASwitches, const std::string& APrefix, const TStringArray& AValues)
{
    for (const auto& value : AValues)
        ASwitches.push_back(APrefix + value);
}

void AddWanted(TStringArray& ASwitches, std::initializer_list<std::pair<bool, const char*>> AChoices)
{
    for (const auto& [isWanted, text] : AChoices)
        if (isWanted)
            ASwitches.push_back(text);
}

std::string WithoutQuotes(std::string_view AText)
{
    std::string plain;
    std::ranges::copy_if(AText, std::back_inserter(plain),
                         [](char ACharacter) { return ACharacter != '"' && ACharacter != '\''; });
    return plain;
}

} // namespace

TStringArray TargetSwitches(TCompilerTarget ATarget)
{
    return *Pascal::FreePascalTargetSwitches(ATarget == ctWin64 ? "Win64" : "Linux64");
}

TStringArray CodeSwitches(const TBuildRequest& ARequest, const TToolchain& AToolchain)
{
    auto switches = TargetSwitches(ARequest.Target);
    const auto& code = ARequest.Code;
    // Only DWARF 3 keeps the letter case of names. Free Pascal's debug information describes a variable that an
    // optimised routine keeps in a register as if it lay in memory, and a routine whose frame it left out as if it had
    // one, so a debugger would show stale values and lose the stack: with debug information it keeps both.
    const bool debuggable = code.Optimize && code.DebugInformation;
    AddWanted(switches, {{code.DebugInformation, "-gw3"},
                         {code.Optimize, "-O2"},
                         {debuggable, "-OoNOREGVAR"},
                         {debuggable, "-OoNOSTACKFRAME"},
                         {code.Assertions, "-Sa"},
                         {code.RangeChecks, "-Cr"},
                         {code.OverflowChecks, "-Co"},
                         {ARequest.IsLibrary && ARequest.Target == ctLinux64, "-Cg"}});
    AddEach(switches, "-d", ARequest.Defines);
    AddEach(switches, "-FN", ARequest.UnitScopes);
    for (const auto* kind : {"-Fu", "-Fi", "-Fo"})
        AddEach(switches, kind, ARequest.SearchPath);
    AddEach(switches, "-Fu", {AToolchain.UnitPath(ARequest.Target)});
    for (const auto* kind : {"-Fu", "-Fi"})
        AddEach(switches, kind, AToolchain.UncompiledUnitFolders(ARequest.Target));
    AddEach(switches, "", ARequest.MoreSwitches);
    return switches;
}

TStringArray MessageSwitches(const TCodeOptions& ACode)
{
    // Its notes are what a Delphi programmer knows as hints; its hints would bury them.
    TStringArray switches{"-v0eibq"};
    AddWanted(switches, {{ACode.Warnings, "-vw"}, {ACode.Hints, "-vn"}});
    return switches;
}

TStringArray UnitSwitches(const TBuildRequest& ARequest, const std::string& AUnitSource)
{
    auto switches = MessageSwitches(ARequest.Code);
    AddWanted(switches, {{ARequest.Action == baBuild, "-B"}});
    switches.insert(switches.end(), {"-FU" + ARequest.UnitFolder, AUnitSource});
    return switches;
}

TStringArray OutputSwitches(const TBuildRequest& ARequest, const TToolchain& AToolchain)
{
    const bool isLinux = ARequest.Target == ctLinux64;
    auto switches = MessageSwitches(ARequest.Code);
    AddWanted(switches, {{ARequest.Action == baBuild, "-B"},
                         {!ARequest.Code.DebugInformation, "-Xs"},
                         {!isLinux && !ARequest.IsConsole && !ARequest.IsLibrary, "-WG"},
                         {isLinux, "-Fl/usr/lib/gcc/x86_64-linux-gnu/*"},
                         {ARequest.WritesMap, "-Xm"}});
    if (isLinux && ARequest.WritesMap)
        switches.push_back("-FD" + AToolchain.PrepareMapLinker());
    switches.insert(switches.end(), {"-FU" + ARequest.UnitFolder, "-o" + ARequest.OutputFile, ARequest.MainSource});
    return switches;
}

TStringArray FilesNamedBySwitches(const TBuildRequest& ARequest)
{
    constexpr std::string_view writing[] = {"-Fe", "-FW", "-k"};
    // Free Pascal reads more switches from the file that "@file" names, one a line, where "#" begins a comment; such a
    // file may name another.
    constexpr std::size_t mostSwitches = 10000;
    auto switches = ARequest.MoreSwitches;
    TStringArray files;
    const auto add = [&](std::string_view AName) {
        if (!AName.empty())
            files.push_back(ExpandFileName(std::string(AName), ARequest.WorkingFolder));
    };
    const auto addNamesIn = [&](std::string_view AValue) {
        add(AValue);
        if (const auto equals = AValue.find('='); equals != std::string_view::npos)
            add(AValue.substr(equals + 1));
        if (const auto slash = AValue.find('/'); slash != std::string_view::npos && slash > 0)
            add(AValue.substr(slash));
    };
    for (std::size_t index = 0; index < switches.size() && index < mostSwitches; ++index) {
        const std::string option = switches[index];
        if (option.starts_with('@')) {
            for (const auto& line :
                 SplitLines(TryReadFileBytes(ExpandFileName(option.substr(1), ARequest.WorkingFolder)).value_or("")))
                if (auto switchOfFile = Trim(line); !switchOfFile.empty() && !switchOfFile.starts_with('#'))
                    switches.push_back(std::move(switchOfFile));
            continue;
        }
        const auto* prefix =
            std::ranges::find_if(writing, [&](std::string_view AOne) { return option.starts_with(AOne); });
        if (prefix == std::end(writing))
            continue;
        const auto value = std::string_view(option).substr(prefix->size());
        addNamesIn(value);
        // The compiler splits the linker's command line at blanks outside quotes, and the quotes go.
        if (std::string plain = WithoutQuotes(value); plain != value)
            addNamesIn(plain);
    }
    return files;
}

} // namespace Kelm::Workbench
