/*
 * Prepares the resource files of a build and answers with the switches that bring the version
 * information into the output. Scripts are compiled first, for either target; then the version
 * goes into an assembled note for Linux, or for Windows into the project's own resource file if
 * the main source asks for one, and otherwise into a version unit. Files in the unit folder are
 * rewritten only when their content changes, and their names all come from VersionFile.
 */
#include "workbench/compiler/Resources.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/runtime/Regex.h"
#include "workbench/compiler/BuildTools.h"
#include "workbench/compiler/Toolchain.h"

namespace Kelm::Workbench {

namespace {

constexpr char ResourceExtension[] = ".res";
constexpr char UnitExtension[] = ".ppu";
constexpr char NoteSourceExtension[] = ".s";
/// Not ".o", which readers of the MAP file would take for a unit.
constexpr char NoteExtension[] = ".note";

std::string VersionFile(const std::string& AUnitFolder, const char* AExtension)
{
    return CombinePath(AUnitFolder, VersionUnitName) + AExtension;
}

void CompileScript(const TResourceScript& AScript, const TBuildRequest& ARequest, const TBuildListener& AListener)
{
    const auto source = GetFileFacts(AScript.Source);
    const auto output = GetFileFacts(AScript.Output);
    // Equal times count as out of date, since an edit may fall within the clock's resolution. If
    // either file is missing, the resource compiler runs as well.
    if (ARequest.Action == baMake && source && output && output->Modified > source->Modified)
        return;
    AListener.Report({okProgress, "Compiling resources", AScript.Source});
    ForceDirectories(ExtractFileDir(AScript.Output));
    const auto codePage = ARequest.ResourceCodePage.empty() ? "1252" : ARequest.ResourceCodePage;
    // The compiler runs in the script's folder, so relative names inside the script resolve there;
    // AScript.Output must therefore be a full path. The "./" keeps a file name that begins with
    // "-" from being read as an option.
    RunQuietly({RequireTool("llvm-rc", "to compile resource scripts"),
                {"/C", codePage, "/FO", AScript.Output, "./" + ExtractFileName(AScript.Source)},
                ExtractFileDir(AScript.Source)},
               AListener);
}

/// "{$R *.res}" in the main source names a file that the IDE is expected to provide.
bool WantsProjectResource(const TBuildRequest& ARequest)
{
    // Matches "{$R *.res}" and "{$RESOURCE '*.res'}" in any letter case, but not a directive that
    // names a particular file, such as "{$R icons.res}".
    static const TRegex directive(R"((?i)\{\$R(ESOURCE)?\s+'?\*\.res'?\s*\})");
    return directive.IsMatch(ReadAllText(ARequest.MainSource));
}

void ProvideProjectResource(const TBuildRequest& ARequest)
{
    const auto file = ResolvePathCase(ChangeFileExt(ARequest.MainSource, ResourceExtension));
    const auto existing = TryReadFileBytes(file);
    // Without version information an existing file stays untouched, and a missing one is still
    // created because the directive needs a file to link. With it, the existing content is handed
    // on as the base of the new file.
    if (ARequest.Version || !existing)
        WriteIfChanged(file, ResourceFileWith(existing.value_or(""), ARequest.Version));
}

/// The linker looks for a unit's resource file beside the compiled unit, so each unit folder gets a copy of that.
void ProvideVersionUnit(const TBuildRequest& ARequest)
{
    const auto runtime = TToolchain::Installed().UnitPath(ctWin64);
    // The compiled unit is copied from the toolchain as it is; what differs between projects is
    // the resource file written next to it.
    WriteIfChanged(VersionFile(ARequest.UnitFolder, UnitExtension), ReadFileBytes(VersionFile(runtime, UnitExtension)));
    WriteIfChanged(VersionFile(ARequest.UnitFolder, ResourceExtension), ResourceFileWith({}, ARequest.Version));
}

std::string AssembleNote(const TBuildRequest& ARequest, const TBuildListener& AListener)
{
    const auto source = VersionFile(ARequest.UnitFolder, NoteSourceExtension);
    const auto note = VersionFile(ARequest.UnitFolder, NoteExtension);
    // The old note has to go before the assembler runs. If it stayed and the assembler failed, the
    // next build would find the source unchanged and the note present, and would link outdated
    // information.
    if (WriteIfChanged(source, ResourceNoteSource(ARequest.Version, ARequest.Description)))
        DeleteFile(note);
    if (!FileExists(note))
        RunQuietly({RequireTool("as", "to embed the version information"), {"-o", note, source}}, AListener);
    return note;
}

} // namespace

TStringArray PrepareResources(const TBuildRequest& ARequest, const TBuildListener& AListener)
{
    for (const auto& script : ARequest.ResourceScripts)
        CompileScript(script, ARequest, AListener);
    const bool hasProjectResource = WantsProjectResource(ARequest);
    if (hasProjectResource)
        ProvideProjectResource(ARequest);

    // The compiler splits what it passes on to the linker at blanks.
    if (ARequest.Target == ctLinux64)
        return ARequest.Version || !ARequest.Description.empty()
                   ? TStringArray{"-k\"" + AssembleNote(ARequest, AListener) + "\""}
                   : TStringArray{};
    // A project resource already holds the version by now, so adding the version unit would link
    // it twice.
    if (!ARequest.Version || hasProjectResource)
        return {};
    ProvideVersionUnit(ARequest);
    // -Fa makes the compiler load the unit as if the program used it, so the main source needs no
    // change.
    return {std::string("-Fa") + VersionUnitName};
}

// Lists the names for both targets, whether or not the files exist. An extension added for another
// generated file belongs in this list too.
TStringArray GeneratedVersionFiles(const std::string& AUnitFolder)
{
    TStringArray files;
    for (const auto* extension : {ResourceExtension, UnitExtension, NoteSourceExtension, NoteExtension})
        files.push_back(VersionFile(AUnitFolder, extension));
    return files;
}

} // namespace Kelm::Workbench
