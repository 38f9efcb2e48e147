// XML that survives a round trip: unknown elements, comments, order, indentation, line breaks, the spelling of
// entities and the byte-order mark stay as they were. Names are plain text; namespaces are not resolved and no
// DTD is read. One thread at a time may change a document.
#pragma once

#include "platform/runtime/Exceptions.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelm {

struct EXmlError : Exception
{
    using Exception::Exception;
};

/// A handle to an element, valid while the element is in its document. An empty handle reads as an element
/// without anything in it, so look-ups chain. Names are looked up ignoring case, as project files expect.
class TXmlElement
{
public:
    TXmlElement() = default;
    explicit operator bool() const { return FNode != nullptr; }
    bool operator==(const TXmlElement&) const = default;

    std::string Name() const;
    /// The text and CDATA directly in the element, with LF for every line break.
    std::string Text() const;
    std::optional<std::string> FindAttribute(std::string_view AName) const;
    std::string Attribute(std::string_view AName) const { return FindAttribute(AName).value_or(""); }

    TXmlElement Child(std::string_view AName) const;
    /// The child elements of that name; all of them for an empty name.
    std::vector<TXmlElement> Children(std::string_view AName = {}) const;
    /// The same for elements at any depth, in document order.
    std::vector<TXmlElement> Descendants(std::string_view AName = {}) const;
    /// The element as it would be saved.
    std::string ToString() const;

    // New elements are indented like their neighbours. A name that XML forbids throws `EXmlError`.

    /// Replaces everything in the element.
    void SetText(std::string_view AText) const;
    void SetAttribute(std::string_view AName, std::string_view AValue) const;
    void RemoveAttribute(std::string_view AName) const;
    /// Removes every attribute and everything inside.
    void Clear() const;
    TXmlElement AddChild(std::string_view AName) const;
    /// The first child of that name, added if there is none.
    TXmlElement EnsureChild(std::string_view AName) const;
    /// A new sibling next to this element.
    TXmlElement AddBefore(std::string_view AName) const;
    TXmlElement AddAfter(std::string_view AName) const;
    /// Removes the element and its indentation; handles to it become invalid.
    void Remove() const;
    /// An element that holds nothing but layout is written as `<name/>` from now on, as the IDE writes an item that
    /// has nothing in it.
    void DropLayout() const;

private:
    friend struct TXmlAccess;
    void* FNode = nullptr;
};

class TXmlDocument
{
public:
    /// A document with only an empty root element, and CR LF line breaks.
    explicit TXmlDocument(std::string_view ARootName);
    TXmlDocument(TXmlDocument&&) noexcept;
    TXmlDocument& operator=(TXmlDocument&&) noexcept;
    ~TXmlDocument();

    /// Reads UTF-8, UTF-16 with its mark, or Windows-1252: when the declaration names it or the bytes are not UTF-8.
    /// Throws `EXmlError` naming the line.
    static TXmlDocument Parse(std::string_view ABytes);
    /// The bytes of the file, in the encoding that was read.
    std::string ToBytes() const;

    TXmlElement Root() const;

private:
    struct TState;
    explicit TXmlDocument(std::unique_ptr<TState> AState);

    std::unique_ptr<TState> FState;
};

} // namespace Kelm
