/*
 * Reads and edits the elements of a parsed pugixml tree through handles; the edits are const
 * because they change the tree, not the handle. Values lie in the tree as escaped markup, so reads
 * unescape and writes escape. Adding or removing an element also adds or removes whitespace nodes,
 * in the line breaks and indents that the document already uses. Mark nodes, counted by
 * RestoreSpelling, give an element emptied by Remove its former spelling back.
 */
#include "platform/runtime/Text.h"
#include "platform/runtime/Xml.Markup.h"

namespace Kelm {

namespace {

using TNode = pugi::xml_node;

constexpr auto Wrap = TXmlAccess::Wrap;
constexpr auto NodeOf = TXmlAccess::Node;

// pugixml ignores edits of a null node without a word, so edits that must have an element come
// through here and throw.
TNode EditableNodeOf(const TXmlElement& AElement)
{
    if (!AElement)
        throw EXmlError("The XML element does not exist");
    return NodeOf(AElement);
}

bool IsElement(TNode ANode, std::string_view AName = {})
{
    return ANode.type() == pugi::node_element && (AName.empty() || SameText(ANode.name(), AName));
}

/// Layout between elements; a spelling mark is none.
bool IsWhitespace(TNode ANode)
{
    return ANode.type() == pugi::node_pcdata && !IsSpellingMark(ANode) && TrimView(ANode.value()).empty();
}

pugi::xml_attribute AttributeOf(TNode ANode, std::string_view AName)
{
    return ANode.find_attribute([&](pugi::xml_attribute AAttribute) { return SameText(AAttribute.name(), AName); });
}

void CollectDescendants(TNode ANode, std::string_view AName, std::vector<TXmlElement>& AFound)
{
    for (TNode child : ANode.children()) {
        if (IsElement(child, AName))
            AFound.push_back(Wrap(child));
        CollectDescendants(child, AName, AFound);
    }
}

std::string LineBreakOf(TNode ANode)
{
    // The first value with a line break speaks for the whole document; a document without one gets
    // CrLf.
    const TNode sample = ANode.root().find_node([](TNode AAny) { return Contains(AAny.value(), "\n"); });
    return sample && !Contains(sample.value(), CrLf) ? "\n" : CrLf;
}

/// The blanks between the start of the element's line and the element.
std::string IndentOf(TNode AElement)
{
    const std::string_view before =
        IsWhitespace(AElement.previous_sibling()) ? AElement.previous_sibling().value() : "";
    // For a line break and four blanks this leaves the four blanks; without a line break, npos + 1
    // wraps to 0 and all of the text stays.
    return std::string(before.substr(before.rfind('\n') + 1));
}

std::string IndentOfChildren(TNode AParent)
{
    const auto firstElement = [](TNode ANode) {
        return ANode.find_child([](TNode AChild) { return IsElement(AChild); });
    };
    if (const TNode sibling = firstElement(AParent))
        return IndentOf(sibling);
    // With no child to copy from, one level is the indent of the root's first child element, or
    // else four blanks: with a step of 2, children of a parent at 4 go to 6.
    const auto step = IndentOf(firstElement(firstElement(AParent.root())));
    return IndentOf(AParent) + (step.empty() ? "    " : step);
}

void StartLine(TNode AWhitespace, const std::string& AIndent)
{
    AWhitespace.set_value((LineBreakOf(AWhitespace) + AIndent).c_str());
}

/// Makes room for a last child on a line of its own, and returns the whitespace that it must precede.
TNode PrepareLastChild(TNode AParent)
{
    const auto indent = IndentOfChildren(AParent);
    // An element that is empty or holds only marks gets one mark more, which tells RestoreSpelling
    // that an edit opened it. Whitespace added first would make this test fail.
    if (std::ranges::all_of(AParent.children(), IsSpellingMark))
        AParent.prepend_child(pugi::node_pcdata);
    // The last whitespace stands before the closing tag, so it carries the parent's indent; the
    // one inserted next starts the new child's line.
    if (!IsWhitespace(AParent.last_child()))
        StartLine(AParent.append_child(pugi::node_pcdata), IndentOf(AParent));
    StartLine(AParent.insert_child_before(pugi::node_pcdata, AParent.last_child()), indent);
    return AParent.last_child();
}

TNode ParentForSiblingOf(TNode AElement)
{
    if (!IsElement(AElement.parent()))
        throw EXmlError("The root element cannot have a sibling");
    return AElement.parent();
}

/// An element that edits opened is spelt as it was once nothing but layout is left in it.
void RestoreSpelling(TNode AElement)
{
    int marks = 0;
    for (TNode child : AElement.children()) {
        if (IsSpellingMark(child))
            ++marks;
        else if (!IsWhitespace(child))
            return;
    }
    // No mark means that no edit opened the element, so its layout stays.
    if (marks == 0)
        return;
    // One mark fewer goes back than was found, to undo the one from PrepareLastChild: 1 leaves no
    // children, 2 leave one mark.
    AElement.remove_children();
    while (--marks > 0)
        AElement.append_child(pugi::node_pcdata);
}

/// Adds an element beside ASibling, a line break and the sibling's indent between the two. AInsert puts a node, of
/// a name or a kind, on the side of ASibling that it stands for.
template <typename TInsert>
TNode AddBeside(TNode ASibling, std::string_view AName, TInsert AInsert)
{
    TNode parent = ParentForSiblingOf(ASibling);
    // Read before AInsert, which may put the new element between ASibling and its whitespace.
    const auto indent = IndentOf(ASibling);
    const TNode added = AInsert(parent, CheckedXmlName(AName).c_str());
    // The second insertion lands directly at ASibling, so between it and the new element, in
    // either direction.
    StartLine(AInsert(parent, pugi::node_pcdata), indent);
    return added;
}

} // namespace

std::string TXmlElement::Name() const
{
    return NodeOf(*this).name();
}

std::string TXmlElement::Text() const
{
    std::string text;
    // Line breaks are adjusted before unescaping, so a break written as a character reference is
    // not touched. CDATA holds no escapes and is taken literally.
    for (TNode child : NodeOf(*this).children()) {
        if (child.type() == pugi::node_pcdata)
            text += UnescapeXml(AdjustLineBreaks(child.value(), "\n"));
        else if (child.type() == pugi::node_cdata)
            text += AdjustLineBreaks(child.value(), "\n");
    }
    return text;
}

std::optional<std::string> TXmlElement::FindAttribute(std::string_view AName) const
{
    const auto attribute = AttributeOf(NodeOf(*this), AName);
    return attribute ? std::optional(UnescapeXml(attribute.value())) : std::nullopt;
}

TXmlElement TXmlElement::Child(std::string_view AName) const
{
    return Wrap(NodeOf(*this).find_child([&](TNode AChild) { return IsElement(AChild, AName); }));
}

std::vector<TXmlElement> TXmlElement::Children(std::string_view AName) const
{
    std::vector<TXmlElement> children;
    for (TNode child : NodeOf(*this).children())
        if (IsElement(child, AName))
            children.push_back(Wrap(child));
    return children;
}

std::vector<TXmlElement> TXmlElement::Descendants(std::string_view AName) const
{
    std::vector<TXmlElement> found;
    CollectDescendants(NodeOf(*this), AName, found);
    return found;
}

std::string TXmlElement::ToString() const
{
    return MarkupOf(NodeOf(*this));
}

void TXmlElement::SetText(std::string_view AText) const
{
    TNode node = EditableNodeOf(*this);
    // Built before the children go, since one of them may hold the document's only line break.
    const auto markup = AdjustLineBreaks(EscapeXmlText(AText), LineBreakOf(node));
    node.remove_children();
    if (!markup.empty())
        node.append_child(pugi::node_pcdata).set_value(markup.c_str());
}

void TXmlElement::SetAttribute(std::string_view AName, std::string_view AValue) const
{
    TNode node = EditableNodeOf(*this);
    const auto markup = EscapeXmlAttribute(AValue);
    auto attribute = AttributeOf(node, AName);
    if (!attribute)
        attribute = node.append_attribute(CheckedXmlName(AName).c_str());
    attribute.set_value(markup.c_str());
}

void TXmlElement::RemoveAttribute(std::string_view AName) const
{
    TNode node = EditableNodeOf(*this);
    if (const auto attribute = AttributeOf(node, AName))
        node.remove_attribute(attribute);
}

void TXmlElement::Clear() const
{
    TNode node = EditableNodeOf(*this);
    node.remove_children();
    node.remove_attributes();
}

TXmlElement TXmlElement::AddChild(std::string_view AName) const
{
    TNode node = EditableNodeOf(*this);
    // Checked before PrepareLastChild touches the layout, so a refused name leaves the tree as it
    // was.
    const auto name = CheckedXmlName(AName);
    return Wrap(node.insert_child_before(name.c_str(), PrepareLastChild(node)));
}

TXmlElement TXmlElement::EnsureChild(std::string_view AName) const
{
    const TXmlElement child = Child(AName);
    return child ? child : AddChild(AName);
}

TXmlElement TXmlElement::AddBefore(std::string_view AName) const
{
    const TNode node = EditableNodeOf(*this);
    return Wrap(
        AddBeside(node, AName, [&](TNode AParent, auto AWhat) { return AParent.insert_child_before(AWhat, node); }));
}

TXmlElement TXmlElement::AddAfter(std::string_view AName) const
{
    const TNode node = EditableNodeOf(*this);
    return Wrap(
        AddBeside(node, AName, [&](TNode AParent, auto AWhat) { return AParent.insert_child_after(AWhat, node); }));
}

void TXmlElement::Remove() const
{
    const TNode node = NodeOf(*this);
    TNode parent = node.parent();
    // The whitespace before the element goes with it, and any behind stays for the next sibling or
    // the closing tag. It must go first, while node still leads to it.
    if (IsWhitespace(node.previous_sibling()))
        parent.remove_child(node.previous_sibling());
    parent.remove_child(node);
    RestoreSpelling(parent);
}

void TXmlElement::DropLayout() const
{
    TNode node = NodeOf(*this);
    // One child of another kind, be it text, a comment or a spelling mark, keeps them all.
    if (std::ranges::all_of(node.children(), IsWhitespace))
        node.remove_children();
}

} // namespace Kelm
