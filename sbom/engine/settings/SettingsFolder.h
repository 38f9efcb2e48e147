// A folder laid out like the data folder, which a folder package is too. Names in it are found ignoring case, and
// every failure is an ESettingsBundleWrite.
#pragma once

#include "platform/os/FileWrite.h"
#include "platform/runtime/Json.h"
#include "sbom/engine/settings/SettingsParts.h"

#include <deque>
#include <functional>

namespace Kelm::Sbom {

class TSettingsFolder
{
public:
    explicit TSettingsFolder(std::string APath) : FPath(std::move(APath)) {}

    const std::string& Path() const { return FPath; }
    std::string PathOf(std::string_view AName) const;
    /// The names of the part's files, sorted.
    TStringArray FilesOf(const TSettingsPartDef& APart) const;
    /// Nothing for a missing file and for JSON that is no object.
    std::optional<TJson> ReadObject(std::string_view AName) const;

private:
    std::string FPath;
};

std::string ReadSettingsFile(const std::string& APath);
void CreateSettingsFolder(const std::string& APath);

/// Changes to files that take effect only when all new content is on disk, deletions last.
class TSettingsChanges
{
public:
    /// Creates missing folders.
    void Write(const std::string& APath, std::string_view ABytes);
    /// Passed over for a file that is also written.
    void Delete(std::string APath) { FDoomed.insert(std::move(APath)); }
    void Apply();

private:
    std::deque<TFileReplacement> FStaged;
    TStringArray FStagedPaths;
    std::set<std::string> FDoomed;
};

void WriteSettingsFile(const std::string& APath, std::string_view ABytes);
/// Runs the write; a failure becomes ESettingsBundleWrite "Cannot write <path>: <reason>".
void AttemptWrite(const std::string& APath, const std::function<void()>& AWrite);

} // namespace Kelm::Sbom
