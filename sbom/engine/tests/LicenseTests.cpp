/*
 * Checks how licence names, expressions and whole licence texts are recognised, and how licence
 * entries are built and compared. Most tests pass strings straight to the functions, with expected
 * JSON written through Json and its apostrophes. The last test reads licence texts from the system
 * folder, so it needs a machine that has them.
 */
#include "platform/os/Files.h"
#include "sbom/engine/licenses/KelmSBom.Licenses.Detection.h"
#include "sbom/engine/licenses/KelmSBom.Licenses.h"
#include "sbom/engine/tests/JsonText.h"

#include <gtest/gtest.h>

namespace Kelm::Sbom {
namespace {

// The real texts, as every Debian system has them.
std::string SystemLicense(const std::string& AName)
{
    return ReadAllText("/usr/share/common-licenses/" + AName);
}

TEST(SbomLicenses, EveryIdentifierIsFoundInAnyCase)
{
    // The counts pin the table: 826 identifiers, 86 of them exceptions in the same list. Whoever
    // updates the table must change both numbers.
    ASSERT_EQ(LicenseIdentifiers().size(), 826u);
    for (const auto id : LicenseIdentifiers())
        EXPECT_EQ(NormalizeLicenseId(" " + UpperCase(id)), id);
    EXPECT_EQ(std::ranges::count_if(LicenseIdentifiers(), IsLicenseExceptionId), 86);
    for (const auto* text : {"mit", " MIT", "", "MİT"})
        EXPECT_FALSE(IsCanonicalLicenseId(text)) << text;
}

TEST(SbomLicenses, JudgesExpressions)
{
    for (const auto* text :
         {"mit", "MIT+", "GPL-2.0++", "DocumentRef-d:LicenseRef-c-1", "mit AND\tapache-2.0", "( (MIT))",
          "(MIT) AND (Zlib)", "GPL-2.0+ WITH Classpath-exception-2.0 OR (MIT AND LicenseRef-x)",
          "Classpath-exception-2.0"})
        EXPECT_TRUE(IsValidLicenseExpression(text)) << text;
    // Operators must be upper case, and WITH takes one bare licence on its left and one bare
    // exception on its right. Brackets on either side of it are refused.
    for (const auto* text : {"", "( )", "LicenseRef-", "LicenseRef-a_b", "licenseref-x", "DocumentRef-a:LicenseRef-b:c",
                             "MIT and Zlib", "MIT Zlib", "MIT OR", "(MIT", "MIT)", "MIT) OR (Zlib",
                             "MIT WITH Apache-2.0", "(MIT OR Zlib) WITH LLVM-exception", "MIT WITH (LLVM-exception)",
                             "LLVM-exception AND MIT", "MIT WITH LLVM-exception WITH LLVM-exception"})
        EXPECT_FALSE(IsValidLicenseExpression(text)) << text;
    // Half a million brackets would exhaust the stack of a parser that called itself once per
    // bracket.
    EXPECT_TRUE(IsValidLicenseExpression(std::string(500'000, '(') + "MIT" + std::string(500'000, ')')));
}

TEST(SbomLicenses, BuildsEntriesInTheFormThatFitsTheText)
{
    // Blank text gives no array at all, not an empty one. The flag adds a declared entry ahead of
    // the concluded one.
    EXPECT_EQ(BuildLicenseArray(" ", true), std::nullopt);
    EXPECT_EQ(BuildLicenseArray(" mit", true), Json(R"([{'license':{'id':'MIT','acknowledgement':'declared'}},
                                                        {'license':{'id':'MIT','acknowledgement':'concluded'}}])"));
    EXPECT_EQ(BuildLicenseArray("MIT OR Zlib", false),
              Json("[{'expression':'MIT OR Zlib','acknowledgement':'concluded'}]"));
    EXPECT_EQ(BuildLicenseArray("Our own", false),
              Json("[{'license':{'name':'Our own','acknowledgement':'concluded'}}]"));
}

TEST(SbomLicenses, CommonLicenceNeedsAgreementAndNoChoice)
{
    // Entries agree after normalising, so the name "mit" and the expression "MIT " both give MIT.
    // An OR gives an empty result even without blanks around it, as does an entry that is no
    // object.
    const std::pair<const char*, const char*> cases[] = {
        {"[{'license':{'name':'mit'}},{'expression':'MIT '}]", "MIT"},
        {"[{'expression':'(MIT AND Zlib)'}]", "(MIT AND Zlib)"},
        {"[{'expression':'(MIT)OR(Zlib)'}]", ""},
        {"[{'license':{'id':'MIT'}},{'license':{'id':'Zlib'}}]", ""},
        {"[{'license':{'id':'MIT'}},5]", ""},
        {"[]", ""},
    };
    for (const auto& [licenses, common] : cases)
        EXPECT_EQ(CommonLicenseOf(Json(licenses)), common) << licenses;
}

TEST(SbomLicenseFiles, NamesALicenceOnlyWhenTheTextSettlesIt)
{
    const std::string mit =
        "Permission is hereby granted, free of charge, to any person\r\nobtaining a copy ... The above "
        "copyright notice and this permission notice shall be included in all copies";
    // Changed wording makes the third clause non-standard. Cutting the same text before "3. "
    // leaves the two-clause licence.
    const auto bsd = ReplaceAll(SystemLicense("BSD"), "Neither the name of", "Nobody may use");
    const std::string gnu =
        R"(GNU licence text - whether "only" or "or later" applies is stated in the sources, not in the licence file)";
    // Each expectation is the identifier, a bar and the reason, with just one side filled. GNU
    // text decides the reason even when another licence stands beside it.
    const std::pair<std::string, std::string> cases[] = {
        {SystemLicense("Apache-2.0"), "Apache-2.0|"},
        {SystemLicense("MPL-2.0"), "MPL-2.0|"},
        {SystemLicense("MPL-1.1"), "MPL-1.1|"},
        {SystemLicense("BSD"), "BSD-3-Clause|"},
        {bsd.substr(0, bsd.find("3. ")), "BSD-2-Clause|"},
        {mit, "MIT|"},
        {SystemLicense("LGPL-2.1") + mit, "|" + gnu},
        {SystemLicense("MPL-2.0") + SystemLicense("GPL-3"), "|" + gnu},
        {bsd, "|BSD licence with a non-standard third clause"},
        {mit + ". Except as contained in this notice", "|MIT-style text with an additional clause (X11 or a variant)"},
        {mit + SystemLicense("Apache-2.0"), "|the text matches several licences (Apache-2.0, MIT)"},
        {"Subject to the Mozilla Public License, v. 2.0.", "|no known licence text"},
        {" ...\n", "|the file is empty"},
    };
    for (const auto& [text, expected] : cases) {
        const auto detected = DetectLicenseText(text);
        EXPECT_EQ(detected.Id + "|" + detected.Reason, expected);
    }
}

} // namespace
} // namespace Kelm::Sbom
