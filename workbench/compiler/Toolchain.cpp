/*
 * Locates the Free Pascal compiler and fills, at most once for each compiler version, the folders
 * derived from it below the cache folder. The constructor settles the compiler's path, its version
 * and the unit and source folders, and the other methods only combine these. UnitPath and
 * BrowsingFolder merely name a folder; the matching Prepare method has to run before it holds
 * anything. Each preparation goes through ProvideFolder, which fills a draft and renames it, so
 * threads and processes share finished folders without a lock. For Win64, PrepareUnits comes
 * before PrepareBrowsingFolder, which links the compiled units it finds at that moment.
 */
#include "workbench/compiler/Toolchain.h"

#include "platform/os/Directory.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/pascal/ProgramExtension.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Guid.h"
#include "platform/runtime/ScopeGuard.h"
#include "workbench/compiler/BuildTools.h"
#include "workbench/compiler/CompilerSwitches.h"
#include "workbench/compiler/RuntimeSbom.h"

#include <filesystem>
#include <fmt/format.h>
#include <set>

namespace Kelm::Workbench {

namespace {

/// lld rejects the "-b <format>" with which the compiler begins the command line.
constexpr char LinkerScript[] = "#!/bin/sh\n[ \"$1\" = -b ] && shift 2\nexec ld.lld \"$@\"\n";

// The constructor calls this twice in its initialiser list, and the second call runs the FCompiler
// that the first one set. The fields must therefore stay declared in the order FCompiler,
// FVersion, FLinuxUnits.
std::string Ask(const std::string& ACompiler, const char* AQuestion)
{
    const auto answer = RunAndCapture({ACompiler, {AQuestion}});
    if (!answer.Succeeded())
        throw EBuildError(fmt::format("{} does not work: {}", ACompiler, Trim(answer.Output)));
    return Trim(answer.Output);
}

/// The folder appears whole or not at all, also when two processes set out to make it.
void ProvideFolder(const std::string& AFolder, const std::function<void(const std::string&)>& AFill)
{
    // An existing folder counts as complete and is never filled again, so a change to what a fill
    // writes does not reach folders made earlier.
    if (DirectoryExists(AFolder))
        return;
    // The draft lies beside its target, so that the move is a rename within one file system. The
    // piece of a new GUID keeps the drafts of two processes apart.
    const auto draft = AFolder + "." + TGuid::New().ToString().substr(1, 8);
    ForceDirectories(draft);
    // Runs after success too, when the move has left nothing to delete. A failure to clean up must
    // not hide the error that ended the fill.
    const TScopeGuard removeDraft([&] { CatchFailure([&] { DeleteTree(draft); }); });
    AFill(draft);
    try {
        MoveFile(draft, AFolder);
    } catch (const EOSError&) {
        // The move also fails when another process was quicker. Its folder is then used and this
        // draft dropped; without such a folder the error is a real one.
        if (!DirectoryExists(AFolder))
            throw;
    }
}

} // namespace

const TToolchain& TToolchain::Installed()
{
    // Made by the first caller while other threads wait. If the constructor throws, nothing is
    // kept and the next call tries again, so Free Pascal can be installed while the program runs.
    static const TToolchain toolchain;
    return toolchain;
}

// fpc is only a launcher; running the compiler that it names saves a process in every build.
TToolchain::TToolchain()
    : FCompiler(Ask(RequireTool("fpc", "to compile: install Free Pascal"), "-PB")), FVersion(Ask(FCompiler, "-iV")),
      FLinuxUnits(CombinePath(ExtractFileDir(RealPath(FCompiler)), "units/x86_64-linux"))
{
    // The first folder that contains rtl/inc wins, so FPCDIR goes before the usual place. When
    // neither does, FSourceFolder stays empty: the source lists are then empty and Win64 units
    // cannot be compiled.
    for (const auto& folder : {GetEnvironmentVariable("FPCDIR"), "/usr/share/fpcsrc/" + FVersion})
        if (FSourceFolder.empty() && !folder.empty() && DirectoryExists(CombinePath(folder, "rtl/inc")))
            FSourceFolder = folder;
}

std::string TToolchain::CacheFolder() const
{
    return CombinePath(LocalAppDataFolder(), "Kelm", "FreePascal-" + FVersion);
}

// The paths are not checked for existence. Without installed sources the result is empty, rather
// than a list of paths that lack their root.
TStringArray TToolchain::BelowSources(std::string_view AParent, std::initializer_list<std::string_view> AFolders) const
{
    TStringArray folders;
    if (!FSourceFolder.empty())
        for (const auto folder : AFolders)
            folders.push_back(CombinePath(FSourceFolder, AParent, folder));
    return folders;
}

// The order matters: PrepareBrowsingFolder keeps the first file of each unit name, so a target's
// own folders stand before the shared ones.
TStringArray TToolchain::RuntimeSourceFolders(TCompilerTarget ATarget) const
{
    if (ATarget == ctLinux64)
        return BelowSources("rtl", {"linux", "linux/x86_64", "unix", "x86_64", "inc", "objpas", "charmaps"});
    return BelowSources("rtl",
                        {"win64", "win", "win/wininc", "x86_64", "inc", "objpas", "objpas/sysutils", "objpas/classes"});
}

TStringArray TToolchain::UncompiledUnitFolders(TCompilerTarget ATarget) const
{
    if (ATarget == ctLinux64)
        return {};
    return BelowSources("packages",
                        {"rtl-objpas/src/win", "rtl-objpas/src/x86_64", "rtl-objpas/src/inc", "rtl-objpas/src/common",
                         "rtl-generics/src", "rtl-generics/src/inc", "fcl-base/src/win", "fcl-base/src"});
}

// Each package folder below FLinuxUnits gives four candidates, whether they exist or not:
// "fcl-base" gives packages/fcl-base/src/linux, then src/unix, src/inc and src.
TStringArray TToolchain::LinuxPackageSourceFolders() const
{
    TStringArray folders;
    for (const auto& package : ListDirectories(FLinuxUnits))
        std::ranges::move(
            BelowSources("packages/" + ExtractFileName(package), {"src/linux", "src/unix", "src/inc", "src"}),
            std::back_inserter(folders));
    return folders;
}

TStringArray TToolchain::SourceFolders(TCompilerTarget ATarget) const
{
    auto folders = RuntimeSourceFolders(ATarget);
    // Only the Linux64 runtime list lacks these two. For Win64 they come a second time, further
    // back, which leaves the first match as it was.
    std::ranges::move(BelowSources("rtl", {"objpas/sysutils", "objpas/classes"}), std::back_inserter(folders));
    std::ranges::move(ATarget == ctLinux64 ? LinuxPackageSourceFolders() : UncompiledUnitFolders(ATarget),
                      std::back_inserter(folders));
    return folders;
}

std::string TToolchain::FindCompiledUnit(std::string_view AUnitName, TCompilerTarget ATarget) const
{
    const auto file = LowerCase(AUnitName) + ".ppu";
    // For Linux64, UnitPath ends in "*", a pattern for the compiler and not a folder that can be
    // listed, so the search starts at FLinuxUnits. It looks there and one level down, in the
    // packages' folders.
    const auto root = ATarget == ctWin64 ? UnitPath(ATarget) : FLinuxUnits;
    if (FileExists(CombinePath(root, file)))
        return CombinePath(root, file);
    for (const auto& folder : ListDirectories(root))
        if (FileExists(CombinePath(folder, file)))
            return CombinePath(folder, file);
    return {};
}

std::optional<std::vector<std::string>> TToolchain::PredefinedSymbols(TCompilerTarget ATarget) const
{
    return Pascal::PredefinedSymbols(FCompiler, TargetSwitches(ATarget));
}

std::string TToolchain::UnitPath(TCompilerTarget ATarget) const
{
    return ATarget == ctWin64 ? CombinePath(CacheFolder(), "win64-units") : CombinePath(FLinuxUnits, "*");
}

void TToolchain::PrepareUnits(TCompilerTarget ATarget, const TBuildListener& AListener) const
{
    if (ATarget == ctWin64)
        ProvideFolder(UnitPath(ATarget), [&](const std::string& AFolder) { CompileWin64Units(AFolder, AListener); });
}

// AFolder is the draft of ProvideFolder, not yet UnitPath. An exception from any step discards it
// whole, and the next build starts afresh.
void TToolchain::CompileWin64Units(const std::string& AFolder, const TBuildListener& AListener) const
{
    if (FSourceFolder.empty())
        throw EBuildError("Win64 needs the sources of Free Pascal: install them, or name their folder in FPCDIR.");
    AListener.Report({okProgress, "Preparing the Win64 runtime"});

    const auto compile = [&](TStringArray ASwitches) {
        // -n keeps configuration files out, so that their search paths cannot bring in units of
        // another target. -Ur makes release units, which the compiler does not recompile even
        // where it finds their sources.
        ASwitches.insert(ASwitches.begin(), {"-n", "-Twin64", "-Ur", "-O2", "-Sg", "-FU" + AFolder});
        for (const auto& folder : RuntimeSourceFolders(ctWin64))
            ASwitches.insert(ASwitches.end(), {"-Fu" + folder, "-Fi" + folder});
        RunQuietly({FCompiler, ASwitches, AFolder}, AListener);
    };
    // The system unit comes first because every other unit uses it implicitly; -Us tells the
    // compiler not to load it while compiling it.
    compile({"-Us", CombinePath(FSourceFolder, "rtl/win64/system.pp")});
    compile({CombinePath(FSourceFolder, "rtl/win64/buildrtl.pp")});

    // Compiled here because the compiler crashes when it has to compile a unit that -Fa loads.
    const auto unit = CombinePath(AFolder, VersionUnitName);
    // The doubled braces are fmt's escape: the file reads {$R *.res}, where * stands for the
    // unit's own name. The .res beside it must therefore exist before the compile.
    ReplaceFileBytes(unit + ".pas",
                     fmt::format("unit {}; interface implementation {{$R *.res}} end.", VersionUnitName));
    ReplaceFileBytes(unit + ".res", ResourceFileWith({}, std::nullopt));
    compile({unit + ".pas"});
    DeleteFile(unit + ".pas");
    DeleteFile(unit + ".res");
}

std::string TToolchain::PrepareMapLinker() const
{
    // Checked on every call, also when the folder is there already, so that a missing ld.lld is
    // reported here and not by a failing link.
    RequireTool("ld.lld", "to write a MAP file for Linux64");
    const auto folder = CombinePath(CacheFolder(), "linker");
    // Both names get the same script, whichever the compiler looks for. Called with "-b
    // elf64-x86-64 -o app", it drops the first two arguments and runs "ld.lld -o app".
    ProvideFolder(folder, [](const std::string& AFolder) {
        for (const auto* name : {"ld", "ld.bfd"}) {
            ReplaceFileBytes(CombinePath(AFolder, name), LinkerScript);
            SetFileExecutable(CombinePath(AFolder, name));
        }
    });
    return folder;
}

std::string TToolchain::BrowsingFolder(TCompilerTarget ATarget) const
{
    return CombinePath(CacheFolder(), ATarget == ctWin64 ? "win64" : "linux64");
}

void TToolchain::PrepareBrowsingFolder(TCompilerTarget ATarget) const
{
    ProvideFolder(BrowsingFolder(ATarget), [&](const std::string& AFolder) {
        // Lower-case names of the units linked so far. The first file of a name wins, and since
        // sources are linked before object files, a unit with a source gets no .dcu. It also keeps
        // create_symlink from failing on a name that is taken.
        std::set<std::string> linked;
        const auto link = [&](const TStringArray& AFiles, const char* AExtension) {
            for (const auto& file : AFiles)
                if (const auto unit = LowerCase(ExtractFileStem(file)); linked.insert(unit).second)
                    std::filesystem::create_symlink(file, CombinePath(AFolder, unit + AExtension));
        };
        const auto packages = ATarget == ctLinux64 ? LinuxPackageSourceFolders() : UncompiledUnitFolders(ATarget);
        for (const auto& folders : {RuntimeSourceFolders(ATarget), packages})
            for (const auto& folder : folders)
                for (const auto* mask : {"*.pp", "*.pas"})
                    link(ListFiles(folder, mask), ".pas");
        // What has no Pascal source in those folders is offered as a compiled unit.
        link(ListFiles(ATarget == ctLinux64 ? FLinuxUnits : UnitPath(ATarget), "*.o", TSearchDepth::sdRecursive),
             ".dcu");
    });
    // The folder of both is the package that the SBOM engine finds the units in.
    if (const auto sbom = CombinePath(CacheFolder(), "FreePascal.cdx.json"); !FileExists(sbom))
        ReplaceFileBytes(sbom, RuntimeSbomText(FVersion, CombinePath(FLinuxUnits, "rtl/system.ppu")));
}

} // namespace Kelm::Workbench
