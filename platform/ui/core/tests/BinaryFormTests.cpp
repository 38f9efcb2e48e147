/*
 * Checks the binary form format from both sides: a fixture made by another implementation must
 * convert to its known text, and objects built in memory must survive writing and reading
 * unchanged. Damaged input has to end in EConvertError.
 */
#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/BinaryForm.h"
#include "platform/ui/core/FormDocument.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Kelm {
namespace {

/// Free Pascal's ObjectTextToBinary made Form.bin from Form.dfm.
std::string Fixture(const std::string& AName)
{
    return Testing::ReadBytes(Testing::SourcePath("platform/ui/core/tests/fixtures/" + AName));
}

TEST(BinaryForm, ReadsBackAsTheTextItWasMadeFrom)
{
    EXPECT_EQ(ObjectBinaryToText(Fixture("Form.bin")), Fixture("Form.dfm"));
}

TEST(BinaryForm, IsRefusedWhenCutOffOrNestedWithoutEnd)
{
    const auto bytes = Fixture("Form.bin");
    // Cuts at every length from 0, the empty input, to one byte short of the whole, so no field's
    // end goes untested.
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_THROW(ObjectBinaryToText(bytes.substr(0, size)), EConvertError) << size;
    // Endless nesting must be refused by the reader before its recursion uses up the stack.
    EXPECT_THROW(ObjectBinaryToText("TPF0" + std::string(1'000'000, '\x01')), EConvertError);
}

TEST(BinaryForm, KeepsEveryCombinationOfAnObjectsFlagsAndTheSizeOfItsNumbers)
{
    // Sets the type apart from the value, so that a small number can sit in a wide type.
    const auto sized = [](TFormValueType AType, std::int64_t AValue) {
        return TFormValue{.Type = AType, .Integer = AValue};
    };
    const struct
    {
        TFormObjectKind Kind;
        bool Placed;
        // The child's first byte: 0xF0 plus 1 for inherited, 2 for a position and 4 for inline, so
        // 0xF7 is all three. 0 stands for no such byte.
        std::uint8_t Prefix;
        const char* Header;
    } cases[] = {
        {okObject, false, 0, "object Frame1: TFrame1"},
        {okObject, true, 0xF2, "object Frame1: TFrame1 [300]"},
        {okInherited, false, 0xF1, "inherited Frame1: TFrame1"},
        {okInherited, true, 0xF3, "inherited Frame1: TFrame1 [300]"},
        {okInline, false, 0xF4, "inline Frame1: TFrame1"},
        {okInline, true, 0xF6, "inline Frame1: TFrame1 [300]"},
        // A frame that the ancestor embeds: form text calls it inherited, the binary form both.
        {okInheritedInline, false, 0xF5, "inherited Frame1: TFrame1"},
        {okInheritedInline, true, 0xF7, "inherited Frame1: TFrame1 [300]"},
    };
    for (const auto& [kind, placed, prefix, header] : cases) {
        // The value 1 fits all four widths, so a reader that forgot the type would write other
        // bytes back.
        TFormValue items{.Type = TFormValueType::Collection};
        for (const auto type :
             {TFormValueType::Int8, TFormValueType::Int16, TFormValueType::Int32, TFormValueType::Int64})
            items.Items.push_back({sized(type, 1), {}});
        const TFormObject child{.Kind = kind,
                                .Name = "Frame1",
                                .ClassName = "TFrame1",
                                .ChildPosition =
                                    placed ? std::optional(sized(TFormValueType::Int32, 300)) : std::nullopt,
                                .Properties = {{"Items", items}}};
        const auto bytes = WriteBinaryForm({.ClassName = "TForm1", .Children = {child}});
        // "TPF0", the root's class name, its empty name and the end of its properties stand before the child.
        const auto at = 4 + 1 + std::string_view("TForm1").size() + 1 + 1;
        // Without flags the child starts with its class name, whose length byte is 7 for
        // "TFrame1". The offset is 4 + 1 + 6 + 1 + 1 = 13.
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[at]), prefix ? prefix : 7) << header;
        const auto read = ReadBinaryForm(bytes);
        // The text cannot show this: an inherited frame and an inherited object share one header
        // there.
        EXPECT_EQ(read.Children.at(0).Kind, kind) << header;
        EXPECT_EQ(WriteBinaryForm(read), bytes) << header;
        EXPECT_THAT(ObjectBinaryToText(bytes), testing::HasSubstr(std::string("\r\n  ") + header + "\r\n")) << header;
    }
}

TEST(BinaryForm, KeepsAChildWithoutAClassName)
{
    // The child without a class stands first, so a reader that took its empty class name for the
    // end of the children would lose both.
    const TFormObject form{.ClassName = "TForm1", .Children = {{.Name = "Nameless"}, {.ClassName = "TButton"}}};
    const auto read = ReadBinaryForm(WriteBinaryForm(form));
    ASSERT_EQ(read.Children.size(), 2u);
    EXPECT_EQ(read.Children[0].Name, "Nameless");
    EXPECT_EQ(read.Children[0].ClassName, "");
    EXPECT_EQ(read.Children[1].ClassName, "TButton");
}

} // namespace
} // namespace Kelm
