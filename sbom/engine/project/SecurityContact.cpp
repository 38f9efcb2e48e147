/*
 * Converts a product's security contact between the texts of the settings and CycloneDX external
 * references, and checks those texts for a plausible form. SecurityExternalRefs builds the
 * references, and SplitSecurityRefs finds them again by type, telling the e-mail from the web
 * address by its "mailto:". Each path trims or normalizes the values itself, so callers may pass
 * them as typed.
 */
#include "sbom/engine/project/SecurityContact.h"

#include "sbom/engine/environment/SbomConfig.h"

#include <algorithm>

namespace Kelm::Sbom {
namespace {

constexpr char ContactType[] = "security-contact";
constexpr char SecurityTxtType[] = "rfc-9116";

// Exactly one "@" also means that the text is not empty, which front() and back() need, so that
// test has to stay first.
bool IsPlausibleEmail(std::string_view AEmail)
{
    return std::ranges::count(AEmail, '@') == 1 && AEmail.front() != '@' && AEmail.back() != '@' &&
           !Contains(AEmail, " ");
}

} // namespace

TSecurityContact StoredSecurityContact(const TSecurityContact& AContact)
{
    return {.Email = NormalizeSecurityEmail(AContact.Email),
            .Url = Trim(AContact.Url),
            .SecurityTxt = Trim(AContact.SecurityTxt)};
}

std::vector<TSBOMExternalRef> SecurityExternalRefs(const TSecurityContact& AContact)
{
    const auto email = NormalizeSecurityEmail(AContact.Email);
    // Without an e-mail the URL must stay empty, for a bare "mailto:" would survive the removal
    // below.
    std::vector<TSBOMExternalRef> refs{{ContactType, email.empty() ? "" : "mailto:" + email},
                                       {ContactType, Trim(AContact.Url)},
                                       {SecurityTxtType, Trim(AContact.SecurityTxt)}};
    std::erase_if(refs, [](const TSBOMExternalRef& ref) { return ref.URL.empty(); });
    return refs;
}

TSecurityContact SplitSecurityRefs(std::vector<TSBOMExternalRef>& ARefs)
{
    TSecurityContact contact;
    // The list is emptied and then refilled in its old order with what is not taken, such as a
    // second web address.
    for (auto& ref : std::exchange(ARefs, {})) {
        const auto url = Trim(ref.URL);
        const bool isEmail = SameText(ref.RefType, ContactType) && StartsWithText(url, "mailto:");
        auto& field = isEmail ? contact.Email : SameText(ref.RefType, ContactType) ? contact.Url : contact.SecurityTxt;
        // A reference of a foreign type gets SecurityTxt as its field too; the type test keeps it
        // in the list.
        if (field.empty() && MatchText(ref.RefType, {ContactType, SecurityTxtType}))
            field = isEmail ? NormalizeSecurityEmail(url) : url;
        else
            ARefs.push_back(std::move(ref));
    }
    return contact;
}

bool IsSecurityRefType(std::string_view AType)
{
    return MatchText(TrimView(AType), {ContactType, SecurityTxtType});
}

std::vector<TSecurityContactProblem> SecurityContactProblems(const TSecurityContact& AContact)
{
    std::vector<TSecurityContactProblem> problems;
    if (const auto email = NormalizeSecurityEmail(AContact.Email); !email.empty() && !IsPlausibleEmail(email))
        problems.push_back(scpEmail);
    if (const auto url = TrimView(AContact.Url);
        !url.empty() && !StartsWithText(url, "https://") && !StartsWithText(url, "http://"))
        problems.push_back(scpUrl);
    if (const auto url = TrimView(AContact.SecurityTxt); !url.empty() && !StartsWithText(url, "https://"))
        problems.push_back(scpSecurityTxt);
    return problems;
}

} // namespace Kelm::Sbom
