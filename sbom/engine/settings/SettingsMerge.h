// How imported JSON settings combine with the current ones. Nothing here touches a file; any thread.
#pragma once

#include "platform/runtime/Json.h"
#include "sbom/engine/settings/SettingsParts.h"

namespace Kelm::Sbom {

/// Takes one part's members from AImported into the configuration object and says what that changed, a line each.
TStringArray ImportConfigPart(TJson& AConfig, const TJson& AImported, TSettingsPart APart, TSettingsImportMode AMode);

struct TMergeCounts
{
    int Added = 0;
    int Replaced = 0;
};

/// An imported entry takes the place of the current one for the same package; the others are appended.
TMergeCounts MergePackageMap(TJson& AMap, const TJson& AImported);

} // namespace Kelm::Sbom
