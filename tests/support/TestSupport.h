// What every test and benchmark needs: where things are, scratch folders, and waiting for a condition.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace Kelm::Testing {

/// A path below the repository's root.
std::string SourcePath(std::string_view ARelative);
/// A path below the folder of the built programs and modules.
std::string BinPath(std::string_view ARelative);

/// The exact bytes of a file. Independent of platform/os, so that it can check that layer too.
std::string ReadBytes(const std::string& APath);
/// Writes the exact bytes, creating missing folders.
void WriteBytes(const std::string& APath, std::string_view ABytes);

/// A fresh folder that is removed with everything in it.
class TScratchFolder
{
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::string& Path() const { return FPath; }
    std::string Path(std::string_view ARelative) const;
    /// Writes a file below the folder and returns its path.
    std::string Write(std::string_view ARelative, std::string_view ABytes) const;
    std::string Read(std::string_view ARelative) const;

private:
    std::string FPath;
};

/// Points HOME, APPDATA and ProgramData into the folder, for this process and its children.
void UsePrivateUserFolders(const TScratchFolder& AFolder);

/// Waits until the condition holds; on the main thread it serves the main-thread queue meanwhile.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& ACondition,
                             std::chrono::milliseconds ALimit = std::chrono::seconds(60));

} // namespace Kelm::Testing
