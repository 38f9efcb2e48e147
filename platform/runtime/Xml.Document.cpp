#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TextPlace.h"
#include "platform/runtime/Xml.Markup.h"

#include <fmt/format.h>

namespace Kelm {

namespace {

/// Parsing as a fragment keeps the line breaks around the root element.
constexpr unsigned KeepEverything = pugi::parse_cdata | pugi::parse_comments | pugi::parse_declaration |
                                    pugi::parse_doctype | pugi::parse_fragment | pugi::parse_pi | pugi::parse_ws_pcdata;

/// Deeper documents are refused, so recursive walks are safe.
constexpr int MaxDepth = 512;

struct TTreeCheck : pugi::xml_tree_walker
{
    bool for_each(pugi::xml_node& ANode) override
    {
        // Attributes are saved in double quotes, also those that were read in single ones.
        for (auto attribute : ANode.attributes())
            if (Contains(attribute.value(), "\""))
                attribute.set_value(ReplaceAll(attribute.value(), "\"", "&quot;").c_str());
        return depth() < MaxDepth;
    }
};

/// The encoding that a file without a byte-order mark declares, where it is one that the file may not be read in as
/// UTF-8: a declared single-byte code page decides even for ASCII bytes, so that later edits are stored in it too.
std::optional<TEncoding> DeclaredEncoding(std::string_view ABytes)
{
    if (!ABytes.starts_with("<?xml"))
        return std::nullopt;
    const auto declaration = ABytes.substr(0, ABytes.find("?>"));
    const auto name = declaration.find("encoding");
    const auto open = name == declaration.npos ? name : declaration.find_first_of("\"'", name);
    if (open == declaration.npos)
        return std::nullopt;
    const auto close = declaration.find(declaration[open], open + 1);
    const auto value = declaration.substr(open + 1, close == declaration.npos ? 0 : close - open - 1);
    constexpr std::string_view WesternCodePages[] = {"windows-1252", "cp1252", "iso-8859-1", "latin1"};
    return std::ranges::any_of(WesternCodePages, [&](std::string_view APage) { return SameText(value, APage); })
               ? std::optional(encAnsi)
               : std::nullopt;
}

void CheckTopLevel(const pugi::xml_document& ATree)
{
    int roots = 0;
    for (auto node : ATree.children()) {
        roots += node.type() == pugi::node_element;
        if (node.type() == pugi::node_pcdata && !TrimView(node.value()).empty())
            throw EXmlError("Invalid XML: text outside the root element");
    }
    if (roots != 1)
        throw EXmlError(roots == 0 ? "Invalid XML: no root element" : "Invalid XML: more than one root element");
}

} // namespace

struct TXmlDocument::TState
{
    pugi::xml_document Tree;
    TEncoding Encoding = encUtf8;
    std::string_view Bom;
};

TXmlDocument::TXmlDocument(std::unique_ptr<TState> AState) : FState(std::move(AState)) {}
TXmlDocument::TXmlDocument(std::string_view ARootName) : TXmlDocument(Parse('<' + CheckedXmlName(ARootName) + "/>\r\n"))
{}
TXmlDocument::TXmlDocument(TXmlDocument&&) noexcept = default;
TXmlDocument& TXmlDocument::operator=(TXmlDocument&&) noexcept = default;
TXmlDocument::~TXmlDocument() = default;

TXmlDocument TXmlDocument::Parse(std::string_view ABytes)
{
    auto state = std::make_unique<TState>();
    const auto marked = DetectBom(ABytes);
    const auto declared = marked ? std::nullopt : DeclaredEncoding(ABytes);
    state->Encoding = marked.value_or(declared.value_or(IsValidUtf8(ABytes) ? encUtf8 : encAnsi));
    state->Bom = marked ? BomOf(*marked) : "";

    // Written back in the encoding it was read in, every byte that no change touched stays as it was.
    const auto text = Decode(ABytes.substr(state->Bom.size()), state->Encoding);
    if (text.find('\0') != text.npos)
        throw EXmlError("Invalid XML: it holds a NUL character");
    // The terminator is passed too: without it the parser drops the last byte of the final line break.
    if (const auto result = state->Tree.load_buffer(text.c_str(), text.size() + 1, KeepEverything, pugi::encoding_utf8);
        !result) {
        throw EXmlError(
            fmt::format("Invalid XML in line {}: {}", LineAtOffset(text, result.offset), result.description()));
    }
    CheckTopLevel(state->Tree);
    if (TTreeCheck check; !state->Tree.traverse(check))
        throw EXmlError("Invalid XML: nested too deeply");
    MarkOpenEmptyElements(state->Tree, text);
    return TXmlDocument(std::move(state));
}

std::string TXmlDocument::ToBytes() const
{
    // A pugixml node is a handle: the document as a node is its root, and nothing of the tree is lost.
    const auto markup = MarkupOf(FState->Tree); // NOLINT(cppcoreguidelines-slicing)
    auto bytes = EncodeStrict(markup, FState->Encoding);
    if (!bytes)
        throw EXmlError("The text cannot be stored in the file's encoding");
    return bytes->insert(0, FState->Bom);
}

TXmlElement TXmlDocument::Root() const
{
    return TXmlAccess::Wrap(FState->Tree.document_element());
}

} // namespace Kelm
