/*
 * Reads the version texts and pictures that a module file carries, and finds the host package's
 * folder. Absent facts come back as empty values, so callers need no error path.
 */
#include "host/package/Kelm.Main.VersionInfo.h"

#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/os/Resources.h"
#include "platform/os/VersionResource.h"
#include "platform/runtime/Text.h"

namespace Kelm {

TKelmVersionInfo GetKelmVersionInfo(const std::string& APath)
{
    const auto facts = ReadVersionResource(APath.empty() ? OwnModulePath() : APath);
    const auto text = [&](std::string_view key) { return Trim(facts.Value(key)); };
    // The numeric file version wins; the text "FileVersion" serves only a resource that has no
    // such number.
    return {.ProductName = text("ProductName"),
            .Version = facts.FileVersion ? facts.FileVersionText() : text("FileVersion"),
            .Company = text("CompanyName"),
            .Copyright = text("LegalCopyright"),
            .Description = text("FileDescription"),
            .Comments = text("Comments"),
            .WebUrl = text("WebURL")};
}

std::string GetOwnModuleDir()
{
    return ExtractFilePath(OwnModulePath());
}

TBitmap LoadPngResourceBitmap(const TResources& AResources, std::string_view AName)
{
    return TBitmap::FromBytes(AResources.Find(AName).value_or("")).value_or(TBitmap());
}

} // namespace Kelm
