// The growing "@graph" of an SPDX document: it numbers the elements and writes each agent and licence once.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace Kelm::Sbom::Spdx {

/// Non-empty texts in order of first appearance.
class TUniqueTexts
{
public:
    void Add(const std::string& AText)
    {
        if (!AText.empty() && FSeen.insert(AText).second)
            FTexts.push_back(AText);
    }
    const TStringArray& Texts() const { return FTexts; }
    bool IsEmpty() const { return FTexts.empty(); }

private:
    TStringArray FTexts;
    std::unordered_set<std::string> FSeen;
};

struct TAgent
{
    std::string Type;
    std::string Name;
    TStringArray Emails;
    TStringArray Urls;
    std::string UrlIdentifierType = "urlScheme";
};

struct TRelationship
{
    std::string From;
    std::string_view Type;
    TStringArray To;
    std::string_view Completeness;
    std::string_view Comment;
};

class TSpdxGraph
{
public:
    /// Every element id begins with ABase.
    explicit TSpdxGraph(std::string ABase) : FBase(std::move(ABase)) {}

    const std::string& Base() const { return FBase; }

    /// The reference stays valid while other elements are added.
    TJson& NewElement(std::string_view AType, const std::string& AId);
    void AddCreationInfo(const std::string& ACreated, const TStringArray& ACreators, const TStringArray& AToolNames);
    /// One without targets is not written.
    void AddRelationship(TRelationship ARelationship);

    /// Empty, with nothing written, for an agent of whom nothing is known.
    std::string AgentId(const TAgent& AAgent);
    /// The same for a CycloneDX organizational entity.
    std::string OrganizationAgent(const TJson& AEntity, std::string AUrlIdentifierType);
    std::string LicenseElementId(const std::string& AExpression);

    TJson TakeElements();

private:
    std::string FBase;
    std::deque<TJson> FElements;
    std::unordered_map<std::string, std::string> FAgentIds;
    std::unordered_map<std::string, std::string> FLicenseIds;
    int FRelationCount = 0;
};

void AddExternalIdentifier(TJson& AElement, std::string_view AType, std::string_view AIdentifier);
void AddExternalRef(TJson& AElement, std::string_view AType, std::string_view ALocator, std::string_view AComment = {});

} // namespace Kelm::Sbom::Spdx
