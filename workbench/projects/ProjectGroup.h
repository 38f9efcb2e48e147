// The .groupproj of the workspace. Main thread only.
#pragma once

#include "platform/ide/Project.h"
#include "workbench/projects/XmlModule.h"

namespace Kelm::Workbench {

class TWorkspace;

bool IsGroupFileName(std::string_view APath);

class TProjectGroup : public TXmlModule, public virtual IOTAProjectGroup
{
public:
    /// A new group has only a suggested name until it is saved.
    TProjectGroup(TWorkspace& AWorkspace, const std::string& APath, bool AIsNew);

    /// The full paths of the projects that the file lists, open or not.
    std::vector<std::string> ListedFiles() const;
    /// Lists the project unless the file already does.
    void AddEntry(const std::string& AProjectFile);

    bool IsUntitled() const override { return !XmlFile().IsKnown(); }
    TModuleRefs Dependents() const override;
    int GetProjectCount() const override;
    TRef<IOTAProject> GetProject(int AIndex) const override;
    TRef<IOTAProject> GetActiveProject() const override;
    void SetActiveProject(IOTAProject& AProject) override;
    void RemoveProject(IOTAProject& AProject) override;

private:
    void WriteAs(const std::string& APath) override;
    bool Names(const TXmlElement& AElement, std::string_view AAttribute, const std::string& AProjectFile) const;
    void AddTargetsOf(const std::string& AProjectFile);
    void RemoveTargetsOf(const std::string& AProjectFile);
    void RemoveDependenciesOn(const std::string& AProjectFile);
    void RebasePaths(const std::string& AFrom, const std::string& ATo);

    TWorkspace& FWorkspace;
};

} // namespace Kelm::Workbench
