#include "platform/pascal/MethodSignature.h"

#include <gtest/gtest.h>

namespace Kelm::Pascal {
namespace {

TEST(MethodSignature, ReadsHowEachParameterIsPassedAndItsTypeButNotItsName)
{
    const std::pair<const char*, TMethodSignature> cases[] = {
        {"procedure Go;", {}},
        {"procedure TForm1.Button1Click(Sender: TObject);", {{{"", "TObject"}}, ""}},
        {"procedure KeyDown(Sender: TObject; var Key: Word; Shift: TShiftState); override;",
         {{{"", "TObject"}, {"var", "Word"}, {"", "TShiftState"}}, ""}},
        {"function TForm1.Check(const A, B { two } : System . string; out C: array of Integer): Boolean;",
         {{{"const", "System.string"}, {"const", "System.string"}, {"out", "array of Integer"}}, "Boolean"}},
        {"class procedure Put(var Buffer; Count: Integer = 10; Flags: TFlags = [fA, fB]);",
         {{{"var", ""}, {"", "Integer"}, {"", "TFlags"}}, ""}},
        {"procedure Named(out: Integer; constref Item: TItem);", {{{"", "Integer"}, {"constref", "TItem"}}, ""}},
    };
    for (const auto& [heading, expected] : cases)
        EXPECT_EQ(ReadMethodSignature(heading), expected) << heading;
}

TEST(MethodSignature, PrefersTheDeclarationOverAnImplementationThatLeavesItsParametersOut)
{
    const std::string unit = "unit U;\ninterface\ntype\n  TF = class(TForm)\n    procedure Go(Sender: TObject);\n"
                             "  end;\nimplementation\nprocedure TF.Go;\nbegin\nend;\nprocedure TF.Only(A: Integer);\n"
                             "begin\nend;\nend.\n";
    EXPECT_EQ(FindMethodSignature(unit, "tf", "GO"), (TMethodSignature{{{"", "TObject"}}, ""}));
    EXPECT_EQ(FindMethodSignature(unit, "TF", "Only"), (TMethodSignature{{{"", "Integer"}}, ""}));
    EXPECT_EQ(FindMethodSignature(unit, "TF", "Missing"), std::nullopt);
}

} // namespace
} // namespace Kelm::Pascal
