// The creators through which project_create has the IDE itself make a new project or file, as File > New does: the
// IDE asks them for the kind, the names, the owner and the texts. They hold only a copy of what to create. Main thread
// only.
#pragma once

#include "platform/ide/Creators.h"

namespace Kelm::Mcp {

enum TMcpModuleKind { mkUnit, mkForm, mkFrame, mkDataModule, mkText };

struct TMcpModuleSpec
{
    TMcpModuleKind Kind = mkUnit;
    /// The .pas of the unit kinds, or the text file itself.
    std::string FileName;
    /// The project that receives the file; empty for a file outside any project.
    TRef<IOTAModule> Owner;
    /// Without its "T": "Form", "Frame", "DataModule" or a form of the project.
    std::string Ancestor;
    /// The unit of a project form that is the ancestor; empty for the stock ones.
    std::string AncestorUnit;
    /// The class is "T" + this name.
    std::string FormName;
    /// "VCL" or "FMX".
    std::string Framework;
    bool MainForm = false;
    bool Show = false;
    /// The caller's own texts; empty ones mean the templates.
    std::string Source;
    std::string FormSource;
};

enum TMcpProjectKind { pkApplication, pkConsole, pkLibrary, pkPackage };

struct TMcpProjectSpec
{
    TMcpProjectKind Kind = pkApplication;
    /// The .dpr or .dpk.
    std::string FileName;
    /// The open project group; empty without one.
    TRef<IOTAModule> Owner;
    /// "VCL", "FMX" or "None".
    std::string Framework;
    /// In the IDE's writing; the first is the preferred one.
    TStringArray Platforms;
    std::string PreferredPlatform;
    bool Show = false;
    /// Empty for the IDE's own source, or the FMX program template.
    std::string Source;
};

TRef<IOTAModuleCreator> NewModuleCreator(TMcpModuleSpec ASpec);
TRef<IOTAProjectCreator190> NewProjectCreator(TMcpProjectSpec ASpec);

/// A new form inherits from a form of the project rather than from TForm, TFrame or TDataModule.
bool InheritsFromOwnForm(std::string_view AAncestor);

// The templates, with CR LF behind every line.

std::string UnitTemplate(const TMcpModuleSpec& ASpec, const std::string& AUnitName);
std::string FormFileTemplate(const TMcpModuleSpec& ASpec);
std::string FmxProgramTemplate(const std::string& AProgramName);

} // namespace Kelm::Mcp
