/*
 * Tests whether a text has the form of a date and time, an e-mail address, an IRI, a hash value, a
 * package URL or a CPE. Each test only answers yes or no; the finding is left to the caller. The
 * regular expressions are compiled at the first call and kept in function statics, whose
 * initialisation C++ makes thread-safe.
 */
#include "sbom/engine/validation/CycloneDx.Formats.h"

#include "platform/runtime/Regex.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/document/Tools.global.Urls.h"

#include <algorithm>
#include <chrono>

namespace Kelm::Sbom {

namespace {

constexpr auto npos = std::string_view::npos;

bool HasControlChar(std::string_view AText)
{
    // NextCodePoint moves offset on. Whole code points are compared because in UTF-8 the bytes 128
    // to 159 also occur inside ordinary characters.
    for (std::size_t offset = 0; offset < AText.size();)
        if (const auto code = NextCodePoint(AText, offset); code < 32 || (code >= 127 && code <= 159))
            return true;
    return false;
}

bool HasSoundPercentEscapes(std::string_view AText)
{
    // "50%" fails: at is 2, and 2 + 2 is beyond the size of 3.
    for (auto at = AText.find('%'); at != npos; at = AText.find('%', at + 1))
        if (at + 2 >= AText.size() || !IsHexDigit(AText[at + 1]) || !IsHexDigit(AText[at + 2]))
            return false;
    return true;
}

TRegex CompileCpePattern()
{
    const std::string part =
        R"re((:(((\?*|\*?)([a-zA-Z0-9\-\._]|(\\[\\\*\?!"#$%&'\(\)\+,/:;<=>@\[\]\^`\{\|}~]))+(\?*|\*?))|[\*\-])))re";
    const std::string language = R"((:(([a-zA-Z]{2,3}(-([a-zA-Z]{2}|[0-9]{3}))?)|[\*\-])))";
    // The [aho*-] field, five parts, the language and four more parts make the 11 fields of a
    // formatted string.
    const auto formatted = R"(cpe:2\.3:[aho\*\-])" + part + "{5}" + language + part + "{4}";
    return TRegex(R"(\A(?:)" + formatted + R"(|[c][pP][eE]:/[AHOaho]?(:[A-Za-z0-9\._\-~%]*){0,6})\z)");
}

} // namespace

bool IsRfc3339DateTime(std::string_view AText)
{
    static const TRegex Pattern(
        R"(\A(\d{4})-(\d{2})-(\d{2})[Tt](\d{2}):(\d{2}):(\d{2})(?:\.\d+)?(?:[Zz]|[+-](\d{2}):(\d{2}))\z)");
    const auto match = Pattern.Match(AText);
    if (!match)
        return false;
    const auto number = [&](std::size_t AGroup) { return StrToIntDef(match->Group(AGroup), 0); };
    // An impossible day such as 2023-02-29 matches the pattern and fails only in ok().
    const auto date = std::chrono::year(number(1)) / number(2) / number(3);
    // Second 60 is a leap second.
    return date.ok() && number(4) <= 23 && number(5) <= 59 && number(6) <= 60 && number(7) <= 23 && number(8) <= 59;
}

bool IsIdnEmail(std::string_view AText)
{
    // The last @ divides, since a quoted local part may contain others.
    const auto at = AText.rfind('@');
    if (at == npos || at == 0 || at + 1 == AText.size() || HasControlChar(AText))
        return false;
    const auto local = AText.substr(0, at);
    const auto domain = AText.substr(at + 1);
    const bool quoted = local.size() >= 2 && local.starts_with('"') && local.ends_with('"');
    return (quoted || local.find_first_of(" @") == npos) && !Contains(domain, " ") && !Contains(domain, "..") &&
           !domain.starts_with('.') && !domain.ends_with('.');
}

bool IsIriReference(std::string_view AText)
{
    if (HasControlChar(AText) || AText.find_first_of(" \"<>\\^`{|}") != npos || std::ranges::count(AText, '#') > 1 ||
        !HasSoundPercentEscapes(AText))
        return false;
    const auto delimiter = AText.find_first_of(":/?#");
    // Only a colon before any /, ? or # ends a scheme: a/b:c is a relative reference and passes.
    return delimiter == npos || AText[delimiter] != ':' || IsUrlScheme(AText.substr(0, delimiter));
}

bool IsHashValue(std::string_view AText)
{
    constexpr std::size_t Lengths[] = {32, 40, 64, 96, 128};
    return std::ranges::count(Lengths, AText.size()) > 0 && std::ranges::all_of(AText, IsHexDigit);
}

bool IsPackageUrl(std::string_view AText)
{
    constexpr std::string_view Scheme = "pkg:";
    const auto slash = AText.find('/');
    // A purl type is spelled like a URL scheme.
    return AText.starts_with(Scheme) && slash != npos && slash + 1 < AText.size() &&
           IsUrlScheme(AText.substr(Scheme.size(), slash - Scheme.size())) &&
           AText.find_first_of(" \t\n\v\f\r") == npos;
}

bool IsCpe(std::string_view AText)
{
    static const TRegex Pattern = CompileCpePattern();
    // A text that drives the match over the regex limit counts as no CPE, so the exception does
    // not end the whole check.
    try {
        return Pattern.IsMatch(AText);
    } catch (const ERegexLimitError&) {
        return false;
    }
}

} // namespace Kelm::Sbom
