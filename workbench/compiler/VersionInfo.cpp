/*
 * Builds the bytes that carry a program's version: a Windows resource file in which an older
 * version record gives way to the new one, and assembler source for ELF notes. For Windows,
 * VersionTree nests blocks from the leaves up, since a block's header states the length of what it
 * encloses, and ResourceFileWith puts the tree behind an empty leading record and the records that
 * OtherResources keeps. The ELF side shares the input but none of these helpers. Blocks and
 * records start on multiples of four bytes, so a change in padding shifts what follows.
 */
#include "workbench/compiler/VersionInfo.h"

#include "platform/os/BinaryReader.h"
#include "platform/os/VersionResourceLayout.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace Kelm::Workbench {

namespace {

// Standing where the first character of a type or name would be, it says that a number follows
// instead of text.
constexpr std::uint16_t ByNumber = 0xFFFF;
constexpr std::uint16_t NoType = 0;
constexpr std::uint16_t WesternCodePage = 1252;

/// Of a resource whose type and name are numbers; any resource begins with the first four members.
struct TResourceHeader
{
    std::uint32_t DataSize = 0;
    // 4 + 4 + 4 * 2 + 4 + 2 * 2 + 2 * 4 = 32 bytes, which holds only while type and name are both
    // numbers.
    std::uint32_t HeaderSize = 32;
    std::uint16_t TypeMark = ByNumber, Type = NoType;
    std::uint16_t NameMark = ByNumber, Name = 0;
    std::uint32_t DataVersion = 0;
    std::uint16_t MemoryFlags = 0, Language = 0;
    std::uint32_t Version = 0, Characteristics = 0;
};

// Written out byte for byte by BytesOf, so the order and width of the members are the file format.
struct TFixedPart
{
    std::uint32_t Signature = FixedPartSignature;
    std::uint32_t LayoutVersion = 0x10000;
    TVersionResource::TNumbers File, Product;
    std::uint32_t FlagsMask = 0x3F, Flags = 0;
    std::uint32_t Windows32 = 4;
    std::uint32_t FileType = 0, FileSubtype = 0;
    std::uint32_t Date[2] = {};
};

template <typename T>
std::string BytesOf(const T& AValue)
{
    return {reinterpret_cast<const char*>(&AValue), sizeof(T)};
}

// Fills up with zero bytes: 30 bytes become 32, and 32 stay 32.
std::string Padded(std::string ABytes)
{
    ABytes.resize(AlignUp(ABytes.size(), 4));
    return ABytes;
}

std::string WideText(std::string_view AText)
{
    return Encode(AText, encUtf16LE) + BytesOf(u'\0');
}

/// A node of the version tree. The length of a text value counts characters, any other bytes.
std::string Block(std::string_view AKey, const std::string& AValue, bool AIsText, const std::string& AChildren = {})
{
    // A blank header goes in first, so that the padding after the key is reckoned from the start
    // of the block; the real one replaces it once the length is known.
    auto bytes = Padded(BytesOf(TVersionBlockHeader()) + WideText(AKey)) +
                 (AChildren.empty() ? AValue : Padded(AValue) + AChildren);
    // The header has 16 bits for the length, so this must come before the casts below.
    if (bytes.size() > UINT16_MAX)
        throw EConvertError("The version information is too long.");
    const TVersionBlockHeader header{static_cast<std::uint16_t>(bytes.size()),
                                     static_cast<std::uint16_t>(AValue.size() / (AIsText ? sizeof(char16_t) : 1)),
                                     AIsText};
    // The final padding is not part of the stated length.
    return Padded(bytes.replace(0, sizeof(header), BytesOf(header)));
}

std::string VersionTree(const TVersionInfo& AVersion)
{
    std::string strings;
    for (const auto& [name, text] : AVersion.Strings)
        strings += Block(name, WideText(text), true);
    // The table's name is the locale and the code page in hexadecimal: locale 1033 gives 040904E4.
    // The translation below holds the same pair as numbers, and readers use it to find the table,
    // so the two must agree.
    const auto table = Block(fmt::format("{:04X}{:04X}", AVersion.Locale, WesternCodePage), {}, true, strings);
    const auto translation = Block("Translation", BytesOf(AVersion.Locale) + BytesOf(WesternCodePage), false);
    const TFixedPart fixed{.File = SwappedHalves(AVersion.FileVersion),
                           .Product = SwappedHalves(AVersion.ProductVersion),
                           .Flags = AVersion.Flags,
                           .FileType = AVersion.IsLibrary ? 2u : 1u};
    return Block("VS_VERSION_INFO", BytesOf(fixed), false,
                 Block("StringFileInfo", {}, true, table) + Block("VarFileInfo", {}, true, translation));
}

std::string OtherResources(std::string_view AFile)
{
    std::string kept;
    while (!AFile.empty()) {
        const auto header = ValueAt<TResourceHeader>(AFile, 0);
        // Added in 64 bits, so that two large sizes cannot wrap round to a small one. Input too
        // short for a header gives 0 and fails the check below.
        const auto size = header ? std::uint64_t{header->HeaderSize} + header->DataSize : 0;
        // The lower bound also makes the loop end, as each round takes off at least one header.
        if (size < sizeof(TResourceHeader) || size > AFile.size())
            throw EConvertError("The project's resource file is damaged.");
        // When the type is text, Type holds one of its characters and says nothing, so such a
        // record is kept.
        if (header->TypeMark != ByNumber || (header->Type != NoType && header->Type != VersionResourceType))
            kept += Padded(std::string(AFile.substr(0, size)));
        // The last record may lack its padding, and removing more than is left would be undefined.
        AFile.remove_prefix(std::min<std::size_t>(AlignUp(size, 4), AFile.size()));
    }
    return kept;
}

} // namespace

