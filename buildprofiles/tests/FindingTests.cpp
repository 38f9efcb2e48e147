/*
 * Turns findings into text and compares the exact wording. A finding holds a kind, string
 * arguments and at most one detail finding; its text is a template whose %s places the arguments
 * fill in order, with the detail's text in the last place. A translator receives a key and the
 * English template and returns the template to fill. The last test ties the kinds to the program's
 * German resources.
 */
#include "buildprofiles/model/Kelm.Anvilor.Model.Findings.h"
#include "platform/os/Resources.h"

#include <gtest/gtest.h>

using namespace Kelm::Anvilor;
using enum TFindingKind;

TEST(Finding, KeyDropsThePrefixAndTextFillsTheArguments)
{
    // Three arguments fill three places in their order; the lower limit 0 belongs to the template
    // itself.
    const TFinding finding = TFinding::New(fkVariableValueRange, {"x", "65536", "65535"});
    EXPECT_EQ(finding.Key(), "VariableValueRange");
    EXPECT_EQ(finding.Text(), "variable x: the value 65536 is outside 0 to 65535.");
    EXPECT_EQ(TFinding::New(fkXmlSectionNewer, {"4", "3"}).Key(), "XmlSectionNewer");
    EXPECT_EQ(FindingKindName(fkPatternPartCount), "PatternPartCount");
}

TEST(Finding, DetailFillsTheLastPlaceAndIsTranslatedToo)
{
    const TFinding detail = TFinding::New(fkPatternPartCount, {"1.2"});
    const TFinding finding = TFinding::New(fkXmlPatternIgnored).WithDetail(detail);
    EXPECT_EQ(finding.Text(), "<VersionScheme>: a version pattern has four parts separated by \".\" (e.g. 1.1.{x}.*), "
                              "not \"1.2\". Using \"*.*.*.*\".");

    // Records the order of the calls: the detail is translated first, then the finding around it.
    // Only the detail gets a German template, so the result mixes both languages.
    TStringList keys;
    const TFindingTranslator german = [&](std::string_view AKey, std::string_view AEnglish) {
        keys.emplace_back(AKey);
        return AKey == "Finding.PatternPartCount" ? std::string("vier Stellen, nicht \"%s\".") : std::string(AEnglish);
    };
    EXPECT_EQ(finding.Translated(german), "<VersionScheme>: vier Stellen, nicht \"1.2\". Using \"*.*.*.*\".");
    EXPECT_EQ(keys, (TStringList{"Finding.PatternPartCount", "Finding.XmlPatternIgnored"}));
}

TEST(Finding, DetailOfADetailIsNotKept)
{
    const TFinding inner = TFinding::New(fkPatternPartCount, {"1"});
    const TFinding middle = TFinding::New(fkXmlPatternIgnored).WithDetail(inner);
    // The middle finding has no arguments of its own, so a "1" in DetailArgs would mean that the
    // inner detail had been carried along.
    const TFinding outer = TFinding::New(fkXmlVariableIgnored).WithDetail(middle);
    EXPECT_EQ(outer.DetailKind, fkXmlPatternIgnored);
    EXPECT_TRUE(outer.DetailArgs.empty());
}

TEST(Finding, ErrorCarriesItsFindingOrItsMessage)
{
    const TFinding finding = TFinding::New(fkProfileMissing, {"Release"});
    const EAnvilorError error = EAnvilorError::CreateFinding(finding);
    EXPECT_TRUE(error.HasFinding());
    EXPECT_EQ(error.Finding(), finding);
    EXPECT_STREQ(error.what(), "There is no profile \"Release\".");
    EXPECT_EQ(error.ClassName(), "EAnvilorError");
    // Answers with the same template whatever the key, which the plain error below relies on.
    const auto german = [](std::string_view, std::string_view) {
        return std::string("Ein Profil \"%s\" gibt es nicht.");
    };
    EXPECT_EQ(error.Translated(german), "Ein Profil \"Release\" gibt es nicht.");

    // An error made from a message has no key to look up: its message comes back unchanged
    // although the translator would replace any template.
    const EAnvilorError plain("disk full");
    EXPECT_FALSE(plain.HasFinding());
    EXPECT_EQ(plain.Translated(german), "disk full");
}

TEST(Finding, AddFindingKeepsOneOfEachText)
{
    TFindings findings;
    AddFinding(findings, TFinding::New(fkUnknownVariable, {"x"}));
    AddFinding(findings, TFinding::New(fkUnknownVariable, {"x"}));
    AddFinding(findings, TFinding::New(fkUnknownVariable, {"y"}));
    ASSERT_EQ(findings.size(), 2u);
    // With no translator (nullptr) the texts are the English ones, in the order in which they were
    // first added.
    EXPECT_EQ(FindingTexts(findings, nullptr),
              (TStringList{"the version pattern uses {x}, but there is no such variable.",
                           "the version pattern uses {y}, but there is no such variable."}));
}

TEST(Finding, EveryKindHasAGermanTextWithTheSamePlaces)
{
    const auto places = [](std::string_view AText) {
        int count = 0;
        // Goes on two characters after each hit, past the "%s" just counted.
        for (size_t at = AText.find("%s"); at != std::string_view::npos; at = AText.find("%s", at + 2))
            ++count;
        return count;
    };
    // The cast relies on the kinds being numbered from 0 without gaps up to FindingKindCount.
    for (int index = 0; index < FindingKindCount; ++index) {
        const auto kind = static_cast<TFindingKind>(index);
        const auto german = Kelm::OwnResources().Find("DE.Finding." + FindingKindName(kind));
        // Has to be an ASSERT, since the next line dereferences the text.
        ASSERT_TRUE(german) << FindingKindName(kind);
        EXPECT_EQ(places(*german), places(FindingEnglishText(kind))) << FindingKindName(kind);
    }
    // The key already starts with "Finding.", so only "DE." goes in front; a key without a
    // resource falls back to English.
    const TFindingTranslator fromResources = [](std::string_view AKey, std::string_view AEnglish) {
        return std::string(Kelm::OwnResources().Find("DE." + std::string(AKey)).value_or(AEnglish));
    };
    EXPECT_EQ(TFinding::New(fkXmlPatternIgnored)
                  .WithDetail(TFinding::New(fkPatternPartCount, {"1.2"}))
                  .Translated(fromResources),
              "<VersionScheme>: Ein Versionsmuster hat vier Stellen, getrennt durch \".\" (z. B. 1.1.{x}.*), nicht "
              "\"1.2\". Es gilt \"*.*.*.*\".");
}
