/*
 * Converts contacts, suppliers and external references between JSON, semicolon-separated text and
 * plain records, and reads the main facts of a document's primary component. The two text parsers
 * drop entries that hold nothing of use, and the writers for contacts and suppliers leave out
 * empty members.
 */
#include "sbom/engine/document/Tools.global.Records.h"

#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/Tools.global.FileNames.h"

namespace Kelm::Sbom {

TJson TSBOMContact::ToJson() const
{
    auto json = TJson::Object();
    if (!Name.empty())
        json.Add("name", Name);
    if (!Email.empty())
        json.Add("email", Email);
    return json;
}

std::vector<TSBOMContact> ParseContacts(std::string_view AText)
{
    std::vector<TSBOMContact> contacts;
    for (const auto& part : SplitTrimmed(AText, ";")) {
        const auto equals = part.find('=');
        // The test for npos is needed because npos + 1 is 0, which would make the whole part the
        // email as well. "Team A = a; B" gives one contact with name "Team A" and email "a", and
        // one with only the name "B".
        TSBOMContact contact{Trim(part.substr(0, equals)), equals == part.npos ? "" : Trim(part.substr(equals + 1))};
        if (!contact.IsEmpty())
            contacts.push_back(std::move(contact));
    }
    return contacts;
}

TSBOMSupplier TSBOMSupplier::FromJson(const TJson& AEntity)
{
    TSBOMSupplier supplier{.Name = AEntity["name"].Text()};
    for (const auto& url : AEntity["url"].Items())
        supplier.URLs.push_back(url.Text());
    for (const auto& entry : AEntity["contact"].Items())
        if (TSBOMContact contact{entry["name"].Text(), entry["email"].Text()}; !contact.IsEmpty())
            supplier.Contacts.push_back(std::move(contact));
    return supplier;
}

TJson TSBOMSupplier::ToJson() const
{
    auto json = TJson::Object();
    if (!Name.empty())
        json.Add("name", Name);
    if (!URLs.empty())
        json.Add("url", TJson::ArrayOf(URLs));
    if (!Contacts.empty())
        json.Add("contact", TJson::ArrayOf(Contacts, &TSBOMContact::ToJson));
    return json;
}

TJson TSBOMExternalRef::ToJson() const
{
    return TJson::Object({{"type", RefType}, {"url", URL}});
}

std::vector<TSBOMExternalRef> ParseExternalRefs(std::string_view AText)
{
    std::vector<TSBOMExternalRef> refs;
    for (const auto& part : SplitTrimmed(AText, ";")) {
        // An "=" that follows any delimiter of a URL belongs to that URL.
        const auto stop = part.find_first_of("=:/?#\\");
        const bool typed = stop != part.npos && part[stop] == '=';
        const auto type = typed ? Trim(part.substr(0, stop)) : "";
        const auto url = typed ? Trim(part.substr(stop + 1)) : part;
        if (!url.empty())
            refs.push_back({type.empty() ? "other" : type, url});
    }
    return refs;
}

TJson ExternalRefsToJson(const std::vector<TSBOMExternalRef>& ARefs)
{
    return TJson::ArrayOf(ARefs, &TSBOMExternalRef::ToJson);
}

std::string TSBOMComponentCore::NameOrFileName(std::string_view ASbomFile) const
{
    if (!Name.empty())
        return Name;
    const auto base = SbomBaseName(ASbomFile);
    // When nothing stands before the extension, the full file name serves as the name, so that the
    // component does not end up without one.
    return base.empty() ? ExtractFileName(ASbomFile) : base;
}

const TJson* PrimaryComponentOf(const TJson& ARoot)
{
    // The pointer leads into ARoot, so it must not be used after ARoot has changed or gone.
    return JsonGetObject(ARoot["metadata"], "component");
}

TSBOMComponentCore ReadComponentCore(const TJson& ARoot)
{
    const auto& component = ARoot["metadata"]["component"];
    return {component["name"].Text(), component["version"].Text(), component["purl"].Text()};
}

std::string FirstLicenseText(const TJson& AComponent)
{
    // Only the first entry is read. One with a "license" object gives its name, or its id when the
    // name is empty, so an entry with just the id "MIT" gives "MIT"; one without that object gives
    // its expression.
    const auto& entry = AComponent["licenses"][0];
    const auto& license = entry["license"];
    if (!license.IsObject())
        return entry["expression"].Text();
    const auto& name = license["name"].Text();
    return name.empty() ? license["id"].Text() : name;
}

} // namespace Kelm::Sbom
