/*
 * Builds the places that rules report findings for. Each navigating call copies the site and
 * changes the copy, so many sites can be derived from one. A site holds a finished base path and
 * at most one step not yet written out; Step turns the old step into text only when another
 * follows, and Location joins the two. Error, Warning and Info go through Add, which hands the
 * finding to the result the site points to.
 */
#include "sbom/engine/validation/FindingSite.h"

#include <fmt/core.h>

namespace Kelm::Sbom {

TFindingSite TFindingSite::At(std::string ALocation) const
{
    auto site = *this;
    site.FBase = std::make_shared<const std::string>(std::move(ALocation));
    // The pending step belongs to the old path and would otherwise be appended to the new one.
    // Label and reference stay.
    site.FStep.reset();
    return site;
}

TFindingSite TFindingSite::Step(TStep AStep) const
{
    auto site = *this;
    // From "$" with the step components[3], a further hashes[0] makes "$.components[3]" the new
    // base and hashes[0] the pending step. Without this the earlier step would be lost.
    if (FStep)
        site.FBase = std::make_shared<const std::string>(Location());
    site.FStep = AStep;
    return site;
}

TFindingSite TFindingSite::Member(std::string_view AName) const
{
    return Step({AName, std::nullopt});
}

TFindingSite TFindingSite::Item(std::string_view AArrayName, std::size_t AIndex) const
{
    return Step({AArrayName, AIndex});
}

std::string TFindingSite::Location() const
{
    const std::string_view base = FBase ? std::string_view(*FBase) : "$";
    if (!FStep)
        return std::string(base);
    if (!FStep->Index)
        return fmt::format("{}.{}", base, FStep->Name);
    return fmt::format("{}.{}[{}]", base, FStep->Name, *FStep->Index);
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

void TFindingSite::Error(std::string_view ARule, std::string_view AField, std::string_view AMessage,
                         std::string_view ASuggestion) const
{
    Add(fsError, ARule, AField, AMessage, ASuggestion);
}

void TFindingSite::Warning(std::string_view ARule, std::string_view AField, std::string_view AMessage,
                           std::string_view ASuggestion) const
{
    Add(fsWarning, ARule, AField, AMessage, ASuggestion);
}

void TFindingSite::Info(std::string_view ARule, std::string_view AField, std::string_view AMessage) const
{
    Add(fsInfo, ARule, AField, AMessage, {});
}

void TFindingSite::Add(TSBOMFindingSeverity ASeverity, std::string_view ARule, std::string_view AField,
                       std::string_view AMessage, std::string_view ASuggestion) const
{
    // The finding gets strings of its own, so it does not depend on the views the site holds.
    FResult->Add({.Severity = ASeverity,
                  .RuleId = std::string(ARule),
                  .BomRef = std::string(FLabel),
                  .Location = Location(),
                  .Field = std::string(AField),
                  .Message = std::string(AMessage),
                  .Reference = std::string(FReference),
                  .Suggestion = std::string(ASuggestion)});
}

} // namespace Kelm::Sbom
