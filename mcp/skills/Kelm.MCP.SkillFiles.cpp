/*
 * Works out the MIME type of a skill's file and the digest and size that are published for it. The
 * type comes from the extension, or from a look at the first bytes if the extension is not in the
 * table. The digest covers the bytes that the registry delivers, not those on disk, and a
 * difference between the two is logged. A file that cannot be read leads to a warning and a weaker
 * answer, so one bad file does not stop the rest of its skill from loading.
 */
#include "mcp/skills/Kelm.MCP.SkillFiles.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/os/FileReader.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Hash.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

struct TSkillMimeMap
{
    std::string_view Ext;
    const char* Mime;
};

// The search compares with a lower-cased extension, so a new entry needs its dot and lower case;
// "A.MD" then finds ".md".
constexpr TSkillMimeMap MimeTypes[] = {
    {".md", "text/markdown"},      {".txt", "text/plain"},       {".json", "application/json"},
    {".yaml", "application/yaml"}, {".yml", "application/yaml"}, {".xml", "application/xml"},
    {".csv", "text/csv"},          {".html", "text/html"},       {".htm", "text/html"},
    {".css", "text/css"},          {".js", "text/javascript"},   {".py", "text/x-python"},
    {".sh", "text/x-shellscript"}, {".sql", "application/sql"},  {".pas", "text/x-pascal"},
    {".dpr", "text/x-pascal"},     {".dpk", "text/x-pascal"},    {".inc", "text/x-pascal"},
    {".dfm", "text/plain"},        {".ps1", "text/plain"},       {".png", "image/png"},
    {".jpg", "image/jpeg"},        {".jpeg", "image/jpeg"},      {".gif", "image/gif"},
    {".webp", "image/webp"},       {".bmp", "image/bmp"},        {".pdf", "application/pdf"}};

// A NUL byte in the first 8192 bytes marks the file as binary. UTF-16 text in plain Latin letters
// has such bytes and so counts as binary; a NUL further on is not seen. An unreadable file counts
// as binary too.
bool IsTextFile(const std::string& APath)
{
    try {
        return TFileReader(APath).ReadAt(0, 8192).find('\0') == std::string::npos;
    } catch (const Exception& error) {
        PluginLogWarning(Loc::FormatBoth("Skills.NotReadable", "%s: not readable (%s)", APath, error.ClassName()));
        return false;
    }
}

// Compares contents, so a difference is reported even when both sizes are equal. It catches its
// own read errors, as the digest is already set by then and stays valid.
void CompareWithFile(const std::string& ADelivered, const std::string& APath)
{
    try {
        if (const auto stored = ReadFileBytes(APath); stored != ADelivered)
            PluginLogWarning(
                Loc::FormatBoth("Skills.SizeDiffers",
                                "%s: resources/read delivers %d bytes, the file has %d (a BOM or an encoding "
                                "the text reader changes). Digest and size follow the delivered bytes.",
                                APath, ADelivered.size(), stored.size()));
    } catch (const Exception& error) {
        PluginLogWarning(Loc::FormatBoth("Skills.NotComparable",
                                         "%s: not readable for the comparison with the delivered bytes (%s)", APath,
                                         error.ClassName()));
    }
}

} // namespace

std::string SkillMimeType(const std::string& APath)
{
    const auto* known = std::ranges::find(MimeTypes, LowerCase(ExtractFileExt(APath)), &TSkillMimeMap::Ext);
    if (known != std::end(MimeTypes))
        return known->Mime;
    return IsTextFile(APath) ? "text/plain" : "application/octet-stream";
}

// If delivery fails, the digest stays as it came in, which is empty for the definitions that the
// library builds. SkillRefusalReason takes an empty digest as a reason to refuse the whole skill.
TResourceDef WithSkillFileDigest(TResourceDef AResource, const std::string& APath)
{
    try {
        const auto delivered = TResourceRegistry::DeliveredBytes(AResource);
        AResource.Digest = "sha256:" + HashHex(haSha256, delivered);
        AResource.Size = std::ssize(delivered);
        CompareWithFile(delivered, APath);
    } catch (const Exception& error) {
        PluginLogWarning(Loc::FormatBoth("Skills.NotDeliverable",
                                         "%s: not deliverable through resources/read, no digest (%s)", APath,
                                         Loc::ErrorText(error)));
    }
    return AResource;
}

} // namespace Kelm::Mcp
