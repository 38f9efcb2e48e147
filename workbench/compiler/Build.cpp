#include "workbench/compiler/Build.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "workbench/compiler/BuildTools.h"
#include "workbench/compiler/CompilerOutput.h"
#include "workbench/compiler/CompilerSwitches.h"
#include "workbench/compiler/PackageLibrary.h"
#include "workbench/compiler/Resources.h"
#include "workbench/compiler/SegmentMap.h"
#include "workbench/compiler/Toolchain.h"
#include "workbench/compiler/UnitFolder.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelm::Workbench {

namespace {

/// What an error of the build says, with the German form that an error of the platform carries.
TBuildOutput ErrorOutput(TOutputKind AKind, const std::exception& AError)
{
    const auto* own = dynamic_cast<const Exception*>(&AError);
    return {.Kind = AKind, .Text = AError.what(), .GermanText = own ? own->GermanMessage : std::string()};
}

/// The linker's response files, "link<process id>.res", which a failed link leaves beside the output.
TStringArray LinkerResponseFiles(const std::string& AFolder)
{
    auto files = ListFiles(AFolder, "link*.res");
    std::erase_if(files, [](const std::string& AFile) {
        const auto number = ExtractFileStem(AFile).substr(4);
        return number.empty() || !std::ranges::all_of(number, IsAsciiDigit);
    });
    return files;
}

class TBuild
{
public:
    TBuild(const TBuildRequest& ARequest, const TBuildListener& AListener)
        : FRequest(ARequest), FListener(AListener), FToolchain(TToolchain::Installed())
    {}

    bool Make() const
    {
        RunEvent(FRequest.PreBuild);
        const auto before = FRequest.PostBuildOnlyIfChanged ? TryReadFileBytes(FRequest.OutputFile) : std::nullopt;
        // A compile that fails leaves none of the folders it made that it did not fill: no clean would remove them.
        TNewFolders units(FRequest.UnitFolder);
        TNewFolders output(ExtractFileDir(FRequest.OutputFile));
        if (!Compile())
            return false;
        units.Keep();
        output.Keep();
        if (FRequest.WritesMap)
            FinishMap();
        if (!before || before != TryReadFileBytes(FRequest.OutputFile))
            RunEvent(FRequest.PostBuild);
        return true;
    }

    TStringArray CleanedFiles() const
    {
        const auto units = Units();
        TStringArray files{FRequest.OutputFile, FRequest.MapFile};
        for (const auto& script : FRequest.ResourceScripts) {
            files.push_back(script.Output);
            if (auto copy = units.CopyOf(script.Output))
                files.push_back(std::move(*copy));
        }
        std::ranges::move(units.GeneratedFiles(), std::back_inserter(files));
        std::ranges::move(LinkerResponseFiles(ExtractFileDir(FRequest.OutputFile)), std::back_inserter(files));
        if (FRequest.Package)
            std::ranges::move(PackageLibraryFiles(), std::back_inserter(files));
        return files;
    }

    /// Besides what a clean removes, the linker's own MAP file, the resource that the program source asks for and the
    /// output's other names.
    TStringArray WrittenFiles() const
    {
        auto files = CleanedFiles();
        files.insert(files.end(), FRequest.OtherOutputFiles.begin(), FRequest.OtherOutputFiles.end());
        files.push_back(ChangeFileExt(FRequest.OutputFile, ".map"));
        files.push_back(ChangeFileExt(FRequest.MainSource, ".res"));
        std::ranges::move(FilesNamedBySwitches(FRequest), std::back_inserter(files));
        return files;
    }

    bool Clean() const
    {
        bool allGone = true;
        for (const auto& file : CleanedFiles())
            try {
                if (DeleteFile(file))
                    FListener.Report({.Kind = okLog, .Text = "Deleted " + file, .GermanText = "Gelöscht: " + file});
            } catch (const EOSError& error) {
                FListener.Report(ErrorOutput(okError, error));
                allGone = false;
            }
        for (const auto& folder : OutputFolders())
            RemoveEmptiedFolders(folder);
        return allGone;
    }

private:
    TUnitFolder Units() const
    {
        auto folders = FRequest.SearchPath;
        std::ranges::move(FToolchain.UncompiledUnitFolders(FRequest.Target), std::back_inserter(folders));
        return {FRequest.UnitFolder, FRequest.MainSource, folders};
    }

