// A stored form as a tree of objects and their property values, as form text and the binary form hold it.
// It knows no registered class, so classes and properties that nothing here knows pass through a load and a save
// unchanged. Any thread.
#pragma once

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

/// How the binary form stores a value; the numbers are part of the format. Form text keeps the kind apart from
/// the size: an integer read from text takes the smallest type that holds it.
enum class TFormValueType : std::uint8_t {
    Null,
    List,
    Int8,
    Int16,
    Int32,
    Extended,
    String,
    Ident,
    False,
    True,
    Binary,
    Set,
    LString,
    Nil,
    Collection,
    Single,
    Currency,
    Date,
    WString,
    Int64,
    Utf8String,
    Double
};

struct TFormProperty;
struct TFormValue;
struct TFormItem;

struct TFormValue
{
    TFormValueType Type = TFormValueType::Null;
    /// Of the integer types; of Currency, the amount times 10,000.
    std::int64_t Integer = 0;
    /// Of Extended, Double, Single and Date.
    long double Float = 0;
    /// Of the string types as UTF-8; of Ident the name; of Binary the bytes.
    std::string Text;
    /// Of a value other than a list or a collection read from form text, its spelling with the blanks and line
    /// breaks before it ("\n" each), which is written again while it still reads as the value (" $FF", " true",
    /// " 'It''s'") and stands as deep as it was read.
    std::string Spelling;
    int SpeltAt = 0;
    /// Of a property's value read from form text, the blanks that follow it up to the line of the next: those at
    /// the end of its line and lines of blanks alone ("\n" each), which are written after it again.
    std::string Trailing;
    /// Of a collection read from form text, the blanks after its "<" up to the line of its first item, and those
    /// between its last "end" (or its "<") and its ">".
    std::string Opening;
    std::string Closing;
    /// Of Set its members, of List its values, of Collection its items.
    std::vector<std::string> Names;
    std::vector<TFormValue> Values;
    std::vector<TFormItem> Items;

    static TFormValue OfInteger(std::int64_t AValue);
    static TFormValue OfBoolean(bool AValue);
    /// A string of the smallest type that holds it: ASCII up to 255 bytes, longer ASCII, else UTF-16.
    static TFormValue OfString(std::string AText);
    static TFormValue OfIdent(std::string AName);

    bool IsInteger() const;
    bool IsString() const;
    bool IsFloat() const;
};

struct TFormItem
{
    /// The order value that may stand before the item ("item [2]"): an integer, in the binary form of the size that
    /// it was stored in.
    std::optional<TFormValue> Index;
    std::vector<TFormProperty> Properties;
    /// Read from form text, the blanks after its "item" line and after its "end", as an object's.
    std::string HeaderTrailing;
    std::string Trailing;
    /// Read from form text, "item" and "end" as they were typed, in whatever letter case, as an object's.
    std::string Keyword;
    std::string EndKeyword;
};

struct TFormProperty
{
    /// Dotted where it reaches into a part: "Font.Style".
    std::string Name;
    TFormValue Value;
};

/// How the object's header begins: "object", "inherited" or "inline". An embedded frame that the ancestor holds is
/// inherited and inline at once, which form text writes as "inherited" and the binary form flags as both.
enum TFormObjectKind { okObject, okInherited, okInline, okInheritedInline };

constexpr bool IsInherited(TFormObjectKind AKind)
{
    return AKind == okInherited || AKind == okInheritedInline;
}

constexpr bool IsInline(TFormObjectKind AKind)
{
    return AKind == okInline || AKind == okInheritedInline;
}

struct TFormObject
{
    /// Inherited: the object comes from an ancestor form and these are its changes. Inline: an embedded frame.
    TFormObjectKind Kind = okObject;
    std::string Name;
    std::string ClassName;
    /// Where an inherited child moved among its siblings: an integer, as the order value of an item.
    std::optional<TFormValue> ChildPosition;
    std::vector<TFormProperty> Properties;
    std::vector<TFormObject> Children;
    /// Read from form text, the blanks after its header line and after its "end" up to the next line that holds
    /// text, as a value's.
    std::string HeaderTrailing;
    std::string Trailing;
    /// Read from form text, the keyword of its header and its "end" as they were typed ("Object", "END"), which
    /// are written so again while they name the same.
    std::string Keyword;
    std::string EndKeyword;

    const TFormProperty* FindProperty(std::string_view AName) const;
    const TFormObject* FindChild(std::string_view AName) const;
};

/// ffResource: binary behind a resource header, as the IDE saves a binary form file.
enum TFormFormat { ffText, ffBinary, ffResource };

/// How a form text file lays out its lines, which a save keeps.
struct TFormTextLayout
{
    bool Utf8Bom = false;
    /// Windows-1252 rather than UTF-8, which a text that is not UTF-8 is read as.
    bool Ansi = false;
    /// That of the text's first line: CR LF, or LF alone.
    std::string LineBreak = CrLf;
    /// Of a text whose lines do not all end alike, the text as it was read (without a byte-order mark): the lines
    /// that a save keeps end as they did there.
    std::string MixedText;
    bool EndsWithLineBreak = true;
    /// One level of indentation: two blanks as the IDE writes it, or what a person's editor made of them (a tab).
    std::string Indent = "  ";

    /// Of text that ReadForm takes, beginning with a byte-order mark or not.
    static TFormTextLayout Of(std::string_view AText);
    bool operator==(const TFormTextLayout&) const = default;
};

/// A form remembers the format it was read in, so that it is written back in that format and its lines.
struct TFormDocument
{
    TFormFormat Format = ffText;
    TFormObject Root;
    TFormTextLayout Layout;
};

/// The names of all readers and writers are compared without regard to case. Each reader throws EConvertError
/// for damaged input, saying at which line (text) or byte offset (binary) it stopped. Text may begin with a UTF-8
/// byte-order mark, and is read as Windows-1252 where it is not UTF-8.
TFormObject ReadFormText(std::string_view ABytes);

/// Form text that does not read, at that line, for a person in either language: what() is English.
struct EFormTextError : EConvertError
{
    EFormTextError(int ALine, std::string_view AReason, std::string_view AGermanReason);

    int Line;
};
/// Two blanks an indent; strings as ASCII with every other character as #code, in lines of 64. The layout gives
/// the line breaks; its byte-order mark is left to WriteForm.
std::string WriteFormText(const TFormObject& AObject, const TFormTextLayout& ALayout = {});
/// A value as form text writes it after "Name = ", its lines broken by "\n": 'It''s', [akLeft, akTop], a list in
/// parentheses.
std::string FormValueText(const TFormValue& AValue);
/// The object as the writer spells what it did not read: strings with every character beyond ASCII as #code,
/// integers in decimal, names, sets and binary data as the writer spells them. A float keeps how it was spelt.
TFormObject WithWritersSpelling(TFormObject AObject);
/// AData begins with "TPF0".
TFormObject ReadBinaryForm(std::string_view AData);
/// Each value keeps its stored type where it holds the value; throws EConvertError for a name of over 255 bytes.
std::string WriteBinaryForm(const TFormObject& AObject);

/// Takes out the properties that name the component AName, or a component of it where it is an embedded frame
/// ("Frame1.Edit1"), as the class library drops its references to a component that is deleted.
void DropReferencesTo(std::vector<TFormProperty>& AProperties, std::string_view AName);

/// By the "TPF0" signature or a resource header before it; text may begin with a UTF-8 byte-order mark.
TFormDocument ReadForm(std::string_view AData);
std::string WriteForm(const TFormDocument& ADocument);

} // namespace Kelm
