// Where in a document a rule is looking, so that the rule itself names only what it found. Private to the rule sets.
#pragma once

#include "sbom/engine/validation/KelmSBom.Validation.Result.h"

#include <memory>
#include <optional>

namespace Kelm::Sbom {

// It keeps views of the label, the reference and the names of members and arrays, which must outlive it. The location
// is written out only for a finding, since most sites report none.
class TFindingSite
{
public:
    // The document's root.
    TFindingSite(TSBOMValidationResult& AResult, std::string_view AReference)
        : FResult(&AResult), FReference(AReference)
    {}

    TFindingSite At(std::string ALocation) const;
    TFindingSite Member(std::string_view AName) const;
    TFindingSite Item(std::string_view AArrayName, std::size_t AIndex) const;
    TFindingSite Labelled(std::string_view ALabel) const;
    TFindingSite Citing(std::string_view AReference) const;

    void Error(std::string_view ARule, std::string_view AField, std::string_view AMessage,
               std::string_view ASuggestion = {}) const;
    void Warning(std::string_view ARule, std::string_view AField, std::string_view AMessage,
                 std::string_view ASuggestion = {}) const;
    void Info(std::string_view ARule, std::string_view AField, std::string_view AMessage) const;

    // Such as "$.components[3].hashes[0]".
    std::string Location() const;

private:
    // A member, or an element of an array member, of the site's base.
    struct TStep
    {
        std::string_view Name;
        std::optional<std::size_t> Index;
    };

    TFindingSite Step(TStep AStep) const;
    void Add(TSBOMFindingSeverity ASeverity, std::string_view ARule, std::string_view AField, std::string_view AMessage,
             std::string_view ASuggestion) const;

    TSBOMValidationResult* FResult;
    std::string_view FReference;
    std::string_view FLabel;
    std::shared_ptr<const std::string> FBase; // shared by the sites below it; none for the document's root "$"
    std::optional<TStep> FStep;
};

} // namespace Kelm::Sbom
