#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/BinaryForm.h"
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

} // namespace
} // namespace Kelm
