/*
 * Switches the texts to German, fills the English and the German text of a wording with the same
 * values, and expects the reading under test to turn the one into the other. The overload for
 * bilingual readings wraps its function pointer and hands over to the first.
 */
#include "tests/support/WordingChecks.h"

#include "platform/runtime/ScopeGuard.h"

#include <gtest/gtest.h>

namespace Kelm::Testing {

namespace {
const TFormatArg Numbers[] = {"10", "11", "12", "13", "14", "15", "16", "17", "18", "19"};
} // namespace

const std::span<const TFormatArg> NumberedValues = Numbers;

void ExpectEachWordingReadsBackInGerman(std::span<const Loc::TWording> AWordings, const TGermanReading& AReading,
                                        std::span<const TFormatArg> AValues)
{
    Loc::SetGerman(true);
    // Also runs when a reading throws, so that later tests don't find the texts still in German.
    const TScopeGuard english([] { Loc::SetGerman(false); });
    for (const auto& wording : AWordings) {
        const auto german = Loc::Text(wording.Key, "");
        // An expectation, not an assertion, so that one run reports all the wordings that fail.
        EXPECT_FALSE(german.empty()) << wording.Key << " has no German text";
        EXPECT_EQ(AReading(FormatList(wording.English, AValues)),
                  FormatList(Loc::WithCountedForms(german, AValues), AValues))
            << wording.Key;
    }
}

void ExpectEachWordingReadsBackInGerman(std::span<const Loc::TWording> AWordings,
                                        Loc::TBilingual (*AReading)(std::string_view),
                                        std::span<const TFormatArg> AValues)
{
    ExpectEachWordingReadsBackInGerman(
        AWordings, [AReading](std::string_view AEnglish) { return AReading(AEnglish).Shown; }, AValues);
}

} // namespace Kelm::Testing
