/*
 * Makes and checks a document's serial numbers and time stamps, and collects where its bom-ref
 * values stand. That walk is recursive and shares one path text and one result; a TPathStep
 * lengthens the path for a child and cuts it back on return.
 */
#include "sbom/engine/document/KelmSBom.Document.h"

#include "platform/os/Files.h"
#include "platform/runtime/Guid.h"
#include "sbom/engine/document/JsonPath.h"

namespace Kelm::Sbom {

namespace {

constexpr std::string_view SerialPrefix = "urn:uuid:";

std::string SerialNumberOf(const TGuid& AGuid)
{
    return std::string(SerialPrefix) + LowerCase(AGuid.ToBareString());
}

bool IsContainer(const TJson& AValue)
{
    return AValue.IsObject() || AValue.IsArray();
}

void WalkBomRefs(const TJson& AContainer, std::string& APath, int ADepth, TBomRefs& AFound)
{
    // The root has depth 1, so a container at MaxBomRefDepth is still read and one below it is
    // not. Only the first place cut off is kept, and the walk goes on with its siblings.
    if (ADepth > MaxBomRefDepth) {
        if (AFound.CutOffAt.empty())
            AFound.CutOffAt = APath;
        return;
    }
    const auto enter = [&](const TJson& AChild, const auto& AStep) {
        if (!IsContainer(AChild))
            return;
        const TPathStep step(APath, AStep);
        WalkBomRefs(AChild, APath, ADepth + 1, AFound);
    };
    for (const auto& [name, value] : AContainer.Members()) {
        // The site is the path of the object that holds the bom-ref, such as "$.components[3]",
        // without the member's name.
        if (name == "bom-ref" && IsBomRefValue(value))
            AFound.Sites.push_back({value.AsString(), APath});
        enter(value, name);
    }
    for (std::size_t index = 0; const auto& item : AContainer.Items())
        enter(item, index++);
}

} // namespace

std::string NewSerialNumber()
{
    return SerialNumberOf(TGuid::New());
}

bool IsValidSerialNumber(std::string_view AText)
{
    const auto guid = AText.starts_with(SerialPrefix) ? TGuid::Parse(AText.substr(SerialPrefix.size())) : std::nullopt;
    // Writing the GUID anew and comparing admits just the spelling that SerialNumberOf produces;
    // upper-case hex digits fail.
    return guid && SerialNumberOf(*guid) == AText;
}

std::string FormatUtcTimestamp(const TDateTime& AUtc)
{
    // In this pattern nn means minutes, as mm means months. Nothing is converted, so AUtc must
    // already be UTC for the Z to hold.
    return FormatDateTime("yyyy-mm-dd'T'hh:nn:ss'Z'", AUtc);
}

std::string UtcTimestamp()
{
    return FormatUtcTimestamp(NowUtc());
}

std::string FileTimeUtcText(std::string_view APath)
{
    const auto facts = GetFileFacts(APath);
    return facts && facts->IsRegular ? FormatUtcTimestamp(ToUtc(facts->Modified)) : std::string();
}

TTextOrFileTime TextOrFileTime(std::string_view AText, std::string_view APath)
{
    if (!AText.empty())
        return {std::string(AText), false};
    const auto stamp = FileTimeUtcText(APath);
    // The flag is true only when the text came from the file's time; with neither source the text
    // is empty and the flag false.
    return {stamp, !stamp.empty()};
}

TBomRefs CollectBomRefs(const TJson& ARoot, std::string_view ARootPath)
{
    TBomRefs found;
    std::string path(ARootPath);
    WalkBomRefs(ARoot, path, 1, found);
    return found;
}

} // namespace Kelm::Sbom
