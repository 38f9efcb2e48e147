// Loading and unloading modules (shared objects). Any thread.
#pragma once

#include "platform/os/OsError.h"

#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

/// What stands for ".dll" in the file names of our modules.
inline constexpr std::string_view ModuleExtension = ".so";

/// One reference to a loaded module. Its symbols stay private to it, and all its imports are bound on loading.
class TModule
{
public:
    TModule() = default;
    /// Throws EOSError with the loader's reason: code 126 for a missing file, 193 for one that is no sound module.
    /// A name without folder is searched where the system keeps its libraries.
    explicit TModule(std::string_view APath);
    static std::optional<TModule> TryLoad(std::string_view APath);
    /// A further reference to the loaded module that holds AAddress, even if its file is gone; empty when none does.
    static TModule Holding(const void* AAddress);

    TModule(TModule&& AOther) noexcept;
    TModule& operator=(TModule&& AOther) noexcept;
    ~TModule() { Unload(); }

    explicit operator bool() const { return FHandle != nullptr; }
    /// Equal for all references to one module while it is loaded.
    void* Handle() const { return FHandle; }
    const std::string& Path() const { return FPath; }

    /// Null when the module itself has no such export. TFunction is a function type: `Find<int(int)>("Twice")`.
    template <typename TFunction>
    TFunction* Find(std::string_view AName) const
    {
        return reinterpret_cast<TFunction*>(FindAddress(AName));
    }
    void* FindAddress(std::string_view AName) const;

    void Unload() noexcept;

private:
    void* FHandle = nullptr;
    std::string FPath;
};

/// Whether the module loaded from that file is in memory; after unloading, the proof that it is really gone.
bool IsModuleMapped(std::string_view APath);

/// The absolute file name of the module or program that holds AAddress; empty when none does.
std::string ModulePathOf(const void* AAddress);

/// The file of the module (or program) that the calling code is linked into.
[[gnu::visibility("hidden")]] inline std::string OwnModulePath()
{
    return ModulePathOf(reinterpret_cast<const void*>(&OwnModulePath));
}

} // namespace Kelm
