#include "common/markdown/Kelm.CompLib.Markdown.Types.h"

namespace Kelm {

TMdNode& TMdNode::AddChild(TMdNodeType ANodeType)
{
    return *Children.emplace_back(std::make_unique<TMdNode>(ANodeType, this));
}

TMdNode& TMdNode::AddTextChild(std::string_view AText)
{
    auto& child = AddChild(ntText);
    child.Text = AText;
    return child;
}

} // namespace Kelm
