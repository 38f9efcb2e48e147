/*
 * Collects the elements of the output graph in a deque and hands out the ids by which they refer
 * to each other. Callers fill an element through the reference that NewElement returns, while
 * agents and licences are first looked up by content, so that a repeated request gives the id
 * already written. Such ids are the base, a kind and a running number. TakeElements has to come
 * last, since it empties the deque but keeps the counters and the id maps.
 */
#include "sbom/engine/spdx/SpdxGraph.h"

#include "platform/runtime/JsonMembers.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"

#include <fmt/core.h>

namespace Kelm::Sbom::Spdx {
namespace {

// NewElement writes this id into each element, and AddCreationInfo adds the one object that
// carries it. Both must use the same text, or the references lead nowhere.
constexpr char CreationInfoId[] = "_:creationinfo";

// The array is created with its first item, so an element without items gets no empty array.
void AppendTo(TJson& AElement, const std::string& AArrayName, TJson AItem)
{
    if (!AElement.Has(AArrayName))
        AElement.Add(AArrayName, TJson::Array());
    AElement.Find(AArrayName)->Append(std::move(AItem));
}

} // namespace

TJson& TSpdxGraph::NewElement(std::string_view AType, const std::string& AId)
{
    return FElements.emplace_back(TJson::Object({{"type", AType}, {"spdxId", AId}, {"creationInfo", CreationInfoId}}));
}

void TSpdxGraph::AddCreationInfo(const std::string& ACreated, const TStringArray& ACreators,
                                 const TStringArray& AToolNames)
{
    auto info = TJson::Object({{"type", "CreationInfo"},
                               {"@id", CreationInfoId},
                               {"created", ACreated},
                               {"createdBy", TJson::ArrayOf(ACreators)}});
    int number = 0;
    // The tools enter the graph before the creation info, which is kept local until it lists them
    // all. Without tools it has no "createdUsing".
    for (const auto& name : AToolNames) {
        const auto id = fmt::format("{}tool/{}", FBase, ++number);
        NewElement("Tool", id).Add("name", name);
        AppendTo(info, "createdUsing", id);
    }
    info.Add("specVersion", "3.0.1");
    FElements.push_back(std::move(info));
}

void TSpdxGraph::AddRelationship(TRelationship ARelationship)
{
    // Leaving before the counter is raised keeps the relationship numbers free of gaps.
    if (ARelationship.To.empty())
        return;
    auto& element = NewElement("Relationship", fmt::format("{}relationship/{}", FBase, ++FRelationCount));
    AddUnlessEmpty(element, "comment", ARelationship.Comment);
    element.Add("from", std::move(ARelationship.From));
    element.Add("relationshipType", ARelationship.Type);
    // There are several relationships for each component, and their ids are long: they move, not copy.
    auto to = TJson::Array();
    to.EditItems().reserve(ARelationship.To.size());
    for (auto& target : ARelationship.To)
        to.Append(std::move(target));
    element.Add("to", std::move(to));
    AddUnlessEmpty(element, "completeness", ARelationship.Completeness);
}

std::string TSpdxGraph::AgentId(const TAgent& AAgent)
{
    if (AAgent.Name.empty() && AAgent.Emails.empty() && AAgent.Urls.empty())
        return {};
    // As JSON text the key keeps the fields apart, so an e-mail address can't pass for a name. The
    // order of the addresses counts: the same two in reverse make another agent.
    const auto key = TJson::Array({AAgent.Type, AAgent.UrlIdentifierType, AAgent.Name, TJson::ArrayOf(AAgent.Emails),
                                   TJson::ArrayOf(AAgent.Urls)});
    // The look-up inserts an empty id for a new key, and the size below already includes it: the
    // first agent becomes "agent/1".
    auto& id = FAgentIds[key.ToString()];
    if (!id.empty())
        return id;

    id = fmt::format("{}agent/{}", FBase, FAgentIds.size());
    auto& element = NewElement(AAgent.Type, id);
    AddUnlessEmpty(element, "name", AAgent.Name);
    for (const auto& email : AAgent.Emails)
        AddExternalIdentifier(element, "email", email);
    for (const auto& url : AAgent.Urls)
        AddExternalIdentifier(element, AAgent.UrlIdentifierType, url);
    return id;
}

std::string TSpdxGraph::OrganizationAgent(const TJson& AEntity, std::string AUrlIdentifierType)
{
    TUniqueTexts emails, urls;
    for (const auto& contact : AEntity["contact"].Items())
        emails.Add(JsonGetStr(contact, "email"));
    for (const auto& url : AEntity["url"].Items())
        urls.Add(url.AsString());
    return AgentId(
        {"Organization", JsonGetStr(AEntity, "name"), emails.Texts(), urls.Texts(), std::move(AUrlIdentifierType)});
}

std::string TSpdxGraph::LicenseElementId(const std::string& AExpression)
{
    // Expressions are compared as exact text, so "MIT" and "mit" would become two elements.
    auto& id = FLicenseIds[AExpression];
    if (id.empty()) {
        id = fmt::format("{}license/{}", FBase, FLicenseIds.size());
        NewElement("simplelicensing_LicenseExpression", id).Add("simplelicensing_licenseExpression", AExpression);
    }
    return id;
}

TJson TSpdxGraph::TakeElements()
{
    auto graph = TJson::Array();
    // The elements are moved, not copied, and references from NewElement must not be used
    // afterwards.
    graph.EditItems().assign(std::move_iterator(FElements.begin()), std::move_iterator(FElements.end()));
    FElements.clear();
    return graph;
}

void AddExternalIdentifier(TJson& AElement, std::string_view AType, std::string_view AIdentifier)
{
    if (!AIdentifier.empty()) {
        AppendTo(AElement, "externalIdentifier",
                 TJson::Object(
                     {{"type", "ExternalIdentifier"}, {"externalIdentifierType", AType}, {"identifier", AIdentifier}}));
    }
}

void AddExternalRef(TJson& AElement, std::string_view AType, std::string_view ALocator, std::string_view AComment)
{
    auto reference =
        TJson::Object({{"type", "ExternalRef"}, {"externalRefType", AType}, {"locator", TJson::Array({ALocator})}});
    AddUnlessEmpty(reference, "comment", AComment);
    AppendTo(AElement, "externalRef", std::move(reference));
}

} // namespace Kelm::Sbom::Spdx
