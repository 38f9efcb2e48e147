// The IDE's project manager as add-ons ask it what its tree has selected.
#pragma once

#include "platform/ide/Project.h"

namespace Kelm {

struct IOTAProjectManager : virtual IInterface
{
    static constexpr TGuid Iid{"{5E2D7C1A-9B34-4F08-A6C2-3D81E07F4B95}"};

    /// The project that the selected node belongs to (none for the group's node), and the node's own file in AIdent:
    /// the group file, a project file or a unit. Both are empty when nothing is selected.
    virtual TRef<IOTAProject> GetCurrentSelection(std::string& AIdent) const = 0;
};

} // namespace Kelm
