// The file is one JSON object that a person can edit: a member for each key, named by its whole path, which holds the
// values. Parent keys are implied.
//
//     { "HKEY_CURRENT_USER\\Software\\Vendor": { "RootDir": "/opt/vendor", "Count": 3 } }
#include "platform/os/Registry.h"

#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Native.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <set>

namespace Kelm {
namespace {

using TMembers = std::vector<TJsonMember>;

// Gives the member name of a key in the store: "Software\Vendor" under rrCurrentUser becomes
// "HKEY_CURRENT_USER\Software\Vendor".
std::string FullKeyName(TRegistryRoot ARoot, std::string_view AKey)
{
    std::string name = ARoot == TRegistryRoot::rrCurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
    for (const auto& part : SplitTrimmed(AKey, "\\"))
        name.append("\\").append(part);
    return name;
}

// The added separator keeps a sibling such as "Software\VendorTools" from counting as below
// "Software\Vendor". A key is not below itself.
bool IsBelow(const std::string& AName, const std::string& AParent)
{
    return StartsWithText(AName, AParent + '\\');
}

// A missing file is an empty store, but a damaged one throws, so that ChangeStore stops before it
// would replace the file.
TJson LoadStore()
{
    const auto path = RegistryFilePath();
    if (!PathExists(path))
        return TJson::Object();
    auto store = TJson::TryParse(WithoutUtf8Bom(ReadFileBytes(path)));
    // One member that is not an object makes the whole store count as damaged; the functions below
    // rely on each member being a key.
    const auto isKey = [](const TJsonMember& member) { return member.Value.IsObject(); };
    if (!store || !store->IsObject() || !std::ranges::all_of(store->Members(), isKey))
        throw EOSError(OsText(OsWordings::RegistryDamaged, {path}), ErrorInvalidData);
    return std::move(*store);
}

/// Locks the folder, because the file itself is a new one after each change.
TFileDescriptor LockStore()
{
    const auto folder = ExtractFileDir(RegistryFilePath());
    ForceDirectories(folder);
    // The lock lasts as long as this descriptor is open, so the caller has to keep the returned
    // object until its change is written.
    TFileDescriptor lock(open(folder.c_str(), O_RDONLY | O_CLOEXEC));
    if (!lock || Native::Uninterrupted([&] { return flock(lock.Get(), LOCK_EX); }) != 0)
        Native::Fail<EInOutError>("lock", folder);
    return lock;
}

/// Whether AChange changed anything.
bool ChangeStore(const std::function<void(TJson&)>& AChange)
{
    // Taken before loading and held until the file is replaced. Otherwise two writers could start
    // from the same content, and the later one would undo the other's change. Readers do not take
    // the lock.
    const auto lock = LockStore();
    const auto before = LoadStore();
    auto store = before;
    AChange(store);
    if (store == before)
        return false;
    ReplaceFileBytes(RegistryFilePath(), store.Format(), TFileAccess::faOwnerOnly);
    return true;
}

/// The member's name as it is stored, or AName when there is none.
std::string StoredName(const TJson& AObject, std::string_view AName)
{
    for (const auto& member : AObject.Members()) {
        if (SameText(member.Name, AName))
            return member.Name;
    }
    return std::string(AName);
}

TJson& EnsureKey(TJson& AStore, const std::string& AFullName)
{
    // An existing key is found whatever its letter case, so another spelling of its path adds no
    // second member.
    const auto name = StoredName(AStore, AFullName);
    if (!AStore.Has(name))
        AStore.Add(name, TJson::Object());
    return *AStore.Find(name);
}

std::optional<TRegistryKey> FindKey(const TJson& AStore, const std::string& AFullName)
{
    std::set<std::string, TTextLess> subKeys;
    for (const auto& [name, values] : AStore.Members()) {
        if (IsBelow(name, AFullName)) {
            // Below "HKEY_CURRENT_USER\Software", the name
            // "HKEY_CURRENT_USER\Software\Vendor\Tools" leaves "Vendor\Tools", of which "Vendor"
            // is the direct subkey. The set merges the repeats that deeper keys bring.
            const auto rest = name.substr(AFullName.size() + 1);
            subKeys.insert(rest.substr(0, rest.find('\\')));
        }
    }
    const auto* values = AStore.FindText(AFullName);
    // A key without a member of its own still exists if a stored path runs through it; it then has
    // subkeys but no values.
    if (!values && subKeys.empty())
        return std::nullopt;

    TRegistryKey key{.SubKeyNames = {subKeys.begin(), subKeys.end()}};
    for (const auto& [name, value] : values ? values->Members() : TMembers{})
        key.Values.emplace_back(name, value.Text());
    return key;
}

} // namespace

std::optional<std::string> TRegistryKey::ReadString(std::string_view AName) const
{
    for (const auto& [name, text] : Values) {
        if (SameText(name, AName))
            return text;
    }
    return std::nullopt;
}

std::optional<std::int64_t> TRegistryKey::ReadInteger(std::string_view AName) const
{
    return TryStrToInt64(ReadString(AName).value_or(""));
}

std::optional<TRegistryKey> ReadRegistryKey(TRegistryRoot ARoot, std::string_view AKey)
{
    // To a reader, a damaged store looks like a missing key; the writing functions let the
    // exception through.
    try {
        return FindKey(LoadStore(), FullKeyName(ARoot, AKey));
    } catch (const EOSError&) {
        return std::nullopt;
    }
}

std::optional<std::string> ReadRegistryString(TRegistryRoot ARoot, std::string_view AKey, std::string_view AName)
{
    // Each call loads the whole file again. To get several values from the same state of the
    // store, read the key once.
    const auto key = ReadRegistryKey(ARoot, AKey);
    return key ? key->ReadString(AName) : std::nullopt;
}

void WriteRegistryString(TRegistryRoot ARoot, std::string_view AKey, std::string_view AName, std::string_view AValue)
{
    WriteRegistryStrings(ARoot, {{std::string(AKey), std::string(AName), std::string(AValue)}});
}

void WriteRegistryStrings(TRegistryRoot ARoot, const std::vector<TRegistryValue>& AValues)
{
    ChangeStore([&](TJson& store) {
        // Applied in order, so of two entries for the same value the later one wins.
        for (const auto& [keyName, name, value] : AValues) {
            auto& key = EnsureKey(store, FullKeyName(ARoot, keyName));
            key.Set(StoredName(key, name), value);
        }
    });
}

bool DeleteRegistryValue(TRegistryRoot ARoot, std::string_view AKey, std::string_view AName)
{
    // A missing key or value leaves the store equal to its copy, which gives false and no write. A
    // key that loses its last value stays as an empty member.
    return ChangeStore([&](TJson& store) {
        if (auto* key = store.Find(StoredName(store, FullKeyName(ARoot, AKey))))
            key->Remove(StoredName(*key, AName));
    });
}

std::string RegistryFilePath()
{
    return CombinePath(AppDataFolder(), "Kelm", "registry.json");
}

} // namespace Kelm
