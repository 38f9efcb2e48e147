// Private to the XML units. The tree holds text and attribute values as they are spelled in the file, so that
// saving changes nothing that was not edited; these routines convert at the edges.
#pragma once

#include "platform/runtime/Xml.h"

#include <pugixml.hpp>

namespace Kelm {

struct TXmlAccess
{
    static TXmlElement Wrap(pugi::xml_node ANode)
    {
        TXmlElement element;
        element.FNode = ANode.internal_object();
        return element;
    }

    static pugi::xml_node Node(const TXmlElement& AElement)
    {
        return pugi::xml_node(static_cast<pugi::xml_node_struct*>(AElement.FNode));
    }
};

/// Replaces the predefined entities and character references; any other "&" stays.
std::string UnescapeXml(std::string_view AMarkup);
/// Both throw `EXmlError` for a character that XML cannot hold.
std::string EscapeXmlText(std::string_view AText);
std::string EscapeXmlAttribute(std::string_view AText);
/// The name itself; throws `EXmlError` if XML forbids it.
std::string CheckedXmlName(std::string_view AName);

std::string MarkupOf(pugi::xml_node ANode);

// pugixml prints an element without children as "<a/>". An empty text node, which prints nothing, keeps the spelling
// of an element that has no content: one mark for "<a></a>", and one more while edits have given children to an
// element that had none, so that taking the last of them out again gives back the element as the file spelt it.

bool IsSpellingMark(pugi::xml_node ANode);
/// Marks every element that the text spells "<a></a>".
void MarkOpenEmptyElements(pugi::xml_node ADocument, std::string_view AText);

} // namespace Kelm
