/*
 * Answers the questions the IDE asks while it creates a module or a project, and builds the Pascal
 * and form texts it receives. A caller fills a spec and wraps it with NewModuleCreator or
 * NewProjectCreator, and the IDE then calls the creator back for names, flags and sources. The
 * callbacks read one constant copy of the spec, so their answers agree whatever order they come
 * in. Texts supplied by the caller win over the templates, and for a project without either the
 * IDE gets a null and writes its own source.
 */
#include "mcp/tools/project/create/Kelm.MCP.Project.Creators.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/os/Path.h"

#include <algorithm>

namespace Kelm::Mcp {

namespace {

TRef<IOTAFile> TextAsIOTAFile(const std::string& AText)
{
    // Null means that no text is supplied, which differs from a file object with empty content.
    return AText.empty() ? nullptr : StringToIOTAFile(AText);
}

bool IsFormKind(TMcpModuleKind AKind)
{
    return AKind == mkForm || AKind == mkFrame || AKind == mkDataModule;
}

bool IsFmx(const TMcpModuleSpec& ASpec)
{
    return SameText(ASpec.Framework, "FMX");
}

std::string UsesList(const TMcpModuleSpec& ASpec)
{
    // A data module gets the same two units under either framework, since it has no visual
    // surface. The unit of a project form used as ancestor follows on its own line, so that the
    // class declaration below can name its type.
    std::string list = ASpec.Kind == mkDataModule ? "System.SysUtils, System.Classes"
                       : IsFmx(ASpec)             ? "System.SysUtils, System.Types, System.UITypes, System.Classes, "
                                                    "System.Variants,\r\n  FMX.Types, FMX.Graphics, FMX.Controls, FMX.Forms, "
                                                    "FMX.Dialogs"
                                      : "Winapi.Windows, Winapi.Messages, System.SysUtils, System.Variants, "
                                        "System.Classes,\r\n  Vcl.Graphics, Vcl.Controls, Vcl.Forms, Vcl.Dialogs";
    if (!ASpec.AncestorUnit.empty())
        list += ",\r\n  " + ASpec.AncestorUnit;
    return list;
}

std::string FormUnitTemplate(const TMcpModuleSpec& ASpec, const std::string& AUnitName)
{
    // With FormName Main and Ancestor Form this yields "TMain = class(TForm)". FormFileTemplate
    // builds the same class name, and the two must stay alike or the form file would name a class
    // that the unit does not declare.
    const auto className = "T" + ASpec.FormName;
    auto text =
        CrLfLines({"unit " + AUnitName + ";", "", "interface", "", "uses", "  " + UsesList(ASpec) + ";", "", "type",
                   "  " + className + " = class(T" + ASpec.Ancestor + ")", "  private", "  public", "  end;", ""});
    // Forms and data modules get a global instance variable, named like the form; a frame unit
    // gets none.
    if (ASpec.Kind != mkFrame)
        text += CrLfLines({"var", "  " + ASpec.FormName + ": " + className + ";", ""});
    text += CrLfLines({"implementation", ""});
    // A data module is stored as .dfm even under FMX. The CLASSGROUP directive is what ties it to
    // one framework, so that the designer offers the matching components. AddFormFileProblems
    // relies on the same choice of extension.
    if (ASpec.Kind == mkDataModule)
        text +=
            CrLfLines({IsFmx(ASpec) ? "{%CLASSGROUP 'FMX.Controls.TControl'}" : "{%CLASSGROUP 'Vcl.Controls.TControl'}",
                       "", "{$R *.dfm}", ""});
    else
        text += CrLfLines({IsFmx(ASpec) ? "{$R *.fmx}" : "{$R *.dfm}", ""});
    return text + CrLfLines({"end."});
}

std::vector<std::string> FormProperties(const TMcpModuleSpec& ASpec)
{
    const auto& name = ASpec.FormName;
    // The order of the tests matters: data modules go first because they ignore the framework,
    // then both sorts of frames, so that what remains is a form.
    if (ASpec.Kind == mkDataModule)
        return {"  Height = 480", "  Width = 640"};
    // FMX sizes are floating-point values under Size, while the VCL frame below uses whole pixels
    // in Width and Height.
    if (ASpec.Kind == mkFrame && IsFmx(ASpec))
        return {"  Size.Width = 640.000000000000000000", "  Size.Height = 480.000000000000000000",
                "  Size.PlatformDefault = False"};
    if (ASpec.Kind == mkFrame)
        return {"  Left = 0", "  Top = 0", "  Width = 640", "  Height = 480", "  TabOrder = 0"};
    if (IsFmx(ASpec))
        return {"  Left = 0",
                "  Top = 0",
                "  Caption = '" + name + "'",
                "  ClientHeight = 480",
                "  ClientWidth = 640",
                "  FormFactor.Width = 320",
                "  FormFactor.Height = 480",
                "  FormFactor.Devices = [Desktop]",
                "  DesignerMasterStyle = 0"};
    // The VCL form. A negative Font.Height gives the character height without internal leading: at
    // 96 dpi, -12 is 12 * 72 / 96 = 9 points.
    return {"  Left = 0",
            "  Top = 0",
            "  Caption = '" + name + "'",
            "  ClientHeight = 441",
            "  ClientWidth = 624",
            "  Color = clBtnFace",
            "  Font.Charset = DEFAULT_CHARSET",
            "  Font.Color = clWindowText",
            "  Font.Height = -12",
            "  Font.Name = 'Segoe UI'",
            "  Font.Style = []",
            "  TextHeight = 15"};
}

/// What both creators say alike: new files on disk, named by the creation request, for the request's owner.
template <typename TInterface, typename TSpec>
class TSpecCreator : public TInterfacedObject<TInterface>
{
public:
    // The spec is taken by value and moved in, so the creator does not depend on the caller's
    // object while the IDE calls back. The owner and the other references in it stay held as long
    // as the creator lives.
    explicit TSpecCreator(TSpec ASpec) : FSpec(std::move(ASpec)) {}

