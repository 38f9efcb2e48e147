// The short texts that a report prints about a CycloneDX document. What is missing or of the wrong kind gives empty
// results. Any thread.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

#include <map>

namespace Kelm::Sbom {

// "name version (publisher)", from either form of metadata.tools.
TStringArray ToolNamesOf(const TJson& AMetadata);
// "algorithm: content"
TStringArray HashesOf(const TJson& AComponent);
// What the document's compositions state.
TStringArray CompletenessLines(const TJson& ARoot);

std::string ComponentCountText(std::size_t ACount);

// How often each key occurs; the empty key counts the entries without one.
using TKeyCounts = std::map<std::string, std::size_t>;
using TCountSuffix = std::function<std::string(const std::string& AKey)>;

// The most frequent key first, and the entries without a key last, under their label.
TStringArray CountLines(const TKeyCounts& ACounts, std::string_view ANoKeyLabel, const TCountSuffix& ASuffix = {});

// Of a "components" array, without the nested components.
TStringArray LicenseSummaryLines(const TJson& AComponents);

struct TPurlTypeAndSupplierLines
{
    TStringArray PurlTypes;
    TStringArray Suppliers;
};

TPurlTypeAndSupplierLines PurlTypeAndSupplierLines(const TJson& AComponents);

// In rising strength; ccChoice is an expression with OR that names a copyleft licence.
enum TCopyleftClass { ccNone, ccWeak, ccStrong, ccChoice };

TCopyleftClass CopyleftClassOfId(std::string_view AId);
TCopyleftClass CopyleftClassOfExpression(std::string_view AText);

} // namespace Kelm::Sbom
