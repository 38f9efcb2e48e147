/*
 * Checks how method signatures are read, first from a single heading and then from a whole unit by
 * class and method name. A signature holds the way each parameter is passed, its type and the
 * result type, so headings that differ in parameter names alone compare equal. The unit tests
 * cover which headings are consulted and in what order overloads come back.
 */
#include "platform/pascal/MethodSignature.h"

#include <gtest/gtest.h>

namespace Kelm::Pascal {
namespace {

TEST(MethodSignature, ReadsHowEachParameterIsPassedAndItsTypeButNotItsName)
{
    // `A, B: T` gives two entries with the same mode and type. An untyped `var Buffer` has an
    // empty type, default values are dropped, and `out` directly before a colon is a parameter's
    // name, not a mode. The comma inside `[fA, fB]` does not start another parameter.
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
        // The groups of a generic method's type parameters are parted by `;`.
        {"function Map<T; U: record>(const A: T; B: U): U;", {{{"const", "T"}, {"", "U"}}, "U"}},
    };
    for (const auto& [heading, expected] : cases)
        EXPECT_EQ(ReadMethodSignature(heading), expected) << heading;
}

TEST(MethodSignature, PrefersTheDeclarationOverAnImplementationThatLeavesItsParametersOut)
{
    // `Go` has its parameter in the class but not in its implementation; `Only` exists solely as
    // an implementation.
    const std::string unit = "unit U;\ninterface\ntype\n  TF = class(TForm)\n    procedure Go(Sender: TObject);\n"
                             "  end;\nimplementation\nprocedure TF.Go;\nbegin\nend;\nprocedure TF.Only(A: Integer);\n"
                             "begin\nend;\nend.\n";
    using TFound = std::vector<TMethodSignature>;
    // The declaration's parameter is expected, found by names in another case.
    EXPECT_EQ(FindMethodSignatures(unit, "tf", "GO"), (TFound{{{{"", "TObject"}}, ""}}));
    // With no declaration in the class, the implementation's heading supplies the signature.
    EXPECT_EQ(FindMethodSignatures(unit, "TF", "Only"), (TFound{{{{"", "Integer"}}, ""}}));
    EXPECT_EQ(FindMethodSignatures(unit, "TF", "Missing"), TFound{});
}

TEST(MethodSignature, FindsEveryOverloadInEverySection)
{
    // The overloads stand in different sections, and the first also has an implementation with the
    // same parameters.
    const std::string unit = "unit U;\ninterface\ntype\n  TF = class(TForm)\n    procedure Go(A: Integer); overload;\n"
                             "  private\n    function Go(Sender: TObject): Boolean; overload;\n  end;\nimplementation\n"
                             "procedure TF.Go(A: Integer);\nbegin\nend;\nend.\n";
    // Two signatures are expected, in text order: the implementation must not add a third.
    EXPECT_EQ(FindMethodSignatures(unit, "TF", "Go"),
              (std::vector<TMethodSignature>{{{{"", "Integer"}}, ""}, {{{"", "TObject"}}, "Boolean"}}));
}

} // namespace
} // namespace Kelm::Pascal
