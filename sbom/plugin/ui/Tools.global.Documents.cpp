/*
 * Writes the values of edit fields back into a CycloneDX JSON tree without losing what the fields
 * do not show. The merge functions start from a copy of the matching old object and overwrite only
 * the edited members; old list entries that nothing matches are dropped, which is how a deletion
 * takes effect. PutEntity then swaps the merged result into its parent. The remaining functions
 * change the version, the licences and the metadata in place.
 */
#include "sbom/plugin/ui/Tools.global.Documents.h"

#include "platform/runtime/Text.h"
#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/engine/licenses/KelmSBom.Licenses.h"

namespace Kelm::Sbom {
namespace {

// Belongs with the comparison in EnsureSpecVersion: raising only this text would leave documents
// at 1.7 untouched.
constexpr std::string_view CurrentSpecVersion = "1.7";

struct TMajorMinor
{
    int Major = 0;
    int Minor = 0;
};

std::optional<TMajorMinor> ParseMajorMinor(std::string_view AText)
{
    // Exactly two numeric parts are accepted: "1.6" gives 1 and 6, while "1", "1.6.1" and an empty
    // text give nothing.
    const auto parts = Split(AText, '.');
    if (parts.size() != 2)
        return std::nullopt;
    const auto major = TryStrToInt(parts[0]);
    const auto minor = TryStrToInt(parts[1]);
    if (!major || !minor)
        return std::nullopt;
    return TMajorMinor{*major, *minor};
}

/// The first of the old objects that the predicate accepts and that is not taken yet; it is taken then.
template <typename TPredicate>
const TJson* TakeMatch(const TJson& AOld, std::vector<bool>& ATaken, TPredicate AMatches)
{
    const auto& items = AOld.Items();
    for (size_t index = 0; index < items.size(); ++index)
        if (!ATaken[index] && items[index].IsObject() && AMatches(items[index])) {
            // Each old entry serves once, so two equal entries in the edited list do not both
            // inherit the same old one. The result points into AOld; callers copy it.
            ATaken[index] = true;
            return &items[index];
        }
    return nullptr;
}

void PutText(TJson& AObject, std::string_view AMember, const std::string& AText)
{
    if (AText.empty())
        AObject.Remove(AMember);
    else
        AObject.Set(AMember, TJson(AText));
}

TJson MergedContacts(const TJson& AOld, const std::vector<TSBOMContact>& AContacts)
{
    std::vector<bool> taken(AOld.Count(), false);
    auto contacts = TJson::Array();
    for (const auto& contact : AContacts) {
        const auto* old = TakeMatch(AOld, taken, [&](const TJson& AEntry) {
            // Either field is enough, so a contact renamed under the same e-mail address keeps its
            // phone. Empty values are excluded, or every contact without an address would match
            // another without one.
            return (!contact.Name.empty() && AEntry["name"].Text() == contact.Name) ||
                   (!contact.Email.empty() && AEntry["email"].Text() == contact.Email);
        });
        auto merged = old ? *old : TJson::Object();
        PutText(merged, "name", contact.Name);
        PutText(merged, "email", contact.Email);
        contacts.Append(std::move(merged));
    }
    return contacts;
}

} // namespace

TJson MergedEntity(const TJson& AOld, const TSBOMSupplier& AEntity)
{
    // The JSON null tells PutEntity to leave the member out.
    if (AEntity.IsEmpty())
        return nullptr;
    auto merged = AOld.IsObject() ? AOld : TJson::Object();
    PutText(merged, "name", AEntity.Name);
    merged.Remove("url");
    if (!AEntity.URLs.empty())
        merged.Add("url", TJson::ArrayOf(AEntity.URLs));
    auto contacts = MergedContacts(AOld["contact"], AEntity.Contacts);
    merged.Remove("contact");
    if (contacts.Count() > 0)
        merged.Add("contact", std::move(contacts));
    return merged;
}

TJson MergedExternalRefs(const TJson& AOld, const std::vector<TSBOMExternalRef>& ARefs)
{
    std::vector<bool> taken(AOld.Count(), false);
    auto refs = TJson::Array();
    for (const auto& ref : ARefs) {
        const auto* old = TakeMatch(AOld, taken, [&](const TJson& AEntry) {
            return AEntry["type"].Text() == ref.RefType && AEntry["url"].Text() == ref.URL;
        });
        refs.Append(old ? *old : ref.ToJson());
    }
    return refs;
}

void PutEntity(TJson& AObject, std::string_view AMember, const TSBOMSupplier& AEntity)
{
    // Must come before the removal, as the merge reads the old member.
    auto merged = MergedEntity(AObject[AMember], AEntity);
    AObject.Remove(AMember);
    if (!merged.IsNull())
        AObject.Add(std::string(AMember), std::move(merged));
}

bool EnsureSpecVersion(TJson& ADoc, std::string& AOldVersion)
{
    auto* member = ADoc.Find("specVersion");
    const std::string old = member ? member->Text() : std::string();
    const auto version = ParseMajorMinor(old);
    // Compares numbers, not text, so 1.10 counts as newer than 1.7. AOldVersion is not touched on
    // this path.
    if (version && (version->Major > 1 || (version->Major == 1 && version->Minor >= 7)))
        return false;
    AOldVersion = old;
    if (member)
        *member = TJson(CurrentSpecVersion);
    else
        ADoc.Add("specVersion", TJson(CurrentSpecVersion));
    return true;
}

void SetComponentLicense(TJson& AComponent, std::string_view AText)
{
    const auto text = Trim(AText);
    // Rebuilding from an unchanged text would flatten licences that the one shown text cannot
    // represent.
    if (text == Trim(FirstLicenseText(AComponent)))
        return;
    AComponent.Remove("licenses");
    if (auto licenses = BuildLicenseArray(text, true))
        AComponent.Add("licenses", std::move(*licenses));
}

TJson* MetadataObject(TJson* ADoc, bool ACreate)
{
    if (!ADoc || !ADoc->IsObject())
        return nullptr;
    if (auto* metadata = ADoc->Find("metadata"); metadata && metadata->IsObject())
        return metadata;
    // A "metadata" that is not an object is neither replaced nor doubled; the caller gets null
    // even with ACreate set.
    if (!ACreate || ADoc->Has("metadata"))
        return nullptr;
    return &ADoc->Add("metadata", TJson::Object());
}

} // namespace Kelm::Sbom
