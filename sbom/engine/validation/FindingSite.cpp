#include "sbom/engine/validation/FindingSite.h"

#include <fmt/core.h>

namespace Kelm::Sbom {

TFindingSite TFindingSite::At(std::string ALocation) const
{
    TFindingSite site(*FResult, FReference);
    site.FLabel = FLabel;
    site.FLocation = std::move(ALocation);
    return site;
}

TFindingSite TFindingSite::Member(std::string_view AName) const
{
    return At(fmt::format("{}.{}", FLocation, AName));
}

TFindingSite TFindingSite::Item(std::string_view AArrayName, std::size_t AIndex) const
{
    return At(fmt::format("{}.{}[{}]", FLocation, AArrayName, AIndex));
}

TFindingSite TFindingSite::Labelled(std::string_view ALabel) const
{
    auto site = *this;
    site.FLabel = ALabel;
    return site;
}

TFindingSite TFindingSite::Citing(std::string_view AReference) const
{
    auto site = *this;
    site.FReference = AReference;
    return site;
}

void TFindingSite::Error(std::string_view ARule, std::string_view AField, std::string AMessage,
                         std::string_view ASuggestion) const
{
    Add(fsError, ARule, AField, std::move(AMessage), ASuggestion);
}

void TFindingSite::Warning(std::string_view ARule, std::string_view AField, std::string AMessage,
                           std::string_view ASuggestion) const
{
    Add(fsWarning, ARule, AField, std::move(AMessage), ASuggestion);
}

void TFindingSite::Info(std::string_view ARule, std::string_view AField, std::string AMessage) const
{
    Add(fsInfo, ARule, AField, std::move(AMessage), {});
}

void TFindingSite::Add(TSBOMFindingSeverity ASeverity, std::string_view ARule, std::string_view AField,
                       std::string AMessage, std::string_view ASuggestion) const
{
    FResult->Add({.Severity = ASeverity,
                  .RuleId = std::string(ARule),
                  .BomRef = std::string(FLabel),
                  .Location = FLocation,
                  .Field = std::string(AField),
                  .Message = std::move(AMessage),
                  .Reference = std::string(FReference),
                  .Suggestion = std::string(ASuggestion)});
}

} // namespace Kelm::Sbom