    bool GetExisting() const override { return false; }
    std::string GetFileSystem() const override { return {}; }
    TRef<IOTAModule> GetOwner() const override { return FSpec.Owner; }
    // False says that the file name is final. With true the IDE would treat the file as unnamed
    // and ask for a name on saving.
    bool GetUnnamed() const override { return false; }

protected:
    const TSpec FSpec;
};

class TMcpModuleCreator : public TSpecCreator<IOTAModuleCreator, TMcpModuleSpec>
{
public:
    using TSpecCreator::TSpecCreator;

    std::string GetCreatorType() const override
    {
        // Frames and data modules also report "Form". What tells them apart is GetAncestorName,
        // together with the texts returned below.
        return FSpec.Kind == mkUnit ? "Unit" : FSpec.Kind == mkText ? "Text" : "Form";
    }
    std::string GetAncestorName() const override { return FSpec.Ancestor; }
    std::string GetImplFileName() const override { return FSpec.FileName; }
    std::string GetIntfFileName() const override { return {}; }
    std::string GetFormName() const override { return FSpec.FormName; }
    bool GetMainForm() const override { return FSpec.MainForm; }
    // Units and text files have no designer to show, so Show alone is not enough here.
    bool GetShowForm() const override { return FSpec.Show && IsFormKind(FSpec.Kind); }
    bool GetShowSource() const override { return FSpec.Show; }

    TRef<IOTAFile> NewFormFile(const std::string&, const std::string&) override
    {
        // Null tells the IDE that the module has no form file.
        if (!IsFormKind(FSpec.Kind))
            return nullptr;
        return StringToIOTAFile(FSpec.FormSource.empty() ? FormFileTemplate(FSpec) : FSpec.FormSource);
    }

    // The unit's name comes from the file, not from the identifiers that the IDE passes.
    TRef<IOTAFile> NewImplSource(const std::string&, const std::string&, const std::string&) override
    {
        // An empty text file is legitimate, so mkText returns its source even when that is empty.
        // Without this test it would be filled with a Pascal unit.
        if (!FSpec.Source.empty() || FSpec.Kind == mkText)
            return StringToIOTAFile(FSpec.Source);
        // For a file My_Main.pas the unit is called My_Main. A dotted form is created under such
        // an interim name and gets its real one through the later rename.
        return StringToIOTAFile(UnitTemplate(FSpec, ExtractFileStem(FSpec.FileName)));
    }

    TRef<IOTAFile> NewIntfSource(const std::string&, const std::string&, const std::string&) override
    {
        return nullptr;
    }
    void FormCreated(const TRef<IOTAFormEditor>&) override {}
};

/// Some IDEs leave a new project without the framework that the creator names; the option sets it then.
void SetFrameworkOf(IOTAProject& AProject, const std::string& AFramework)
{
    // Without the interface the reported framework is empty, which does not match the name asked
    // for, so the option is set in that case as well.
    const auto framework = Supports<IOTAProjectFramework>(&AProject);
    const auto reported = framework ? framework->GetFrameworkType() : std::string();
    if (SameText(reported, AFramework)) {
        PluginLogDebug(Loc::FormatBoth("CreateLog.FrameworkKept",
                                       "project_create: the new project carries FrameworkType %s from the creator",
                                       reported));
        return;
    }
    const auto options = AProject.GetProjectOptions();
    const auto names = options->GetOptionNames();
    // Whether the option is listed changes the log message and nothing else; the value is set in
    // both cases.
    const bool listed = std::ranges::any_of(names, [](const auto& AName) { return SameText(AName, "FrameworkType"); });
    options->SetOptionValue("FrameworkType", AFramework);
    // Reading the framework again lets the log show whether the option took effect.
    const auto after = framework ? framework->GetFrameworkType() : std::string();
    PluginLogDebug(listed
                       ? Loc::FormatBoth("CreateLog.FrameworkSetListed",
                                         "project_create: the new project carried FrameworkType %s instead of %s; the "
                                         "option FrameworkType is listed; after setting it the project reports %s",
                                         reported, AFramework, after)
                       : Loc::FormatBoth("CreateLog.FrameworkSetUnlisted",
                                         "project_create: the new project carried FrameworkType %s instead of %s; the "
                                         "option FrameworkType is not listed; after setting it the project reports %s",
                                         reported, AFramework, after));
}

class TMcpProjectCreator : public TSpecCreator<IOTAProjectCreator190, TMcpProjectSpec>
{
public:
    using TSpecCreator::TSpecCreator;

