/*
 * Builds a folder of symbolic links to the built modules and checks at the end that none of them
 * is still mapped.
 */
#include "host/tests/support/HostInstallation.h"

#include "platform/os/Directory.h"
#include "platform/os/ElfFile.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Kelm::Testing {

THostInstallation::THostInstallation(const std::vector<std::string>& APlugins)
{
    std::filesystem::create_directory(Path("Plugins"));
    for (const auto& file : ListFiles(BinPath(""), "*.so"))
        std::filesystem::create_symlink(file, Path(ExtractFileName(file)));
    for (const auto& file : ListFiles(BinPath("Plugins"), "*.so")) {
        if (!ModuleFileExports(file, "InitPlugin"))
            std::filesystem::create_symlink(file, Path("Plugins/" + ExtractFileName(file)));
    }
    // A name given here has to export InitPlugin; otherwise the loop above has linked it already
    // and create_symlink throws on the existing path.
    for (const auto& name : APlugins)
        std::filesystem::create_symlink(BinPath("Plugins/" + name + ".so"), Path("Plugins/" + name + ".so"));
}

THostInstallation::~THostInstallation()
{
    // Runs before the base class's destructor, while the links can still be listed.
    for (const auto& module : ListFiles(Path(), "Kelm_*.so", TSearchDepth::sdRecursive))
        EXPECT_FALSE(IsModuleMapped(module)) << ExtractFileName(module) << " is still loaded";
}

} // namespace Kelm::Testing
