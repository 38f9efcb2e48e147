// The folder that takes a project's compiled units. It may hold other files too, so only what can be compiled again
// from a source on the search path is ever removed. Any thread.
#pragma once

#include "platform/os/Files.h"
#include "platform/runtime/Text.h"

#include <map>
#include <optional>

namespace Kelm::Workbench {

class TUnitFolder
{
public:
    TUnitFolder(std::string AFolder, const std::string& AMainSource, const TStringArray& ASourceFolders);

    /// Removes the units that the compiler would wrongly take for current: it overlooks changed switches and defines,
    /// and a change made in the same second as the one before.
    void DiscardOutdated(const TStringArray& ASwitches) const;
    /// What a clean removes. The files need not exist.
    TStringArray GeneratedFiles() const;
    /// Where the compiler puts its copy of a resource file that the program links; none for a file of this folder.
    std::optional<std::string> CopyOf(const std::string& AResource) const;

private:
    TStringArray OwnUnits() const;
    std::string SwitchesFile() const;

    std::string FFolder;
    std::string FProgramName;
    std::string FProgramResource;
    std::map<std::string, std::string, TTextLess> FSources;
    TStringArray FIncludeFiles;
};

} // namespace Kelm::Workbench
