/*
 * Works out which file a project builds: its kind, its extension, and its name with prefix, suffix
 * and version. GetProjectOutputInfo starts from what the file name alone tells, so a missing or
 * unreadable project still gives an answer. The options of the project file then override that,
 * and for a Delphi program or library the directives in its source have the last word on the
 * extension. To judge directives under conditions, the code gathers the include folders and the
 * symbols that Free Pascal would define. C++Builder projects branch off at the start and use only
 * their own properties.
 */
#include "sbom/engine/detection/paths/Tools.PathResolver.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/CommandLine.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/ProgramExtension.h"
#include "sbom/engine/detection/paths/PathList.h"
#include "sbom/engine/detection/paths/ProjectDocument.h"
#include "sbom/engine/detection/units/SBOM.UnitGraph.h"
#include "sbom/engine/environment/Tools.global.IdePaths.h"
#include "sbom/engine/environment/Tools.global.Identity.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

namespace Kelm::Sbom {
namespace {

/// What the base groups of a Delphi project say about its output.
struct TOutputOptions
{
    // Comes only from groups without a condition, where the first value that is not empty wins;
    // for the other fields the last one read wins.
    std::string AppType;
    std::string GenDll;
    std::string GenPackage;
    std::string DllPrefix;
    std::string DllSuffix;
    std::string DllVersion;
};

// Tells whether a group belongs to the base configuration, either for all platforms or for the
// given one. For Win64, a condition on "$(Base)" or "$(Base_Win64)" passes and one on
// "$(Base_Win32)" alone does not. With an empty platform the base groups of all platforms pass.
bool IsBaseCondition(std::string_view ACondition, const std::string& APlatform)
{
    // The closing parenthesis in the search text keeps a platform from matching a longer name that
    // begins with it.
    return Contains(ACondition, "$(Base") && (!Contains(ACondition, "$(Base_") || APlatform.empty() ||
                                              ContainsText(ACondition, "$(Base_" + APlatform + ")"));
}

TOutputOptions ReadOutputOptions(const TProjectDocument& AProject, const std::string& APlatform)
{
    TOutputOptions options;
    for (const auto& group : AProject.PropertyGroups()) {
        // Later groups overwrite earlier ones, so a platform's base group further down the file
        // beats the general one. An element that is present but empty also overwrites, which lets
        // a platform clear an inherited prefix or suffix.
        const auto takeLast = [&](std::string_view AName, std::string& AValue) {
            for (const auto& property : group.Children(AName))
                AValue = Trim(property.Text());
        };
        const auto condition = group.Attribute("Condition");
        if (condition.empty()) {
            for (const auto& property : group.Children("AppType"))
                if (options.AppType.empty())
                    options.AppType = Trim(property.Text());
        } else if (IsBaseCondition(condition, APlatform)) {
            takeLast("GenDll", options.GenDll);
            takeLast("GenPackage", options.GenPackage);
        } else {
            // Groups with other conditions, such as those of a single build configuration, have no
            // say in the output name.
            continue;
        }
        takeLast("DllPrefix", options.DllPrefix);
        takeLast("DllSuffix", options.DllSuffix);
        takeLast("DllVersion", options.DllVersion);
    }
    return options;
}

std::string ResolveDllSuffix(const std::string& ASuffix)
{
    // Any other suffix goes into the name as written, with no macro expanded.
    if (!SameText(ASuffix, "$(Auto)"))
        return ASuffix;
    if (GetBDSRoot().empty())
        LOG.Log(LogLines::PathResolverAutoDllSuffixButBDS.English, llWarning);
    return ReplaceAll(GetBDSVersion(), ".", "");
}

std::string WindowsExtensionOf(const TProjectOutputInfo& AInfo)
{
    return AInfo.IsPackage ? ".bpl" : AInfo.IsLibrary ? ".dll" : ".exe";
}

// Needs Platform and the bare OutputBaseName to be set already, and must run only once per info,
// since the last line wraps the name in place. A package Foo on Linux with suffix "290" and
// version "1.2" becomes "bplFoo290.1.2" with the extension ".so".
void ApplyOutputOptions(TProjectOutputInfo& AInfo, const TOutputOptions& AOptions)
{
    // A stated AppType decides both flags, even against the extension of the project file. GenDll
    // counts only when there is none, and when neither speaks the caller's flags stay.
    if (!AOptions.AppType.empty()) {
        AInfo.AppType = AOptions.AppType;
        AInfo.IsPackage = SameText(AInfo.AppType, "Package");
        AInfo.IsLibrary = SameText(AInfo.AppType, "Library");
    } else if (SameText(AOptions.GenDll, "true")) {
        // GenPackage matters only together with GenDll: both true mean a package, GenDll alone a
        // library.
        AInfo.IsPackage = SameText(AOptions.GenPackage, "true");
        AInfo.IsLibrary = !AInfo.IsPackage;
    }

    AInfo.DllPrefix = AOptions.DllPrefix;
    // The flags must be final by now, because the extension and the default prefix are derived
    // from them.
    if (!IsLinuxPlatform(AInfo.Platform)) {
        AInfo.OutputExt = WindowsExtensionOf(AInfo);
    } else {
        AInfo.OutputExt = AInfo.IsProgram() ? "" : ".so";
        // The Linux defaults fill in only for a prefix that is empty; a stated one is kept.
        if (AInfo.DllPrefix.empty() && !AInfo.IsProgram())
            AInfo.DllPrefix = AInfo.IsPackage ? "bpl" : "lib";
    }
    AInfo.DllSuffix = ResolveDllSuffix(AOptions.DllSuffix);
    AInfo.DllVersion = AOptions.DllVersion.empty() ? "" : "." + AOptions.DllVersion;
    AInfo.OutputBaseName = AInfo.DllPrefix + AInfo.OutputBaseName + AInfo.DllSuffix + AInfo.DllVersion;
}

/// The symbols that Free Pascal defines for the build before it reads the source: its own for the platform, the
/// project's defines and those of its additional switches. Nothing where no compiler can tell.
std::optional<std::vector<std::string>> DefinedSymbols(const TProjectContext& AProject)
{
    // Each step depends on the one before: switches for the platform, then a compiler, then its
    // answer. If one is lacking, symbols stays empty and both blocks below are skipped, so the
    // defines are never passed on without the predefined symbols.
    const auto switches = Pascal::FreePascalTargetSwitches(AProject.Platform());
    const auto compiler = switches ? FindTool("fpc") : std::nullopt;
    auto symbols = compiler ? Pascal::PredefinedSymbols(*compiler, *switches) : std::nullopt;
    // Entries that begin with a macro reference are left out, since the list comes with such
    // macros unexpanded: "DEBUG;$(Other)" adds DEBUG alone.
    if (symbols)
        for (auto& define :
             SplitTrimmed(AProject.Document().ReadAccumulatedList(AProject.Platform(), AProject.Config(), "DCC_Define",
                                                                  TProjectDocument::lrPrepend),
                          ";"))
            if (!define.starts_with("$("))
                symbols->push_back(std::move(define));
    // The build hands the additional switches to the compiler after the defines; a configuration's own may take in
    // those of its parent as $(DCC_AdditionalSwitches).
    if (symbols)
        Pascal::ApplySymbolSwitches(*symbols, SplitCommandLine(AProject.Document().ReadAccumulatedList(
                                                  AProject.Platform(), AProject.Config(), "DCC_AdditionalSwitches",
                                                  TProjectDocument::lrReplace)));
    return symbols;
}

/// The units that the project names, by the `in` clauses of its source and by its items, as the workbench lists them.
TStringArray UnitFilesOf(const TProjectContext& AProject, const std::string& ASource)
{
    TStringArray written;
    // When the source yields no unit list, the items of the project file still count.
    for (auto& entry : GetUnitFileRefs(ASource).value_or(std::vector<TUnitFileRef>()))
        written.push_back(std::move(entry.FileName));
    // The items may name files other than Pascal sources, which are of no use here.
    std::ranges::copy_if(AProject.Document().ReferencedUnits(), std::back_inserter(written),
                         [](const std::string& AFile) { return HasExtension(AFile, ".pas"); });
    TStringArray units;
    const auto folder = ProjectFolderOf(AProject.File());
    // Relative names from both origins are taken from the folder of the project file, even if the
    // main source lies elsewhere.
    for (const auto& file : written)
        units.push_back(ResolveWrittenPath(file, folder));
    return units;
}

/// The folders of a path list of the project. A folder whose macro has no value is left out, as the search paths warn
/// of it.
TStringArray PathListOf(const TProjectContext& AProject, std::string_view AProperty)
{
    const TMacroContext context{AProject.Platform(), AProject.Config(), ProjectFolderOf(AProject.File())};
    TStringArray folders;
    // Each folder is expanded by itself, so an unresolved macro costs only that one entry and not
    // the whole list.
    for (const auto& folder :
         SplitTrimmed(AProject.Document().ReadAccumulatedList(AProject.Platform(), AProject.Config(), AProperty,
                                                              TProjectDocument::lrPrepend),
                      ";"))
        if (const auto expanded = TPathResolver::TryExpandMacros(folder, context); expanded)
            folders.push_back(ResolveWrittenPath(expanded.Text, context.ProjectDir));
    return folders;
}

/// Where the build lets the compiler look for an include file besides the folder of the file that includes it.
TStringArray IncludeFolders(const TProjectContext& AProject, const std::string& ASource)
{
    return Pascal::IncludeFoldersOf(ProjectFolderOf(AProject.File()), UnitFilesOf(AProject, ASource),
                                    PathListOf(AProject, "DCC_UnitSearchPath"),
                                    PathListOf(AProject, "DCC_IncludePath"));
}

/// The compiler gives a program or library the extension of the last {$EXTENSION} that its source reads for the
/// platform, whatever the options name; one under a condition that the symbols do not decide is left aside.
void ApplySourceExtension(TProjectOutputInfo& AInfo, const TProjectContext& AProject)
{
    // Without a readable main source the extension chosen from the options stands.
    const auto source = TPathResolver::GetMainSourceFile(AProject);
    const auto text = source.empty() ? std::nullopt : TryReadFileBytes(source);
    if (!text)
        return;
    const auto extensions =
        Pascal::OutputExtensionsOf(source, *text, IncludeFolders(AProject, source), DefinedSymbols(AProject));
    // The search runs from the back, so it stops at the last directive that surely applies. An
    // "scr" followed by an undecided "ocx" gives ".scr"; if all are undecided, the extension stays
    // as it was.
    const auto last = std::ranges::find_if(extensions.rbegin(), extensions.rend(),
                                           [](const auto& AExtension) { return !AExtension.Conditional; });
    if (last != extensions.rend())
        AInfo.OutputExt = "." + last->Text;
}

// The ProjectType decides first. One that is not in the table falls back to the AppType of a group
// without a condition, and then to "Application".
std::string CppAppTypeOf(const TProjectDocument& AProject)
{
    static constexpr std::pair<std::string_view, std::string_view> AppTypes[] = {
        {"CppPackage", "Package"},
        {"CppConsoleApplication", "Console"},
        {"CppManagedConsoleApp", "Console"},
        {"CppDynamicLibrary", "Library"},
        {"CppActiveLibrary", "Library"},
        {"VCppStyleDLL", "Library"},
        {"CppManagedDynamicLibrary", "Library"},
        {"CppStaticLibrary", "StaticLibrary"}};

    const auto projectType = Trim(AProject.ReadCppProperty("ProjectType"));
    for (const auto& [name, appType] : AppTypes)
        if (SameText(name, projectType))
            return std::string(appType);
    const auto stated = Trim(AProject.ReadUnconditionalProperty("AppType"));
    return stated.empty() ? "Application" : stated;
}

// Platform stays empty in the result, and of the affixes only the suffix is read.
TProjectOutputInfo GetCppProjectOutputInfo(const TProjectContext& AProject)
{
    // These starting values are what the caller gets if the file is missing or cannot be read.
    TProjectOutputInfo info{.OutputExt = ".exe", .OutputBaseName = ExtractFileStem(AProject.File())};
    if (!FileExists(AProject.File())) {
        LOG.Log(Format(LogLines::PathResolverCbprojNotFoundFor.English, AProject.File()), llWarning);
        return info;
    }
    try {
        const auto& project = AProject.Document();
        info.AppType = CppAppTypeOf(project);
        const bool isStatic = SameText(info.AppType, "StaticLibrary");
        info.IsPackage = SameText(info.AppType, "Package");
        // A static library counts as a library too, so the next line must ask for it first;
        // otherwise it would get ".dll" instead of ".lib".
        info.IsLibrary = isStatic || SameText(info.AppType, "Library");
        info.OutputExt = isStatic ? ".lib" : WindowsExtensionOf(info);
        info.DllSuffix = ResolveDllSuffix(Trim(project.ReadCppProperty("DllSuffix")));
        info.OutputBaseName += info.DllSuffix;
        LOG.Log(Format(LogLines::PathResolverCbprojOutputIdentity.English, info.OutputFileName(), info.AppType));
    } catch (const std::exception& error) {
        // Values set before the error are kept, so the result may be partly filled.
        LOG.Log(Format(LogLines::PathResolverErrorReadingCbprojOutput.English, error.what()), llError);
    }
    return info;
}

} // namespace

std::string TProjectOutputInfo::MapFileName() const
{
    // On Linux the map name follows the full file name, as in "libFoo.so.map"; elsewhere it
    // replaces the extension, as in "Foo.map".
    return (IsLinuxPlatform(Platform) ? OutputFileName() : OutputBaseName) + ".map";
}

TProjectOutputInfo TPathResolver::GetProjectOutputInfo(const TProjectContext& AProject)
{
    const auto& file = AProject.File();
    if (IsCppProject(file))
        return GetCppProjectOutputInfo(AProject);

    // The name is still the bare stem here; ApplyOutputOptions adds the affixes.
    TProjectOutputInfo info{.OutputBaseName = ExtractFileStem(file), .Platform = AProject.Platform()};
    // A first guess from the extension, which holds only if the options do not say otherwise.
    info.IsPackage = HasExtension(file, ".dpk");
    info.AppType = info.IsPackage ? "Package" : "";
    info.OutputExt = WindowsExtensionOf(info);

    const auto dproj = ResolvePathCase(ChangeFileExt(file, ".dproj"));
    if (!FileExists(dproj)) {
        LOG.Log(Format(LogLines::PathResolverDprojNotFoundFor.English, dproj), llWarning);
        return info;
    }
    try {
        // A ".dpr" or ".dpk" has its options in the project file beside it.
        const auto& project = dproj == file ? AProject : TProjectContext(dproj);
        ApplyOutputOptions(info, ReadOutputOptions(project.Document(), AProject.Platform()));
        // Packages keep the extension set from the options. An empty platform also skips this
        // step, which spares callers that only want the kind of project from reading the source
        // and asking the compiler. For passes on the caller's platform and configuration, as the
        // context may have been made anew for the project file.
        if (!info.IsPackage && !AProject.Platform().empty())
            ApplySourceExtension(info, project.For(AProject.Platform(), AProject.Config()));
    } catch (const std::exception& error) {
        // An error while reading the source leaves the name and extension from the options in
        // place.
        LOG.Log(Format(LogLines::PathResolverErrorReadingOutputInfo.English, error.what()), llError);
    }
    return info;
}

} // namespace Kelm::Sbom
