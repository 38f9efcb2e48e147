/*
 * Turns a licence text into JSON entries and reads the text back out of such entries. Writing
 * picks one of three shapes, depending on whether the text is a listed identifier, a valid
 * expression or free text, and reading has to know the same three shapes. A change to one side
 * therefore needs the matching change on the other.
 */
#include "sbom/engine/licenses/KelmSBom.Licenses.h"

#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm::Sbom {

// "mit" becomes a license object with the id "MIT", "MIT OR ISC" an expression directly on the
// entry, and "My terms" a license object with a name. The identifier is tried first because it
// would also pass as an expression and then keep its original spelling.
TJson NewLicenseEntry(std::string_view AText, std::string_view AAcknowledgement)
{
    const auto acknowledged = [&](const char* AMember, std::string_view AValue) {
        return TJson::Object({{AMember, AValue}, {"acknowledgement", AAcknowledgement}});
    };
    if (const auto id = NormalizeLicenseId(AText); !id.empty())
        return TJson::Object({{"license", acknowledged("id", id)}});
    if (IsValidLicenseExpression(AText))
        return acknowledged("expression", AText);
    return TJson::Object({{"license", acknowledged("name", AText)}});
}

// Blank text gives no array at all. Otherwise one or two entries carry the same text and differ
// only in their acknowledgement, the declared one first.
std::optional<TJson> BuildLicenseArray(std::string_view AText, bool AWithDeclared)
{
    const auto text = TrimView(AText);
    if (text.empty())
        return std::nullopt;
    auto licenses = TJson::Array();
    if (AWithDeclared)
        licenses.Append(NewLicenseEntry(text, "declared"));
    licenses.Append(NewLicenseEntry(text, "concluded"));
    return licenses;
}

std::string LicenseEntryText(const TJson& AEntry)
{
    // An expression has no enclosing license object, so it must be looked for before that object
    // is read.
    if (const auto* expression = AEntry.Find("expression"))
        return Trim(expression->Text());
    const auto& license = AEntry["license"];
    return Trim(license[license.Has("id") ? "id" : "name"].Text());
}

std::string CommonLicenseOf(const TJson& ALicenses)
{
    // The first entry sets the text the others must match. MIT twice gives "MIT"; MIT and Zlib, a
    // free name, or an expression with a choice gives an empty string.
    const auto first = LicenseEntryText(ALicenses[0]);
    const auto agrees = [&](const TJson& AEntry) {
        const auto text = LicenseEntryText(AEntry);
        return SameText(text, first) && IsValidLicenseExpression(text);
    };
    return std::ranges::all_of(ALicenses.Items(), agrees) ? SingleLicenseOf(first) : std::string();
}

} // namespace Kelm::Sbom
