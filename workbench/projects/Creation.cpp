/*
 * Turns a creator object into files on the disk and an open module. CreateFromCreator chooses the
 * path by the interface that the creator implements. Both paths ask the creator for names and
 * text, use the workbench's default text where it hands over no file, write the files and then
 * open the module from them. A new project joins the workspace, while a new module is entered in
 * the project that the creator gives as its owner.
 */
#include "workbench/projects/Creation.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "workbench/projects/FormFile.h"

namespace Kelm::Workbench {

namespace {

// A null file leaves the text to the workbench. A file with an empty source is taken as it is, and
// ADefault is not run for it.
std::string SourceOf(const TRef<IOTAFile>& AFile, const std::function<std::string()>& ADefault)
{
    return AFile ? AFile->GetSource() : ADefault();
}

void WriteNewFile(const std::string& APath, std::string_view AText)
{
    // The folder is made first, so a creator may name a path in a folder that does not exist yet.
    ForceDirectories(ExtractFileDir(APath));
    ReplaceFileBytes(APath, AText);
}

TRef<IOTAModule> CreateProject(TWorkspace& AWorkspace, IOTAProjectCreator& ACreator)
{
    const auto source = ExpandFileName(ACreator.GetFileName());
    const auto kind = ACreator.GetCreatorType();
    const auto name = ExtractFileStem(source);
    const auto text = SourceOf(ACreator.NewProjectSource(name), [&] { return DefaultProjectSource(kind, name); });
    WriteNewFile(source, text);
    // The source links the .res beside it, so App1.dpr needs an App1.res before the first build.
    // One that is there already is kept, as it may hold resources.
    if (const auto resource = ChangeFileExt(source, ".res"); ContainsText(text, "{$R *.res}") && !FileExists(resource))
        WriteNewFile(resource, EmptyResourceFile());

    const auto project = MakeRef<TProject>(AWorkspace.Modules(), ResolvePathCase(source));
    // Framework and platforms come with a later interface. A creator without it yields empty
    // values, which SetUpNew skips, so that the project keeps what it has.
    auto* later = dynamic_cast<IOTAProjectCreator160*>(&ACreator);
    project->SetUpNew(kind, later ? later->GetFrameworkType() : "", later ? later->GetPlatforms() : TStringArray(),
                      later ? later->GetPreferredPlatform() : "");
    // The creator sets its options before the project joins the workspace and before it is shown.
    if (later)
        later->SetInitialOptions(project);
    AWorkspace.Join(project);
    if (ACreator.GetShowSource())
        project->Show();
    return project;
}

/// A form's framework: what its unit links, else what its project uses.
std::string FormFileExtension(std::string_view AUnitSource, const TProject* AOwner)
{
    // The directive in the source outranks the project, and .fmx is tested first, so it wins if
    // both directives occur. With neither directive and no owner the result is .dfm.
    if (ContainsText(AUnitSource, "{$R *.fmx}"))
        return ".fmx";
    if (ContainsText(AUnitSource, "{$R *.dfm}"))
        return ".dfm";
    return AOwner && SameText(AOwner->GetFrameworkType(), "FMX") ? ".fmx" : ".dfm";
}

TRef<TIdeModule> OpenFormUnit(TModuleList& AModules, const std::string& AUnit, const std::string& AFormFile)
{
    // The opening is announced before the files are read, and the module enters the list last. If
    // its constructor throws, the list has not gained a half-made module.
    AModules.AnnounceOpening(AUnit);
    auto module = MakeRef<TFormUnitModule>(AModules, AUnit, AFormFile);
    AModules.Add(module);
    return module;
}

TRef<IOTAModule> CreateModule(TWorkspace& AWorkspace, IOTAModuleCreator& ACreator)
{
    const auto file = ExpandFileName(ACreator.GetImplFileName());
    const auto kind = ACreator.GetCreatorType();
    const auto unit = ExtractFileStem(file);
    const auto form = ACreator.GetFormName();
    const auto ancestor = ACreator.GetAncestorName();
    // Null when the creator has no owner or one that is not a TProject. The new files then enter
    // no project, and the form's extension rests on the source alone.
    auto* owner = dynamic_cast<TProject*>(ACreator.GetOwner().Get());

    const auto text = SourceOf(ACreator.NewImplSource(unit, form, ancestor), [&] {
        return SameText(kind, "Text")
                   ? std::string()
                   : CrLfLines({"unit " + unit + ";", "", "interface", "", "implementation", "", "end."});
    });
    WriteNewFile(file, text);
    // The extension depends on the text, so the source must be known first: Unit2.pas with {$R
    // *.fmx} gets Unit2.fmx.
    const auto formFile = ChangeFileExt(file, FormFileExtension(text, owner));
    if (SameText(kind, "Form"))
        WriteNewFile(formFile, SourceOf(ACreator.NewFormFile(form, ancestor), [&] {
                         // A form called Form1 gives "object Form1: TForm1" and "end", enough for
                         // TFormFileEditor to read the root from.
                         return CrLfLines({"object " + form + ": T" + form, "end"});
                     }));

    // The form designer opens a form with its unit; without it the form's root is known from the first line.
    const bool designs = AWorkspace.Modules().HasModuleFactory();
    const auto module = SameText(kind, "Form") && !designs
                            ? OpenFormUnit(AWorkspace.Modules(), ResolvePathCase(file), ResolvePathCase(formFile))
                            : AWorkspace.Modules().OpenText(ResolvePathCase(file));
    // This follows the writing of both files, because the project looks for the form file beside
    // the unit when it takes the unit in. A "Text" file goes in as no unit and gets no entry in
    // the uses clause.
    if (owner)
        owner->AddNewFile(module->GetFileName(), !SameText(kind, "Text"), ACreator.GetMainForm());
    if (ACreator.GetShowSource())
        module->Show();
    return module;
}

} // namespace

TRef<IOTAModule> CreateFromCreator(TWorkspace& AWorkspace, IOTACreator& ACreator)
{
    // The project interface is tested first, so a creator that implements both interfaces makes a
    // project.
    if (auto* project = dynamic_cast<IOTAProjectCreator*>(&ACreator))
        return CreateProject(AWorkspace, *project);
    if (auto* module = dynamic_cast<IOTAModuleCreator*>(&ACreator))
        return CreateModule(AWorkspace, *module);
    return nullptr;
}

std::string DefaultProjectSource(std::string_view AKind, const std::string& AName)
{
    if (SameText(AKind, "Package"))
        return CrLfLines({"package " + AName + ";", "", "{$R *.res}", "", "requires", "  rtl;", "", "end."});
    if (SameText(AKind, "Library"))
        return CrLfLines(
            {"library " + AName + ";", "", "uses", "  SysUtils,", "  Classes;", "", "{$R *.res}", "", "begin", "end."});
    if (SameText(AKind, "Console"))
        return CrLfLines({"program " + AName + ";", "", "{$IFDEF MSWINDOWS}{$APPTYPE CONSOLE}{$ENDIF}", "",
                          "{$R *.res}", "", "uses", "  SysUtils;", "", "begin", "  try",
                          "    { TODO -oUser -cConsole Main : Insert code here }", "  except", "    on E: Exception do",
                          "      Writeln(E.ClassName, ': ', E.Message);", "  end;", "end."});
    // Any other kind gets a VCL application. Of the default sources this one has the
    // Application.Run line, in front of which AddFormCreation puts new forms.
    return CrLfLines({"program " + AName + ";", "", "uses", "  Vcl.Forms;", "", "{$R *.res}", "", "begin",
                      "  Application.Initialize;", "  Application.MainFormOnTaskbar := True;", "  Application.Run;",
                      "end."});
}

// The length 16 is given because the literal contains zero bytes and would otherwise end at the
// first one. Another 16 zero bytes make up the 32 that the header states as its size (0x20).
std::string EmptyResourceFile()
{
    // The header of the null entry that opens every 32-bit resource file: no data, a header of 32 bytes, and the
    // numeric type and name 0.
    return std::string("\0\0\0\0\x20\0\0\0\xFF\xFF\0\0\xFF\xFF\0\0", 16) + std::string(16, '\0');
}

} // namespace Kelm::Workbench
