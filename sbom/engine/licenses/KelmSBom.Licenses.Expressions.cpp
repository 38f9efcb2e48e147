/*
 * Decides whether a text is a valid licence expression and whether it comes down to one fixed
 * licence. Outer parentheses are removed first; what remains is either a single term or is split
 * into tokens that drive a small state machine. The machine knows only which token may follow
 * which, while its caller counts parentheses and requires an operator. Identifiers are looked up
 * in the licence table, whose positions also separate licences from exceptions. Tokens and
 * stripped texts are views into the caller's text, which must outlive them.
 */
#include "sbom/engine/licenses/KelmSBom.Licenses.h"

#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm::Sbom {

namespace {

bool IsPrefixedIdString(std::string_view AText, std::string_view APrefix)
{
    // The prefix is case-sensitive, and a prefix with nothing after it fails because an empty
    // identifier is refused.
    return AText.starts_with(APrefix) && IsLicenseIdString(AText.substr(APrefix.size()));
}

std::string_view WithoutPlus(std::string_view AToken)
{
    return AToken.ends_with('+') ? AToken.substr(0, AToken.size() - 1) : AToken;
}

// esAfterLicense is separate from esAfterOperand because WITH may follow a licence directly, but
// not a closing parenthesis or an exception.
enum TExpressionState { esOperandDue, esExceptionDue, esAfterLicense, esAfterOperand, esInvalid };

// The caller must stop at esInvalid: AND or OR would lead from there back to esOperandDue.
TExpressionState NextState(TExpressionState AState, std::string_view AToken)
{
    if (AState == esExceptionDue)
        return IsLicenseExceptionId(AToken) ? esAfterOperand : esInvalid;
    if (AState == esOperandDue)
        return AToken == "(" ? esOperandDue : IsLicenseTerm(AToken) ? esAfterLicense : esInvalid;
    if (AToken == "WITH")
        return AState == esAfterLicense ? esExceptionDue : esInvalid;
    // Both states that await something have returned above, so an operand is complete here. "MIT
    // AND OR ISC" fails earlier, as OR is no licence term.
    if (AToken == "AND" || AToken == "OR")
        return esOperandDue;
    return AToken == ")" ? esAfterOperand : esInvalid;
}

// For each "(" the position at which it closes.
std::vector<std::size_t> ClosingPositions(std::string_view AText)
{
    // The positions of open parentheses form a stack, so each ")" closes the latest one. "(A) (B)"
    // gives 2 for position 0 and 6 for position 4; an unclosed one keeps npos.
    std::vector<std::size_t> closing(AText.size(), AText.npos), open;
    for (std::size_t i = 0; i < AText.size(); ++i) {
        if (AText[i] == '(') {
            open.push_back(i);
        } else if (AText[i] == ')' && !open.empty()) {
            closing[open.back()] = i;
            open.pop_back();
        }
    }
    return closing;
}

} // namespace

bool IsLicenseIdString(std::string_view AText)
{
    const auto allowed = [](char AChar) { return IsAsciiAlnum(AChar) || AChar == '-' || AChar == '.'; };
    return !AText.empty() && std::ranges::all_of(AText, allowed);
}

bool IsLicenseRef(std::string_view AText)
{
    const auto colon = AText.find(':');
    if (colon != AText.npos && !IsPrefixedIdString(AText.substr(0, colon), "DocumentRef-"))
        return false;
    // Without a colon, npos + 1 wraps around to 0 and the whole text is checked. A second colon
    // fails, as it is not allowed in an identifier.
    return IsPrefixedIdString(AText.substr(colon + 1), "LicenseRef-");
}

bool IsLicenseTerm(std::string_view AToken)
{
    const auto identifier = WithoutPlus(AToken);
    // An exception is listed in the same table but cannot stand as an operand, so it is ruled out
    // here.
    return IsLicenseRef(AToken) || (LookupLicenseIndex(identifier) >= 0 && !IsLicenseExceptionId(identifier));
}

std::vector<std::string_view> LicenseTokens(std::string_view AText)
{
    std::vector<std::string_view> tokens;
    while (!AText.empty()) {
        // A parenthesis or blank at the front gives length 0, which is raised to 1 so that the
        // loop advances; with no separator left, npos is cut to the rest. "(MIT OR ISC)" yields
        // five tokens.
        const auto length = std::clamp<std::size_t>(AText.find_first_of("() \t"), 1, AText.size());
        if (AText.front() != ' ' && AText.front() != '\t')
            tokens.push_back(AText.substr(0, length));
        AText.remove_prefix(length);
    }
    return tokens;
}

bool IsSimpleLicenseExpression(std::string_view AText)
{
    return IsLicenseRef(AText) || LookupLicenseIndex(AText) >= 0 || LookupLicenseIndex(WithoutPlus(AText)) >= 0;
}

bool IsCompoundLicenseExpression(std::string_view AText)
{
    auto state = esOperandDue;
    int depth = 0;
    bool hasOperator = false;
    for (const auto token : LicenseTokens(AText)) {
        state = NextState(state, token);
        depth += token == "(" ? 1 : token == ")" ? -1 : 0;
        // The depth is checked at each token, because "MIT ) OR ( ISC" is balanced at the end but
        // closes before it opens.
        if (state == esInvalid || depth < 0)
            return false;
        hasOperator |= token == "AND" || token == "OR" || token == "WITH";
    }
    // "MIT AND" ends with an operand due and "(MIT OR ISC" at depth 1, so both fail. A lone
    // identifier has no operator and is left to IsSimpleLicenseExpression.
    return (state == esAfterLicense || state == esAfterOperand) && depth == 0 && hasOperator;
}

std::string_view StripEnclosingParentheses(std::string_view AText)
{
    auto text = TrimView(AText);
    if (!text.starts_with('('))
        return text;
    const auto closing = ClosingPositions(AText);
    while (text.starts_with('(') && text.ends_with(')')) {
        // The closing positions refer to AText, so the place of the shrinking view is worked out
        // from the two data pointers.
        const auto first = static_cast<std::size_t>(text.data() - AText.data());
        // In "(MIT) OR (ISC)" the first parenthesis closes at 4, before the last position 13, so
        // the outer pair does not belong together and must stay. "((MIT))" loses both pairs.
        if (closing[first] < first + text.size() - 1)
            break;
        text = TrimView(text.substr(1, text.size() - 2));
    }
    return text;
}

bool IsValidLicenseExpression(std::string_view AText)
{
    const auto text = StripEnclosingParentheses(AText);
    return IsSimpleLicenseExpression(text) || IsCompoundLicenseExpression(text);
}

bool HasOrOperator(std::string_view AText)
{
    // Compares whole tokens, so the letters OR inside an identifier do not count.
    return std::ranges::count(LicenseTokens(AText), "OR") > 0;
}

// An invalid text or one that offers a choice gives an empty string. "(mit)" gives "MIT", while
// "MIT AND ISC" is not in the table and comes back trimmed but otherwise unchanged.
std::string SingleLicenseOf(std::string_view AText)
{
    if (!IsValidLicenseExpression(AText) || HasOrOperator(AText))
        return {};
    auto identifier = NormalizeLicenseId(StripEnclosingParentheses(AText));
    return identifier.empty() ? Trim(AText) : identifier;
}

} // namespace Kelm::Sbom
