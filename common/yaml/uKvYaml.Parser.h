// The lenient recursive-descent parser behind TkvYamlColl::Parse. What it does not understand ends the current
// collection instead of failing. Private to the library; one object reads one text.
#pragma once

#include "common/yaml/uKvYaml.Collections.h"
#include "common/yaml/uKvYaml.Reader.h"

namespace Kelm::Yaml {

class TkvYamlParseHelper
{
public:
    explicit TkvYamlParseHelper(std::string_view AYaml) : FReader(AYaml) {}

    // Null at the end of the text.
    TkvYamlNodePtr ParseNode(int AMinIndent);

private:
    class TNesting;

    TkvYamlNodePtr ParseContent(int AMinIndent);
    TkvYamlNodePtr ParseAlias();
    TkvYamlNodePtr ParseBlockMapping(int AMinIndent);
    void ParseEntryValue(TkvYamlMap& AMap, std::string AName, int AIndent);
    TkvYamlNodePtr ParseBlockSequence(int AMinIndent);
    TkvYamlNodePtr ParseSequenceItem(int AIndent);
    TkvYamlNodePtr ParseFlowMapping();
    TkvYamlNodePtr ParseFlowSequence();
    TkvYamlNodePtr ParseFlowValue();
    bool ContinuesFlow(char AClose);
    TkvYamlNodePtr ParseScalar(int AMinIndent, bool AInFlow);
    std::string ParseEntryName(std::string_view AStops);
    std::string ParseTag();
    std::string ParseAnchorName();

    void MergeInto(TkvYamlMap& AMap, TkvYamlNodePtr ASource);
    TkvYamlNodePtr Copy(const TkvYamlBase& ANode);

    TkvYamlReader FReader;
    int FDepth = 0;
    std::size_t FCopiedBytes = 0;
    std::unordered_map<std::string, const TkvYamlBase*> FAnchors;
    std::vector<TkvYamlNodePtr> FMerged; // not part of the tree, but anchors may point into them
};

} // namespace Kelm::Yaml
