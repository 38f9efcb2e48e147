// Where in a document a rule is looking, so that the rule itself names only what it found. Private to the rule sets.
#pragma once

#include "sbom/engine/validation/KelmSBom.Validation.Result.h"

namespace Kelm::Sbom {

// It keeps views of the label and the reference, which must outlive it.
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

    void Error(std::string_view ARule, std::string_view AField, std::string AMessage,
               std::string_view ASuggestion = {}) const;
    void Warning(std::string_view ARule, std::string_view AField, std::string AMessage,
                 std::string_view ASuggestion = {}) const;
    void Info(std::string_view ARule, std::string_view AField, std::string AMessage) const;

private:
    void Add(TSBOMFindingSeverity ASeverity, std::string_view ARule, std::string_view AField, std::string AMessage,
             std::string_view ASuggestion) const;

    TSBOMValidationResult* FResult;
    std::string_view FReference;
    std::string_view FLabel;
    std::string FLocation = "$";
};

} // namespace Kelm::Sbom