    std::string GetCreatorType() const override
    {
        // Indexed by TMcpProjectKind, so the order must follow the enum: pkLibrary is 2 and gives
        // "Library". A new kind needs an entry at the same position.
        constexpr const char* Types[] = {"Application", "Console", "Library", "Package"};
        return Types[FSpec.Kind];
    }
    std::string GetFileName() const override { return FSpec.FileName; }
    std::string GetOptionFileName() const override { return {}; }
    bool GetShowSource() const override { return FSpec.Show; }
    /// A new project starts without units.
    void NewDefaultModule() override {}
    TRef<IOTAFile> NewOptionSource(const std::string&) override { return nullptr; }
    void NewProjectResource(const TRef<IOTAProject>&) override {}

    TRef<IOTAFile> NewProjectSource(const std::string&) override
    {
        // The FMX program template steps in for an application without a source of its own. Other
        // kinds and frameworks without a source return null below and leave the text to the IDE.
        if (FSpec.Source.empty() && FSpec.Kind == pkApplication && SameText(FSpec.Framework, "FMX"))
            return StringToIOTAFile(FmxProgramTemplate(ExtractFileStem(FSpec.FileName)));
        return TextAsIOTAFile(FSpec.Source);
    }

    void NewDefaultProjectModule(const TRef<IOTAProject>&) override {}
    std::string GetProjectPersonality() const override { return std::string(DelphiPersonality); }
    TStringArray GetPlatforms() const override { return FSpec.Platforms; }
    std::string GetFrameworkType() const override { return FSpec.Framework; }
    std::string GetPreferredPlatform() const override { return FSpec.PreferredPlatform; }

    void SetInitialOptions(const TRef<IOTAProject>& AProject) override
    {
        // There is nothing to correct for an empty framework or for "None". The early return also
        // keeps SetFrameworkOf from comparing against an empty name.
        if (FSpec.Framework.empty() || SameText(FSpec.Framework, "None"))
            return;
        // A failure is logged and not passed on to the IDE, which is in the middle of creating the
        // project when it calls this.
        try {
            SetFrameworkOf(*AProject, FSpec.Framework);
        } catch (const std::exception& error) {
            PluginLogWarning(Loc::FormatBoth("CreateLog.FrameworkFailed",
                                             "project_create: setting FrameworkType %s failed: %s", FSpec.Framework,
                                             Loc::ErrorText(error)));
        }
    }

    TStringArray GetSupportedPlatforms() const override { return FSpec.Platforms; }
};

} // namespace

TRef<IOTAModuleCreator> NewModuleCreator(TMcpModuleSpec ASpec)
{
    return MakeRef<TMcpModuleCreator>(std::move(ASpec));
}

TRef<IOTAProjectCreator190> NewProjectCreator(TMcpProjectSpec ASpec)
{
    return MakeRef<TMcpProjectCreator>(std::move(ASpec));
}

bool InheritsFromOwnForm(std::string_view AAncestor)
{
    // The comparison ignores case: "form" gives false, "BaseForm" gives true. An empty name gives
    // true as well, so a caller that may have none must test for that first, as
    // CheckAncestorAndFramework does.
    return !MatchText(AAncestor, {"Form", "Frame", "DataModule"});
}

std::string UnitTemplate(const TMcpModuleSpec& ASpec, const std::string& AUnitName)
{
    // The three form kinds share one template; for other kinds an empty unit comes back. Text
    // files do not get here, because NewImplSource handles them earlier.
    if (IsFormKind(ASpec.Kind))
        return FormUnitTemplate(ASpec, AUnitName);
    return CrLfLines({"unit " + AUnitName + ";", "", "interface", "", "implementation", "", "end."});
}

std::string FormFileTemplate(const TMcpModuleSpec& ASpec)
{
    const auto& name = ASpec.FormName;
    // "inherited" makes the streaming system load the ancestor's form first. Position, size and
    // font are left out so that the ancestor's values stay in force; "object" with the stock
    // properties would override them.
    if (InheritsFromOwnForm(ASpec.Ancestor))
        return CrLfLines({"inherited " + name + ": T" + name, "end"});
    std::string text = CrLfLines({"object " + name + ": T" + name});
    for (const auto& line : FormProperties(ASpec))
        text += line + "\r\n";
    return text + CrLfLines({"end"});
}

std::string FmxProgramTemplate(const std::string& AProgramName)
{
    // System.StartUpCopy stands first so that its initialization runs before that of FMX. No form
    // is created here, since a new project starts without units.
    return CrLfLines({"program " + AProgramName + ";", "", "uses", "  System.StartUpCopy,", "  FMX.Forms;", "",
                      "{$R *.res}", "", "begin", "  Application.Initialize;", "  Application.Run;", "end."});
}

} // namespace Kelm::Mcp
