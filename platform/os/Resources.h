// Named data that the build embeds in a module: icons, pictures, German texts ("DE.<key>") and version facts. See
// kelm_add_resources in cmake/KelmResources.cmake. Immutable, so any thread may read.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

class TResources
{
public:
    /// Of the loaded module or program that holds AAddress. Nothing is copied: valid while that module is loaded.
    static TResources OfLoadedModule(const void* AAddress);
    /// Read from a module's file, running none of its code. A missing or damaged file has no resources.
    static TResources OfFile(std::string_view APath);

    /// One hash look-up; names ignore letter case. The view lives as long as this object or a copy of it. A text
    /// comes as it is written in its file, so "\n" is still two characters.
    std::optional<std::string_view> Find(std::string_view AName) const;
    /// The names that begin with APrefix, sorted.
    std::vector<std::string> Names(std::string_view APrefix = {}) const;

private:
    struct TIndex;
    explicit TResources(std::shared_ptr<const TIndex> AIndex) : FIndex(std::move(AIndex)) {}

    std::shared_ptr<const TIndex> FIndex;
};

/// The resources of the module (or program) that the calling code is linked into. Hidden, so that each module has
/// its own index, which goes when the module does.
[[gnu::visibility("hidden")]] inline const TResources& OwnResources()
{
    static const TResources resources = TResources::OfLoadedModule(reinterpret_cast<const void*>(&OwnResources));
    return resources;
}

} // namespace Kelm
