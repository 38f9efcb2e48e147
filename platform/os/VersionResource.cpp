/*
 * Reads version facts along one of two paths, chosen by the first two bytes of the file. In a
 * Windows file the version resource is walked as a tree of length-prefixed blocks: the root gives
 * the numbers, and the translation selects the table of strings. Otherwise strings and numbers
 * come from the named resources of a module. Both paths fill the same result and turn an EOSError
 * into a state.
 */
#include "platform/os/VersionResource.h"

#include "platform/os/BinaryReader.h"
#include "platform/os/PeFile.h"
#include "platform/os/Resources.h"
#include "platform/os/VersionResourceLayout.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

namespace Kelm {
namespace {

using enum TVersionResourceState;

// Mirrors the start of the fixed part byte for byte, so the order and width of the fields must
// stay.
struct TFixedPart
{
    std::uint32_t Signature;
    std::uint32_t LayoutVersion;
    TVersionResource::TNumbers File;
    TVersionResource::TNumbers Product;
};

/// A node of the version resource's tree.
struct TBlock
{
    std::size_t Length = 0;
    std::string Key;
    std::string_view Body; ///< The value, then the children.
    std::size_t ValueSize = 0;
};

// Clamps the offset, because substr throws when it begins past the end. A truncated block thus
// yields an empty view.
std::string_view From(std::string_view ABytes, std::size_t AOffset)
{
    return ABytes.substr(std::min(AOffset, ABytes.size()));
}

std::string_view UpToWideZero(std::string_view ABytes)
{
    std::size_t size = 0;
    while (ValueAt<char16_t>(ABytes, size).value_or(0) != 0)
        size += sizeof(char16_t);
    return ABytes.substr(0, size);
}

// Padding counts from the start of the block. For "VS_VERSION_INFO" the header takes 6 bytes, the
// key 30 and its zero 2; 38 is rounded up to 40, where the body begins. The body is a view of
// ABytes and stays valid when the block is gone.
std::optional<TBlock> ParseBlock(std::string_view ABytes)
{
    const auto header = ValueAt<TVersionBlockHeader>(ABytes, 0);
    // A length below the header's own size would let ChildrenOf step by 0 and never end.
    if (!header || header->Length < sizeof(TVersionBlockHeader))
        return std::nullopt;
    const auto bytes = ABytes.substr(0, header->Length);
    const auto key = UpToWideZero(From(bytes, sizeof(TVersionBlockHeader)));
    const auto body = From(bytes, AlignUp(sizeof(TVersionBlockHeader) + key.size() + sizeof(char16_t), 4));
    return TBlock{header->Length, Decode(key, encUtf16LE), body, header->ValueLength};
}

std::vector<TBlock> ChildrenOf(const TBlock& AParent)
{
    std::vector<TBlock> children;
    // The children begin after the value, padded to four bytes: a value of 5 bytes puts the first
    // child at offset 8.
    auto rest = From(AParent.Body, AlignUp(AParent.ValueSize, 4));
    while (const auto child = ParseBlock(rest)) {
        children.push_back(*child);
        rest = From(rest, AlignUp(child->Length, 4));
    }
    return children;
}

/// An empty block when there is no such child.
TBlock ChildOf(const TBlock& AParent, std::string_view AKey)
{
    for (const auto& child : ChildrenOf(AParent)) {
        if (SameText(child.Key, AKey))
            return child;
    }
    return {};
}

TVersionResource ParseVersionBlock(std::string_view ABytes)
{
    const auto root = ParseBlock(ABytes);
    if (!root || root->Key != "VS_VERSION_INFO")
        return {.State = vrDamaged};

    // Stands for the early return below, which still hands over the numbers.
    TVersionResource version{.State = vrNoTranslation};
    // Cut to the declared value size, so that a short or absent value is not filled up with bytes
    // of the children.
    const auto fixed = ValueAt<TFixedPart>(root->Body.substr(0, root->ValueSize), 0);
    if (fixed && fixed->Signature == FixedPartSignature) {
        version.FileVersion = SwappedHalves(fixed->File);
        version.ProductVersion = SwappedHalves(fixed->Product);
    }
    // Missing children need no test on the way: each gives an empty block, and an empty body gives
    // no translation.
    const auto translation =
        ValueAt<std::array<std::uint16_t, 2>>(ChildOf(ChildOf(*root, "VarFileInfo"), "Translation").Body, 0);
    if (!translation)
        return version;

    version.State = vrComplete;
    // The table's key is language and code page as four hex digits each: 0x0407 and 0x04B0 give
    // "040704b0".
    const auto table = ChildOf(ChildOf(*root, "StringFileInfo"), fmt::format("{:04x}", fmt::join(*translation, "")));
    for (const auto& entry : ChildrenOf(table)) {
        // Resource compilers disagree on whether the value's length counts bytes or characters.
        version.Strings.emplace_back(entry.Key, entry.ValueSize ? Decode(UpToWideZero(entry.Body), encUtf16LE) : "");
    }
    return version;
}

// No version resource leaves the default state, vrMissing; one whose reading fails is vrDamaged.
// An error while the TPeFile is constructed arises in the caller and becomes vrMissing there.
TVersionResource OfWindowsFile(const TPeFile& AFile)
{
    try {
        const auto block = AFile.FirstResource(VersionResourceType);
        return block ? ParseVersionBlock(*block) : TVersionResource{};
    } catch (const EOSError&) {
        return {.State = vrDamaged};
    }
}

TVersionResource OfModule(const TResources& AResources)
{
    TVersionResource version;
    // The dot in the prefix keeps the "VERSIONNUMBERS." entries out of the strings.
    for (const auto& name : AResources.Names(ModuleFactsPrefix))
        version.Strings.emplace_back(name.substr(ModuleFactsPrefix.size()), *AResources.Find(name));
    if (version.Strings.empty())
        return version;

    version.State = vrComplete;
    // The modules of this suite carry only the strings; their numbers are those of "FileVersion".
    const auto numbers = [&](std::string_view AName, const TVersionResource::TNumbers& AOtherwise) {
        const auto text = AResources.Find(std::string(ModuleNumbersPrefix).append(AName));
        return text ? ParseVersionNumbers(*text) : AOtherwise;
    };
    version.FileVersion = numbers("FileVersion", ParseVersionNumbers(version.Value("FileVersion")));
    // Falls back on the file version, which therefore has to be set first.
    version.ProductVersion = numbers("ProductVersion", *version.FileVersion);
    return version;
}

} // namespace

TVersionResource::TNumbers ParseVersionNumbers(std::string_view AText)
{
    TVersionResource::TNumbers numbers{};
    auto parts = Split(AText, '.');
    parts.resize(numbers.size());
    std::ranges::transform(parts, numbers.begin(), [](const auto& APart) { return StrToIntDef(APart, 0); });
    return numbers;
}

std::string TVersionResource::FileVersionText() const
{
    return FileVersion ? fmt::format("{}", fmt::join(*FileVersion, ".")) : "";
}

std::string TVersionResource::Value(std::string_view AName) const
{
    for (const auto& [name, text] : Strings) {
        if (SameText(name, AName))
            return text;
    }
    return {};
}

TVersionResource ReadVersionResource(std::string_view APath)
{
    try {
        if (TFileReader(APath).ReadAt(0, 2) == "MZ")
            return OfWindowsFile(TPeFile(APath));
        return OfModule(TResources::OfFile(APath));
    } catch (const EOSError&) {
        return {};
    }
}

} // namespace Kelm
