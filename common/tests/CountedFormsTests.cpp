// The words of a text that follow a count among its values, as German texts read back from English choose them.
#include "common/ide/Kelm.OTAHelper.Loc.h"

#include <gtest/gtest.h>

namespace Kelm {
namespace {

std::string Counted(std::string_view APattern, std::vector<TFormatArg> AValues)
{
    return FormatList(Loc::WithCountedForms(APattern, AValues), AValues);
}

TEST(CountedForms, EachWordFollowsTheValueItNames)
{
    const struct
    {
        std::string_view Pattern;
        std::vector<TFormatArg> Values;
        std::string_view Expected;
    } cases[] = {
        {"%d {0:Datei|Dateien}", {1}, "1 Datei"},
        {"%d {0:Datei|Dateien}", {0}, "0 Dateien"},
        {"%d {0:Datei|Dateien}", {2}, "2 Dateien"},
        {"%d {0:Datei|Dateien}", {100000}, "100000 Dateien"},
        {"%d {0:Datei|Dateien}", {-1}, "-1 Dateien"},
        {"%u {0:Datei|Dateien}", {uint64_t(1)}, "1 Datei"},
        // A value read back from an English line is text.
        {"%s {0:Unit hat|Units haben}", {"1"}, "1 Unit hat"},
        {"%s {0:Unit hat|Units haben}", {"11"}, "11 Units haben"},
        {"%s {0:Unit hat|Units haben}", {"1,000"}, "1,000 Units haben"},
        {"%s {0:Unit hat|Units haben}", {"<0>"}, "<0> Units haben"},
        // Two counts in one line, and a word that names a value after its own placeholder.
        {"%s {0:Kante|Kanten}, %s {1:Komponente|Komponenten}", {"1", "3"}, "1 Kante, 3 Komponenten"},
        {"%s {0:Kante|Kanten}, %s {1:Komponente|Komponenten}", {"3", "1"}, "3 Kanten, 1 Komponente"},
        {"%s: {2:Der Dienst hat|Die Dienste haben} nicht geantwortet: %s",
         {"Run", "a, b", 2},
         "Run: Die Dienste haben nicht geantwortet: a, b"},
        {"%1:s {1:Datei|Dateien} in %0:s", {"C:\\x", 1}, "1 Datei in C:\\x"},
        {"{0:|n}", {1}, ""},
        // A value that is not there chooses the plural; a brace that begins no choice stays.
        {"%d {1:Datei|Dateien}", {1}, "1 Dateien"},
        {R"({"a": %d} {x:y|z} {0:ohne Strich} {0:offen|)", {1}, R"({"a": 1} {x:y|z} {0:ohne Strich} {0:offen|)"},
        {"{", {}, "{"},
    };
    for (const auto& [pattern, values, expected] : cases)
        EXPECT_EQ(Counted(pattern, values), expected) << pattern;
}

} // namespace
} // namespace Kelm
