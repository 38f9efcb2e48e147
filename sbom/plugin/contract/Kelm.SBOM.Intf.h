// What the SBOM plug-in offers the other plug-ins: a project's SBOM settings as JSON. Main thread only.
#pragma once

#include "platform/runtime/Interface.h"

#include <string>

namespace Kelm::Sbom {

/// AProject names a project of the open group. Each answer is one JSON object; a failure has the member "error", a
/// refused change also "errors", and then nothing was written. Nothing throws.
struct ISBOMProjectConfig : virtual IInterface
{
    static constexpr TGuid Iid{"{9B0A2B9D-63D1-4DCB-B4FA-3E929478D6CE}"};

    virtual std::string GetConfig(const std::string& AProject) = 0;
    /// AChanges is the text of a JSON object with the members to change. Saves the project.
    virtual std::string SetConfig(const std::string& AProject, const std::string& AChanges) = 0;
};

} // namespace Kelm::Sbom
