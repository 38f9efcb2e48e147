/*
 * Loads shared libraries through dlopen, looks up their symbols and finds the module that holds an
 * address. A TModule keeps one loader reference, which a move hands over and Unload gives back.
 * The loader's link_map pointers serve to tell whether two lookups lead to the same module.
 */
#include "platform/os/Module.h"

#include "platform/os/OsErrorTexts.h"

#include "platform/os/ElfFile.h"
#include "platform/os/Environment.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <utility>

namespace Kelm {
namespace {

const link_map* ModuleHolding(const void* AAddress)
{
    Dl_info info{};
    void* module = nullptr;
    return dladdr1(AAddress, &info, &module, RTLD_DL_LINKMAP) ? static_cast<const link_map*>(module) : nullptr;
}

const link_map* ModuleOfHandle(void* AHandle)
{
    link_map* module = nullptr;
    dlinfo(AHandle, RTLD_DI_LINKMAP, &module);
    return module;
}

/// The loader maps a half-copied file without complaint and dies on the first page that is missing.
void RequireWholeModule(const std::string& APath)
{
    if (!FileExists(APath)) {
        const auto message = "Cannot load \"" + APath + "\". " + SysErrorMessage(ErrorModuleNotFound);
        throw EOSError(message, ErrorModuleNotFound, GermanOsText(message));
    }
    if (!TElfFile(APath).IsComplete())
        throw EInvalidImage(OsText(OsWordings::ModuleTruncated, {APath}));
}

} // namespace

TModule::TModule(std::string_view APath)
{
    // A bare name such as "libz.so.1" goes to dlopen unchanged, which searches the library folders
    // for it. Anything else, an empty path included, is expanded and checked as a file first.
    const bool isLibraryName = !APath.empty() && ExtractFilePath(APath).empty();
    const auto path = isLibraryName ? std::string(APath) : ExpandFileName(APath);
    if (!isLibraryName)
        RequireWholeModule(path);
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call.
    FHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) {
        const std::string reason = dlerror();
        // dlerror gives text and no code, so a missing file is told by the wording.
        const bool isMissing = reason.find("cannot open shared object") != std::string::npos;
        throw EOSError(reason, isMissing ? ErrorModuleNotFound : ErrorBadImageFormat, GermanOsText(reason));
    }
    FPath = isLibraryName ? ModuleOfHandle(FHandle)->l_name : path;
}

std::optional<TModule> TModule::TryLoad(std::string_view APath)
{
    try {
        return TModule(APath);
    } catch (const EOSError&) {
        return std::nullopt;
    }
}

TModule TModule::Holding(const void* AAddress)
{
    TModule result;
    if (const auto* module = ModuleHolding(AAddress)) {
        // RTLD_NOLOAD loads nothing but takes a reference of its own, which balances the dlclose
        // in Unload.
        result.FHandle = dlopen(module->l_name, RTLD_NOW | RTLD_NOLOAD);
        result.FPath = module->l_name;
    }
    return result;
}

TModule::TModule(TModule&& AOther) noexcept
    : FHandle(std::exchange(AOther.FHandle, nullptr)), FPath(std::move(AOther.FPath))
{}

TModule& TModule::operator=(TModule&& AOther) noexcept
{
    // Moving onto itself would otherwise close the handle it is to keep.
    if (this != &AOther) {
        Unload();
        FHandle = std::exchange(AOther.FHandle, nullptr);
        FPath = std::move(AOther.FPath);
    }
    return *this;
}

void* TModule::FindAddress(std::string_view AName) const
{
    void* address = FHandle ? dlsym(FHandle, std::string(AName).c_str()) : nullptr;
    // dlsym searches the module's dependencies too.
    return address && ModuleHolding(address) == ModuleOfHandle(FHandle) ? address : nullptr;
}

void TModule::Unload() noexcept
{
    if (FHandle)
        dlclose(std::exchange(FHandle, nullptr));
}

// Names are gathered first and compared after the loader's walk has ended. The main program is
// listed with an empty name, which SameFile matches with nothing.
bool IsModuleMapped(std::string_view APath)
{
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* module, std::size_t, void* names) {
            static_cast<std::vector<std::string>*>(names)->emplace_back(module->dlpi_name);
            return 0;
        },
        &loaded);
    return std::ranges::any_of(loaded, [&](const std::string& name) { return SameFile(name, APath); });
}

std::string ModulePathOf(const void* AAddress)
{
    const auto* module = ModuleHolding(AAddress);
    if (!module)
        return {};
    // The main program has an empty l_name.
    return *module->l_name ? ExpandFileName(module->l_name) : ProgramPath();
}

} // namespace Kelm
