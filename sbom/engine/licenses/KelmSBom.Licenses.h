// SPDX licence identifiers and expressions, and the CycloneDX "licenses" entries made of them. Identifiers are found
// ignoring case and surrounding blanks; operators count in upper case only. Nothing raises. Any thread.
#pragma once

#include "platform/runtime/Json.h"

#include <span>

namespace Kelm::Sbom {

// The licences, followed by the exceptions.
std::span<const std::string_view> LicenseIdentifiers();
// The position in LicenseIdentifiers, or -1.
int LookupLicenseIndex(std::string_view AText);
// The list's spelling; empty for an unknown identifier.
std::string NormalizeLicenseId(std::string_view AText);
bool IsCanonicalLicenseId(std::string_view AText);
bool IsLicenseExceptionId(std::string_view AToken);

// Letters, digits, "-" and ".", at least one.
bool IsLicenseIdString(std::string_view AText);
// "LicenseRef-x" or "DocumentRef-d:LicenseRef-x".
bool IsLicenseRef(std::string_view AText);
// An operand: a reference, or a licence with an optional "+".
bool IsLicenseTerm(std::string_view AToken);

// The words and parentheses of an expression; they point into the text.
std::vector<std::string_view> LicenseTokens(std::string_view AText);
// Also trims; the result points into the text.
std::string_view StripEnclosingParentheses(std::string_view AText);
// One reference or identifier. An exception standing alone counts.
bool IsSimpleLicenseExpression(std::string_view AText);
// A valid expression with at least one operator.
bool IsCompoundLicenseExpression(std::string_view AText);
bool IsValidLicenseExpression(std::string_view AText);
bool HasOrOperator(std::string_view AText);
// The canonical identifier or the expression; empty for an invalid text and for a choice.
std::string SingleLicenseOf(std::string_view AText);

// A known identifier becomes license.id, any other valid text an expression, the rest license.name.
TJson NewLicenseEntry(std::string_view AText, std::string_view AAcknowledgement);
// A "concluded" entry, preceded by a "declared" one on request. Nothing for a blank text.
std::optional<TJson> BuildLicenseArray(std::string_view AText, bool AWithDeclared);
// The entry's expression, id or name, trimmed.
std::string LicenseEntryText(const TJson& AEntry);
// SingleLicenseOf the text on which all entries agree; else empty.
std::string CommonLicenseOf(const TJson& ALicenses);

} // namespace Kelm::Sbom
