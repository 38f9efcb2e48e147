#include "mcp/core/windows/Kelm.MCP.App.CaptureFile.h"

#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wordings.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/TempFolder.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <fstream>

namespace Kelm::Mcp {

namespace {

constexpr std::string_view PngSignature = "\x89PNG\r\n\x1a\n";

bool StartsLikePng(const std::string& APath)
{
    std::ifstream file(APath, std::ios::binary);
    std::string head(PngSignature.size(), '\0');
    return file.read(head.data(), std::streamsize(head.size())) && head == PngSignature;
}

/// Why the file there may not be replaced; nothing when there is none or it is an image.
std::optional<std::string> WhyNotReplace(const std::string& APath)
{
    struct stat link
    {};
    if (lstat(APath.c_str(), &link) != 0)
        return std::nullopt;
    struct stat target
    {};
    if (stat(APath.c_str(), &target) != 0)
        return Format(WindowErrors::DanglingLink.English, APath);
    if (!S_ISREG(target.st_mode) || !StartsLikePng(APath))
        return Format(WindowErrors::NotAPng.English, APath);
    return std::nullopt;
}

} // namespace

std::string CaptureFolder()
{
    return UserTemporaryFolder();
}

std::string CaptureFilePath(std::string_view APath, std::string_view ADefaultName)
{
    std::string path;
    if (APath.empty())
        path = CombinePath(CaptureFolder(), ADefaultName);
    else if (IsRelativePath(APath)) {
        const auto folder = CaptureFolder();
        path = ExpandFileName(APath, folder);
        // A link on the way leads out as ".." does, to whatever file it names.
        if (!IsRealPathInside(path, folder) || path == folder)
            throw ECaptureFile(Format(WindowErrors::OutOfTemp.English, APath, folder));
    } else
        path = ExpandFileName(APath);
    // Also where the file or the folders on its way do not exist yet: an image or a folder in the place of a settings
    // file would be a broken setting, or a broken key.
    if (auto refusal = ConfigFileRefusal(path); !refusal.empty())
        throw ECaptureFile(refusal);
    return path;
}

void WriteCaptureFile(const std::string& APath, std::string_view APng)
{
    if (const auto refusal = WhyNotReplace(APath))
        throw ECaptureFile(*refusal);
    ReplaceFileBytes(APath, APng);
}

} // namespace Kelm::Mcp
