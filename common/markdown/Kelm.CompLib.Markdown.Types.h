// The tree that the markdown parser builds and the renderer reads. A finished tree may be read from any thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Kelm {

enum TMdNodeType {
    // Blocks
    ntDocument,
    ntHeading,
    ntParagraph,
    ntBlockquote,
    ntCodeBlock,
    ntOrderedList,
    ntUnorderedList,
    ntListItem,
    ntTable,
    ntTableRow,
    ntTableCell,
    ntHorizontalRule,
    ntHTMLBlock,
    ntFootnoteDefinition,
    // Inline content
    ntText,
    ntBold,
    ntItalic,
    ntBoldItalic,
    ntStrikethrough,
    ntInlineCode,
    ntLink,
    ntImage,
    ntLineBreak,
    ntCheckbox,
    ntFootnoteRef,
    ntInlineHTML
};

enum TMdTextAlign { mdaLeft, mdaCenter, mdaRight };

struct TMdLinkRef
{
    std::string URL;
    std::string Title;
};

/// Link-reference definitions by lower-cased label.
using TMdLinkRefs = std::unordered_map<std::string, TMdLinkRef>;

/// How deep quotes and lists, and again links and emphasis, may nest. Whatever lies deeper stays text, so code that
/// walks a parsed tree may recurse.
constexpr int MdMaxNesting = 32;

/// One element of a document. Each kind uses only a few of the members; the others keep their initial values.
struct TMdNode
{
    /// Does not add the node to the children of AParent.
    explicit TMdNode(TMdNodeType ANodeType, TMdNode* AParent = nullptr) : NodeType(ANodeType), Parent(AParent) {}
    TMdNode(const TMdNode&) = delete;
    TMdNode& operator=(const TMdNode&) = delete;

    TMdNode& AddChild(TMdNodeType ANodeType);
    TMdNode& AddTextChild(std::string_view AText);
    int ChildCount() const { return static_cast<int>(Children.size()); }
    const TMdNode& GetChild(int AIndex) const { return *Children.at(static_cast<std::size_t>(AIndex)); }

    TMdNodeType NodeType;
    std::vector<std::unique_ptr<TMdNode>> Children;
    TMdNode* Parent;
    std::string Text; ///< Of text, code, HTML and an image's alternative text. Lines are separated by CR LF.
    int HeadingLevel = 0;
    std::string URL;
    std::string Title;
    int ListStart = 1;
    bool IsLoose = false;
    bool Checked = false;
    std::string Language; ///< The info string of a fenced code block.
    TMdTextAlign Align = mdaLeft;
    bool IsHeader = false;
    std::string FootnoteId;
};

} // namespace Kelm