std::string ResourceFileWith(std::string_view AExisting, const std::optional<TVersionInfo>& AVersion)
{
    // The leading record of AExisting was dropped with the other empty ones, so the result has
    // exactly one.
    auto file = BytesOf(TResourceHeader()) + OtherResources(AExisting);
    if (!AVersion)
        return file;
    const auto tree = VersionTree(*AVersion);
    const TResourceHeader header{.DataSize = static_cast<std::uint32_t>(tree.size()),
                                 .Type = VersionResourceType,
                                 .Name = 1,
                                 .Language = AVersion->Locale};
    return file + BytesOf(header) + tree;
}

// The layout is that of platform/os/Resources.cpp: the version is two tables of key=text lines, the description a
// resource of bytes.
std::string ResourceNoteSource(const std::optional<TVersionInfo>& AVersion, std::string_view ADescription)
{
    enum TNoteType { ntData = 1, ntTextTable = 2 };
    const auto note = [](TNoteType AType, std::string_view AName, std::string_view AContent) {
        // The numbers are the length of the name "Kelm" with its zero, the length of the content
        // between the labels 1 and 2, and the type. The content goes out as byte values, so quotes
        // and backslashes in it need no escaping.
        return fmt::format(".balign 4\n.long 5, 2f - 1f, {}\n.asciz \"Kelm\"\n.balign 4\n"
                           "1: .asciz \"{}\"\n.byte {}\n2: .balign 4\n",
                           static_cast<int>(AType), AName,
                           fmt::join(std::vector<int>(AContent.begin(), AContent.end()), ","));
    };
    auto source = std::string(".section .note.GNU-stack, \"\", %progbits\n.section .note.kelm, \"a\", %note\n");
    if (AVersion) {
        std::string table;
        // A line break inside a text would start a new entry of the table, so it becomes a space.
        for (const auto& [name, text] : AVersion->Strings)
            table += AdjustLineBreaks(name + "=" + text, " ") + "\n";
        source += note(ntTextTable, ModuleFactsPrefix, table);
        source += note(ntTextTable, ModuleNumbersPrefix,
                       fmt::format("FileVersion={}\nProductVersion={}\n", fmt::join(AVersion->FileVersion, "."),
                                   fmt::join(AVersion->ProductVersion, ".")));
    }
    if (!ADescription.empty())
        source += note(ntData, DescriptionResource, ADescription);
    return source;
}

} // namespace Kelm::Workbench
