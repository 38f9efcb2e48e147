#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/BinaryForm.h"
#include "platform/ui/core/FormDocument.h"
#include "tests/support/TestSupport.h"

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
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_THROW(ObjectBinaryToText(bytes.substr(0, size)), EConvertError) << size;
    EXPECT_THROW(ObjectBinaryToText("TPF0" + std::string(1'000'000, '\x01')), EConvertError);
}

TEST(BinaryForm, KeepsAChildWithoutAClassName)
{
    const TFormObject form{.ClassName = "TForm1", .Children = {{.Name = "Nameless"}, {.ClassName = "TButton"}}};
    const auto read = ReadBinaryForm(WriteBinaryForm(form));
    ASSERT_EQ(read.Children.size(), 2u);
    EXPECT_EQ(read.Children[0].Name, "Nameless");
    EXPECT_EQ(read.Children[0].ClassName, "");
    EXPECT_EQ(read.Children[1].ClassName, "TButton");
}

} // namespace
} // namespace Kelm
