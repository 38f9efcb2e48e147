// What an add-on hands the IDE to have it make a new file or project the way File > New does. The IDE asks the
// creator for every decision and every text, and `IOTAModuleServices::CreateModule` returns what it made. Main thread
// only.
#pragma once

#include "platform/ide/Project.h"

namespace Kelm {

struct IOTAFormEditor;

/// The text of a new file.
struct IOTAFile : virtual IInterface
{
    virtual std::string GetSource() const = 0;
};

/// A file of that text.
TRef<IOTAFile> StringToIOTAFile(std::string AText);

struct IOTACreator : virtual IInterface
{
    /// "Unit", "Form" or "Text" for a module; "Application", "Console", "Library" or "Package" for a project.
    virtual std::string GetCreatorType() const = 0;
    /// The files exist already and are only opened.
    virtual bool GetExisting() const = 0;
    /// Empty for the disk.
    virtual std::string GetFileSystem() const = 0;
    /// The project that receives a new module, or the group that receives a new project; empty for none.
    virtual TRef<IOTAModule> GetOwner() const = 0;
    /// The IDE picks the name, and asks for one at the first save.
    virtual bool GetUnnamed() const = 0;
};

/// A unit, a form with its unit, or a text file. An empty text means the IDE's own.
struct IOTAModuleCreator : virtual IOTACreator
{
    /// Without its "T": "Form", "Frame", "DataModule" or a form of the project.
    virtual std::string GetAncestorName() const = 0;
    virtual std::string GetImplFileName() const = 0;
    virtual std::string GetIntfFileName() const = 0;
    virtual std::string GetFormName() const = 0;
    virtual bool GetMainForm() const = 0;
    virtual bool GetShowForm() const = 0;
    virtual bool GetShowSource() const = 0;
    virtual TRef<IOTAFile> NewFormFile(const std::string& AFormIdent, const std::string& AAncestorIdent) = 0;
    virtual TRef<IOTAFile> NewImplSource(const std::string& AModuleIdent, const std::string& AFormIdent,
                                         const std::string& AAncestorIdent) = 0;
    virtual TRef<IOTAFile> NewIntfSource(const std::string& AModuleIdent, const std::string& AFormIdent,
                                         const std::string& AAncestorIdent) = 0;
    virtual void FormCreated(const TRef<IOTAFormEditor>& AFormEditor) = 0;
};

/// A project. The IDE asks the later versions of the interface where the creator offers them.
struct IOTAProjectCreator : virtual IOTACreator
{
    /// The program or package source.
    virtual std::string GetFileName() const = 0;
    virtual std::string GetOptionFileName() const = 0;
    virtual bool GetShowSource() const = 0;
    virtual void NewDefaultModule() = 0;
    virtual TRef<IOTAFile> NewOptionSource(const std::string& AProjectName) = 0;
    virtual void NewProjectResource(const TRef<IOTAProject>& AProject) = 0;
    /// Empty for the IDE's own source of the kind.
    virtual TRef<IOTAFile> NewProjectSource(const std::string& AProjectName) = 0;
};

struct IOTAProjectCreator50 : virtual IOTAProjectCreator
{
    virtual void NewDefaultProjectModule(const TRef<IOTAProject>& AProject) = 0;
};

struct IOTAProjectCreator80 : virtual IOTAProjectCreator50
{
    /// `DelphiPersonality` or `CppBuilderPersonality`.
    virtual std::string GetProjectPersonality() const = 0;
};

struct IOTAProjectCreator160 : virtual IOTAProjectCreator80
{
    /// The platforms to enable.
    virtual TStringArray GetPlatforms() const = 0;
    /// "VCL", "FMX" or "None".
    virtual std::string GetFrameworkType() const = 0;
    virtual std::string GetPreferredPlatform() const = 0;
    /// Called once the project exists, before it is shown.
    virtual void SetInitialOptions(const TRef<IOTAProject>& AProject) = 0;
};

struct IOTAProjectCreator190 : virtual IOTAProjectCreator160
{
    virtual TStringArray GetSupportedPlatforms() const = 0;
};

/// The platforms that the IDE knows, and those that it can build for.
struct IOTAPlatformServices : virtual IInterface
{
    static constexpr TGuid Iid{"{DC1C5353-7799-4169-843A-7CC465431142}"};

    /// In the IDE's spelling.
    virtual TStringArray GetAllPlatforms() const = 0;
    virtual bool IsPlatformInstalled(const std::string& APlatform) const = 0;
};

/// A project's framework. Offered by projects.
struct IOTAProjectFramework : virtual IInterface
{
    /// "VCL", "FMX", "None", or empty when the project says nothing.
    virtual std::string GetFrameworkType() const = 0;
};

} // namespace Kelm
