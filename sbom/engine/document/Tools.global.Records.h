// The small values that the SBOM code passes around, with their CycloneDX forms and the one-line lists in which users
// enter them. An empty text means "not given". Any thread.
#pragma once

#include "platform/runtime/Json.h"

namespace Kelm::Sbom {

struct TSBOMContact
{
    std::string Name;
    std::string Email;

    bool IsEmpty() const { return Name.empty() && Email.empty(); }
    TJson ToJson() const;
    bool operator==(const TSBOMContact&) const = default;
};

// "Ann=ann@example.org;Support"
std::vector<TSBOMContact> ParseContacts(std::string_view AText);

// An organizational entity: a supplier or a manufacturer.
struct TSBOMSupplier
{
    std::string Name;
    std::vector<std::string> URLs;
    std::vector<TSBOMContact> Contacts;

    static TSBOMSupplier FromJson(const TJson& AEntity);
    bool IsEmpty() const { return Name.empty() && URLs.empty() && Contacts.empty(); }
    TJson ToJson() const;
    bool operator==(const TSBOMSupplier&) const = default;
};

struct TSBOMExternalRef
{
    std::string RefType;
    std::string URL;

    TJson ToJson() const;
    bool operator==(const TSBOMExternalRef&) const = default;
};

// "vcs=https://example.org/a.git;https://example.org/?page=1". A reference without type gets "other".
std::vector<TSBOMExternalRef> ParseExternalRefs(std::string_view AText);
TJson ExternalRefsToJson(const std::vector<TSBOMExternalRef>& ARefs);

// The built product.
struct TSBOMMetadata
{
    std::string ProjectName;
    std::string ProjectVersion;
    std::string CompanyName;
    std::string Copyright;
    std::string Timestamp;
    std::string OutputFile;
};

// The identity of a component as an SBOM states it.
struct TSBOMComponentCore
{
    std::string Name;
    std::string Version;
    std::string Purl;

    std::string NameOrFileName(std::string_view ASbomFile) const;
    bool operator==(const TSBOMComponentCore&) const = default;
};

// The document's metadata.component, or null, and its identity, which is empty then.
const TJson* PrimaryComponentOf(const TJson& ARoot);
TSBOMComponentCore ReadComponentCore(const TJson& ARoot);

// The name, else the id, else the expression of the component's first licence entry.
std::string FirstLicenseText(const TJson& AComponent);

} // namespace Kelm::Sbom
