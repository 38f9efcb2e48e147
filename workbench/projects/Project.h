// An open project: its .dproj as a tree, and its program source in an editor. Main thread only.
#pragma once

#include "platform/ide/Project.h"
#include "workbench/projects/XmlModule.h"

namespace Kelm::Workbench {

bool IsProjectFileName(std::string_view APath);
/// The .dproj that goes with a .dproj, .dpr or .dpk, whether it exists or not.
std::string ProjectFileOf(std::string_view APath);

class TProject : public TXmlModule, public virtual IOTAProject
{
public:
    /// Takes a full path. A program source without a .dproj gets a new one, which reaches the disk only when it is
    /// changed or a save is forced.
    TProject(TModuleList& AList, const std::string& APath);

    /// The units of the program source as it is in the editor, then those that only the .dproj lists.
    const std::vector<TOTAModuleInfo>& Units() const;

    TModuleRefs OpenUnits() const;

    TModuleRefs Dependents() const override;
    void MarkModified() override;
    TGuid GetProjectGUID() const override;
    int GetModuleCount() const override { return static_cast<int>(Units().size()); }
    TOTAModuleInfo GetModule(int AIndex) const override { return Units().at(static_cast<std::size_t>(AIndex)); }

private:
    void WriteAs(const std::string& APath) override;
    std::string FindProgramSource() const;
    std::vector<TOTAModuleInfo> ReadUnits() const;
    bool HasUnit(std::string_view APath) const;

    mutable std::optional<std::vector<TOTAModuleInfo>> FUnits;
    THook FSourceChanged;
    THook FXmlReloaded;
};

} // namespace Kelm::Workbench
