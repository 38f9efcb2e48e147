// An open project: its .dproj as a tree, and its program source in an editor. Main thread only.
#pragma once

#include "platform/ide/Compile.h"
#include "platform/ide/Creators.h"
#include "platform/ide/Project.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/pascal/UnitEdits.h"
#include "workbench/projects/XmlModule.h"

#include <set>

namespace Kelm::Workbench {

class TProjectOptions;

bool IsProjectFileName(std::string_view APath);
/// The .dproj that goes with a .dproj, .dpr or .dpk, whether it exists or not.
std::string ProjectFileOf(std::string_view APath);

class TProject : public TXmlModule,
                 public virtual IOTAProject,
                 public virtual IOTAProjectPlatforms,
                 public virtual IOTAProjectFramework,
                 private IOTAProjectBuilder
{
public:
    /// Takes a full path. A program source without a .dproj gets a new one, which reaches the disk only when it is
    /// changed or a save is forced.
    TProject(TModuleList& AList, const std::string& APath);
    ~TProject() override;

    TProjectOptions& Options() const { return *FOptions; }
    /// The units of the program source as it is in the editor, then those that only the .dproj lists.
    const std::vector<TOTAModuleInfo>& Units() const;

    TModuleRefs OpenUnits() const;
    struct TListedFile
    {
        std::string FileName;
        /// The file that the project lists it under ("DependentOn"), as a full path; empty for none.
        std::string Parent;
        /// What `TDiskFile::KeyOf` gives for the file.
        std::string Key;
    };
    /// The units and the other files that the project lists, in that order, without the project's own files.
    std::vector<TListedFile> ListedFiles() const;
    /// Changes whenever what the project lists may have changed, in its program source or its project file; no other
    /// project has had the same number.
    std::uint64_t FilesVersion() const { return FFilesVersion; }
    /// The project file, the program source and the resource that the program links by the project's name: what the
    /// complete file list begins with.
    TStringArray OwnFiles() const;

    TModuleRefs Dependents() const override;
    void MarkModified() override;
    /// The workbench builds Delphi projects only.
    std::string GetPersonality() const override { return std::string(DelphiPersonality); }
    TGuid GetProjectGUID() const override;
    int GetModuleCount() const override { return static_cast<int>(Units().size()); }
    TOTAModuleInfo GetModule(int AIndex) const override { return Units().at(static_cast<std::size_t>(AIndex)); }
    TStringArray GetCompleteFileList() const override;
    TRef<IOTAProjectOptions> GetProjectOptions() const override;
    TRef<IOTAProjectBuilder> GetProjectBuilder() override;
    std::string GetCurrentConfiguration() const override;
    std::string GetCurrentPlatform() const override;
    void SetCurrentPlatform(const std::string& APlatform) override;
    TStringArray GetSupportedPlatforms() const override;
    void AddFile(const std::string& AFileName, bool AIsUnitOrForm) override;
    void AddFileWithParent(const std::string& AFileName, bool AIsUnitOrForm, const std::string& AParent) override;
    void RemoveFile(const std::string& AFileName) override;
    void Rename(const std::string& AOldFileName, const std::string& ANewFileName) override;

    /// The unit's form was renamed, and its class with it: the program source and the project file name it anew.
    void FormRenamed(const std::string& AUnit, const Pascal::TFormNames& AOld, const Pascal::TFormNames& ANew);
    /// As `AddFile`, a new form as the main form if asked.
    void AddNewFile(const std::string& AFileName, bool AIsUnitOrForm, bool AAsMainForm);
    /// For a project that a creator made: its kind ("Application", "Console"...), framework and platforms.
    void SetUpNew(std::string_view AKind, const std::string& AFramework, const TStringArray& APlatforms,
                  const std::string& APreferredPlatform);
    std::string GetFrameworkType() const override { return FirstProperty("FrameworkType"); }

    /// A package's source has a contains clause, a program's or library's a uses clause.
    bool IsPackage() const;
    /// Whether the complete file list names it, by any of its names.
    bool ContainsFile(std::string_view AFileName) const;

    bool Implements(const TGuid& AIid) const noexcept override;
    TStringArray GetEnabledPlatforms() const override;
    bool GetSupported(const std::string& APlatform) const override;
    bool GetEnabled(const std::string& APlatform) const override;
    void AddPlatform(const std::string& APlatform) override;
    void SetEnabled(const std::string& APlatform, bool AEnabled) override;

    /// Another configuration or platform has been made the active one.
    TSignal<> OnSelectionChanged;

private:
    bool BuildProject(TOTACompileMode AMode, bool AWait, bool AClearMessages) override;
    void WriteAs(const std::string& APath) override;
    std::string FindProgramSource() const;
    std::vector<TOTAModuleInfo> ReadUnits() const;
    bool HasUnit(std::string_view APath) const;
    /// Relative to the project's folder, with the separator that the IDE writes.
    std::string StoredPath(std::string_view AFileName) const;
    std::optional<TXmlElement> FindFileItem(std::string_view AFileName) const;
    /// The form that a file item names. A directive is none: an IDE that took the `{$ENDIF}` behind an entry of the
    /// clause for its form comment stores `<Form>$ENDIF</Form>`.
    static std::string FormOfItem(const TXmlElement& AItem);
    /// The paths, as the project stores them in its items, their parents and its clause, that lead to the file.
    /// Taken before a rename: a path in another letter case leads nowhere once the file has its new name.
    std::set<std::string> StoredNamesOf(const std::string& AFileName) const;
    /// The items that the project lists under a file of those stored names, by their `DependentOn`.
    std::vector<TXmlElement> NestedItems(const std::set<std::string>& ANames) const;
    void Include(const std::string& AFileName, bool AIsUnitOrForm, const std::string& AParent, bool AAsMainForm);
    void IncludeUnit(const std::string& AFile, const std::string& AParent, bool AAsMainForm);
    /// A form joins: a project without framework asks whether to take the form's.
    void SettleFramework(const std::string& AFormFile);
    void SetBaseProperty(std::string_view AName, const std::string& AValue);
    TXmlElement AddFileItem(std::string_view AKind, const std::string& AFileName, const std::string& AForm,
                            const std::string& AParent);
    void ChangeProgramSource(const std::function<std::string(std::string_view)>& AChange);
    /// After another project renamed a file that this one contains too, under the stored names.
    void SwitchFile(const std::set<std::string>& AOldNames, const std::string& AOldFileName,
                    const std::string& ANewFileName);

    std::unique_ptr<TProjectOptions> FOptions;
    /// The program source or the project file has changed in memory.
    void ForgetFiles();

    mutable std::optional<std::vector<TOTAModuleInfo>> FUnits;
    std::uint64_t FFilesVersion = 0;
    THook FSourceChanged;
    THook FXmlReloaded;
};

} // namespace Kelm::Workbench
