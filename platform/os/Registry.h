// The registry: a tree of keys with named values, kept in "Kelm/registry.json" below the application-data folder,
// where the IDE, its plug-ins and the console tools all find it. Any thread, any process.
//
// Key paths are separated by '\'. Key and value names ignore letter case and keep the spelling they were made with.
#pragma once

#include "platform/os/OsError.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelm {

enum class TRegistryRoot { rrCurrentUser, rrLocalMachine };

/// What one key held when it was read. Numbers are stored as their decimal text.
struct TRegistryKey
{
    std::vector<std::string> SubKeyNames;                    ///< Sorted by upper-cased name.
    std::vector<std::pair<std::string, std::string>> Values; ///< Name and text, in order of creation.

    std::optional<std::string> ReadString(std::string_view AName) const;
    std::optional<std::int64_t> ReadInteger(std::string_view AName) const;
};

/// Nothing when the key does not exist or the store cannot be read.
std::optional<TRegistryKey> ReadRegistryKey(TRegistryRoot ARoot, std::string_view AKey);
std::optional<std::string> ReadRegistryString(TRegistryRoot ARoot, std::string_view AKey, std::string_view AName);

struct TRegistryValue
{
    std::string Key;
    std::string Name;
    std::string Value;
};

/// Creates the key if needed. The store is rewritten only when the value differs. Throws EOSError when the store
/// cannot be written, or is damaged; a damaged store is left as it is.
void WriteRegistryString(TRegistryRoot ARoot, std::string_view AKey, std::string_view AName, std::string_view AValue);
/// Writes the values in one change of the store, which another process sees whole or not at all, and which rewrites
/// the store only when one of them differs. Throws as WriteRegistryString does.
void WriteRegistryStrings(TRegistryRoot ARoot, const std::vector<TRegistryValue>& AValues);

/// False when there was no such value. Throws as WriteRegistryString does.
bool DeleteRegistryValue(TRegistryRoot ARoot, std::string_view AKey, std::string_view AName);

std::string RegistryFilePath();

} // namespace Kelm