    /// The folders that the output options name: builds make them, and a clean takes them away where it leaves them
    /// empty.
    TStringArray OutputFolders() const
    {
        TStringArray folders{FRequest.UnitFolder, ExtractFileDir(FRequest.OutputFile)};
        for (const auto& script : FRequest.ResourceScripts)
            folders.push_back(ExtractFileDir(script.Output));
        return folders;
    }

    /// Takes AFolder away where it is empty, and the folders between it and the project's folder that this leaves
    /// empty. The project's folder and what lies around a folder outside it are the person's, and so is a link.
    void RemoveEmptiedFolders(const std::string& AFolder) const
    {
        const auto& project = FRequest.WorkingFolder;
        const bool isInProject = IsPathInside(AFolder, project);
        for (auto folder = ExcludeTrailingPathDelimiter(AFolder); !IsPathInside(project, folder);
             folder = ExtractFileDir(folder)) {
            if (IsSymbolicLink(folder) || !IsEmptyFolder(folder) || !RemoveEmptiedFolder(folder) || !isInProject)
                return;
        }
    }

    static bool IsEmptyFolder(const std::string& AFolder)
    {
        const auto entries = TryListDirectory(AFolder);
        return entries && entries->empty();
    }

    bool RemoveEmptiedFolder(const std::string& AFolder) const
    {
        try {
            if (!RemoveEmptyDirectory(AFolder))
                return false;
        } catch (const EOSError& error) {
            FListener.Report(ErrorOutput(okWarning, error));
            return false;
        }
        FListener.Report(
            {.Kind = okLog, .Text = "Deleted folder " + AFolder, .GermanText = "Ordner gelöscht: " + AFolder});
        return true;
    }

    void RunEvent(const TBuildEvent& AEvent) const
    {
        if (AEvent.Command.empty())
            return;
        FListener.Report({okProgress, AEvent.Command});
        FListener.Report({okLog, AEvent.Command});
        const int exitCode = RunBuildTool({"/bin/sh", {"-c", AEvent.Command}, FRequest.WorkingFolder}, FListener);
        if (exitCode != 0 && !AEvent.IgnoreExitCode)
            throw EBuildError(fmt::format("The command \"{}\" exited with code {}.", AEvent.Command, exitCode));
    }

    TStringArray PrepareCompilation(const TBuildRequest& ARequest) const
    {
        DeleteFile(ARequest.MapFile);
        FToolchain.PrepareUnits(ARequest.Target, FListener);

        auto switches = CodeSwitches(ARequest, FToolchain);
        Units().DiscardOutdated(switches);
        std::ranges::move(PrepareResources(ARequest, FListener), std::back_inserter(switches));
        std::ranges::move(OutputSwitches(ARequest, FToolchain), std::back_inserter(switches));
        return switches;
    }

    bool RunCompiler(TStringArray ASwitches) const
    {
        const TProcessOptions compiler{FToolchain.Compiler(), std::move(ASwitches), FRequest.WorkingFolder};
        FListener.Report({okLog, CommandLineOf(compiler)});
        TCompilerOutput output(FRequest.WorkingFolder, FToolchain.SourceFolder(), FListener.Report);
        const int exitCode = RunBuildTool(compiler, FListener, [&](std::string_view ALine) { output.ReadLine(ALine); });
        if (exitCode != 0 && !output.HasErrors())
            throw EBuildError(fmt::format("The compiler exited with code {}.", exitCode));
        return exitCode == 0;
    }

    bool Compile() const { return FRequest.Package ? CompilePackage() : RunCompiler(PrepareCompilation(FRequest)); }

