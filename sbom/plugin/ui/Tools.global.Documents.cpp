#include "sbom/plugin/ui/Tools.global.Documents.h"

#include "platform/runtime/Text.h"
#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/engine/licenses/KelmSBom.Licenses.h"

namespace Kelm::Sbom {
namespace {

constexpr std::string_view CurrentSpecVersion = "1.7";

struct TMajorMinor
{
    int Major = 0;
    int Minor = 0;
};

std::optional<TMajorMinor> ParseMajorMinor(std::string_view AText)
{
    const auto parts = Split(AText, '.');
    if (parts.size() != 2)
        return std::nullopt;
    const auto major = TryStrToInt(parts[0]);
    const auto minor = TryStrToInt(parts[1]);
    if (!major || !minor)
        return std::nullopt;
    return TMajorMinor{*major, *minor};
}

} // namespace

bool EnsureSpecVersion(TJson& ADoc, std::string& AOldVersion)
{
    auto* member = ADoc.Find("specVersion");
    const std::string old = member ? member->Text() : std::string();
    const auto version = ParseMajorMinor(old);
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
    if (!ACreate || ADoc->Has("metadata"))
        return nullptr;
    return &ADoc->Add("metadata", TJson::Object());
}

} // namespace Kelm::Sbom
