// A private folder that disappears with its owner.
#pragma once

#include <string>
#include <string_view>

namespace Kelm {

/// "kelm-<uid>" in the temporary folder: this user's alone (mode 0700), created when missing, where files of fixed
/// names may go without another user placing a link there first. Throws EInOutError when the name is taken by a link,
/// a file or a folder of someone else's; a folder of ours that others may enter is closed to them.
std::string UserTemporaryFolder();

/// Removes this user's folders "<APrefix>-<process id>-XXXXXX" in the temporary folder whose process has ended: what
/// TTempFolder leaves when its process is killed. Others' folders, and folders of other names, stay.
void RemoveAbandonedTempFolders(std::string_view APrefix);

class TTempFolder
{
public:
    /// Creates "<APrefix>-<process id>-XXXXXX" in the temporary folder, or in AParent, for this user alone. Throws
    /// EInOutError.
    explicit TTempFolder(std::string_view APrefix = "kelm", std::string_view AParent = {});
    /// Removes the folder with its content, past any write hook.
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    /// The real path, without trailing delimiter.
    const std::string& Path() const { return FPath; }
    /// The path of something inside the folder.
    std::string operator/(std::string_view ARelativePath) const;
    /// Writes a file inside the folder, in place and not forced to disk, creating its parents. Returns its path.
    std::string Write(std::string_view ARelativePath, std::string_view ABytes) const;

private:
    std::string FPath;
};

} // namespace Kelm
