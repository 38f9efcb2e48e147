// Where build settings meet the IDE's project files: the "KelmAnvilor" section that the IDE's project-file storage
// keeps in a project or group. Saving changes only the in-memory project and marks it modified, so the file changes
// when the user saves. Holds nothing between calls. Main thread, like the IDE's project objects.
#pragma once

#include "buildprofiles/model/Kelm.Anvilor.Model.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"

#include "platform/ide/Project.h"

#include <string>

namespace Kelm::Anvilor {

class TSettingsStore
{
public:
    /// Empty when ACanSave; otherwise why settings of that schema are not written into the module.
    Loc::TBilingual WriteBlocker(const IOTAModule& AModule, bool ACanSave, int ASchemaVersion) const;

    /// The settings are cleared first; the section's problems come back translated, in the order they arose.
    std::vector<Loc::TBilingual> LoadProject(IOTAProject& AProject, TProjectSettings& ASettings) const;
    std::vector<Loc::TBilingual> LoadGroup(IOTAProjectGroup& AGroup, TGroupSettings& ASettings) const;
    /// Empty settings remove the section. Throws `EAnvilorError` for settings of a newer schema, changing nothing.
    void SaveProject(IOTAProject& AProject, const TProjectSettings& ASettings) const;
    void SaveGroup(IOTAProjectGroup& AGroup, const TGroupSettings& ASettings) const;

    /// Remarks on group items whose project is not in the group or has no profile of that name.
    std::vector<Loc::TBilingual> CheckGroup(IOTAProjectGroup& AGroup, const TGroupSettings& ASettings) const;

    /// Relative to the group file's folder, with backslashes, as group items store it.
    std::string RelativeProjectPath(const IOTAProjectGroup& AGroup, const IOTAProject& AProject) const;
    /// The project of the group that the stored path names, or none.
    TRef<IOTAProject> FindGroupProject(const IOTAProjectGroup& AGroup, std::string_view ARelativePath) const;
};

} // namespace Kelm::Anvilor
