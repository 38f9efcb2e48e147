/*
 * Answers with the path of an installation's folder, given the macro name that stands for it. One
 * constant table pairs each name with a function that builds the path below a root, so a further
 * folder needs a further row and nothing else. The environment is read in a separate function,
 * which the shared documents folder also uses to find its base.
 */
#include "platform/pascal/InstallationFolders.h"

#include "platform/os/Environment.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm::Pascal {

namespace {

struct TInstallationFolder
{
    std::string_view Name;
    std::string (*Below)(std::string_view ARoot);
};

std::string CommonFolderBelow(std::string_view ARoot)
{
    // The shared documents of all users; the IDE keeps one folder there for each of its versions.
    return InstallationFolderVariable("PUBLIC") + "/Documents/Embarcadero/Studio/" + ExtractFileName(ARoot);
}

constexpr TInstallationFolder Folders[] = {
    {"BDSLIB", [](std::string_view ARoot) { return CombinePath(ARoot, "lib"); }},
    {"BDSINCLUDE", [](std::string_view ARoot) { return CombinePath(ARoot, "include"); }},
    {"BDSBIN", [](std::string_view ARoot) { return CombinePath(ARoot, "bin"); }},
    {"BDSCOMMONDIR", CommonFolderBelow}};

} // namespace

std::vector<std::string_view> InstallationFolderNames()
{
    std::vector<std::string_view> names;
    for (const auto& folder : Folders)
        names.push_back(folder.Name);
    return names;
}

std::string InstallationFolderVariable(std::string_view AName)
{
    return ExcludeTrailingPathDelimiter(GetEnvironmentVariable(AName));
}

std::string InstallationFolderBelow(std::string_view ARoot, std::string_view AName)
{
    const auto* folder = std::ranges::find_if(
        Folders, [&](const TInstallationFolder& AFolder) { return SameText(AFolder.Name, AName); });
    // This test must come before the call through folder, which may be the end of the table.
    if (ARoot.empty() || folder == std::end(Folders))
        return {};
    // CommonFolderBelow takes the root's last part, so the delimiter has to go first.
    return folder->Below(ExcludeTrailingPathDelimiter(ARoot));
}

} // namespace Kelm::Pascal