    /// A package is built as a library of the workbench's making, whose source lies among the units.
    TBuildRequest LibraryRequest() const
    {
        auto library = FRequest;
        library.MainSource = CombinePath(FRequest.UnitFolder, PackageLibraryName(*FRequest.Package) + ".lpr");
        library.IsLibrary = true;
        library.Package.reset();
        return library;
    }

    /// Not .pas: the package's sources are looked for near its library by that extension.
    std::string HeldUnitsFile() const { return CombinePath(FRequest.UnitFolder, std::string(HeldUnitsUnit) + ".pp"); }

    /// The sources that a package's build writes, and what the compiler makes of them.
    TStringArray PackageLibraryFiles() const
    {
        const auto library = LibraryRequest();
        TStringArray files{library.MainSource, HeldUnitsFile()};
        for (const auto* extension : {".ppu", ".o", ".rsj"})
            files.push_back(ChangeFileExt(HeldUnitsFile(), extension));
        std::ranges::move(TUnitFolder(library.UnitFolder, library.MainSource, {}).GeneratedFiles(),
                          std::back_inserter(files));
        return files;
    }

    /// The units first, each on its own, so that ppudump can tell which of them have a `Register`.
    bool CompilePackage() const
    {
        const auto library = LibraryRequest();
        FToolchain.PrepareUnits(library.Target, FListener);
        Units().DiscardOutdated(CodeSwitches(library, FToolchain));

        TStringArray registering;
        for (const auto& unit : FRequest.Package->Units) {
            auto unitSwitches = CodeSwitches(library, FToolchain);
            std::ranges::move(UnitSwitches(library, unit), std::back_inserter(unitSwitches));
            if (!RunCompiler(std::move(unitSwitches)))
                return false;
            if (DeclaresRegister(CompiledUnit(unit)))
                registering.push_back(unit);
        }
        WriteIfChanged(HeldUnitsFile(), HeldUnitsSource());
        WriteIfChanged(library.MainSource, PackageLibrarySource(*FRequest.Package, registering));
        return RunCompiler(PrepareCompilation(library));
    }

    std::string CompiledUnit(const std::string& AUnitSource) const
    {
        const auto file = CombinePath(FRequest.UnitFolder, ExtractFileStem(AUnitSource) + ".ppu");
        return LocateFile(file).value_or(file);
    }

    /// What the workbench adds to a program is no unit of the user's, and the IDE's compiler would not name it.
    TStringArray HiddenUnits() const
    {
        TStringArray units{VersionUnitName};
        if (FRequest.Package)
            units.insert(units.end(), {ExtractFileStem(LibraryRequest().MainSource), HeldUnitsUnit});
        return units;
    }

    void FinishMap() const
    {
        const auto written = ChangeFileExt(FRequest.OutputFile, ".map");
        const auto linkerMap = ReadFileBytes(written);
        if (FRequest.Target == ctWin64) {
            ReplaceFileBytes(FRequest.MapFile, WithSegmentTable(linkerMap, HiddenUnits()));
        } else {
            ReplaceFileBytes(FRequest.MapFile, WithoutUnits(linkerMap, HiddenUnits()));
            if (written != FRequest.MapFile)
                DeleteFile(written);
        }
        FToolchain.PrepareBrowsingFolder(FRequest.Target);
    }

    const TBuildRequest& FRequest;
    const TBuildListener& FListener;
    const TToolchain& FToolchain;
};

} // namespace

bool RunBuild(const TBuildRequest& ARequest, const TBuildListener& AListener)
{
    try {
        const TBuild build(ARequest, AListener);
        return ARequest.Action == baClean ? build.Clean() : build.Make();
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& error) {
        AListener.Report(ErrorOutput(okFatal, error));
        return false;
    }
}

TStringArray FilesOfBuild(const TBuildRequest& ARequest)
{
    const TBuildListener unheard;
    return TBuild(ARequest, unheard).WrittenFiles();
}

} // namespace Kelm::Workbench
