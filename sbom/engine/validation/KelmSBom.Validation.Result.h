// What a validation found. Plain values that do not refer to the document; an empty text means "not given".
#pragma once

#include "platform/runtime/Json.h"

namespace Kelm::Sbom {

enum TSBOMFindingSeverity { fsInfo, fsWarning, fsError };
enum TSBOMComplianceStatus { csNotEvaluated, csCompliant, csCompliantWithWarnings, csNotCompliant };

// "info", "warning" or "error".
std::string_view SeverityName(TSBOMFindingSeverity ASeverity);

struct TSBOMFinding
{
    TSBOMFindingSeverity Severity = fsInfo;
    std::string RuleId;   // "CDX001", "BSI001", "MIN001", ...
    std::string BomRef;   // the component's bom-ref, purl or name
    std::string Location; // such as "$.components[3].hashes[0]"
    std::string Field;
    std::string Message;
    std::string Reference; // the standard and section behind the rule
    std::string Suggestion;

    TJson ToJson() const;
    // "[ERROR] CDX001: message (location/field)"
    std::string AsText() const;
};

struct TSBOMValidationResult
{
    TSBOMComplianceStatus Status = csNotEvaluated;
    std::vector<TSBOMFinding> Findings; // in the order of the rules
    std::string ProfileName;
    std::string ProfileVersion;
    std::string TaxonomyVersion;
    std::string Timestamp;

    void Add(TSBOMFinding AFinding) { Findings.push_back(std::move(AFinding)); }
    int CountOf(TSBOMFindingSeverity ASeverity) const;
    void ComputeStatus();
    // Appends the findings of a second rule set and joins the headers.
    void Merge(TSBOMValidationResult ASource);

    std::string_view StatusText() const;
    std::string Summary() const;
    TJson ToJson() const;
    /// The text of ToJson as stored files are formatted, put together one finding at a time: a large document can
    /// have millions of them, and as one tree they would take several times the memory of the text.
    std::string Format() const;

private:
    TJson JsonWithFindings(TJson AFindings) const;
};

} // namespace Kelm::Sbom
