/*
 * Pins the exact text that date, time and float values are written as, and which texts are read
 * back or refused. Dates are doubles that count days from 1899-12-30, with the time of day as the
 * fraction. Reads that must succeed are dereferenced at once, while refusals are checked as empty
 * results.
 */
#include "mcp/tools/designer/Kelm.MCP.Designer.ValueText.h"

#include <gtest/gtest.h>

namespace Kelm::Mcp {
namespace {

using enum TDateKind;

TEST(ValueText, WritesDatesAndTimesWithWhatTheyHold)
{
    // The kind does not cut anything off: 45268.25 as `dkDate` still shows 06:00. Before day 0 the
    // fraction still counts forward within the day, so -1.25 is day -1 plus 6 hours, not 30 hours
    // back.
    const std::tuple<TDateKind, double, const char*> cases[] = {
        {dkTime, 0.5, "12:00:00"},
        {dkDateTime, 0.5, "1899-12-30T12:00:00"},
        {dkDateTime, 0, "1899-12-30T00:00:00"},
        {dkDate, 46363, "2026-12-07"},
        {dkDate, 45268.25, "2023-12-08T06:00:00"},
        {dkTime, 14.5 / 24 + 0.25 / 86400, "14:30:00.250"},
        {dkDate, -1.25, "1899-12-29T06:00:00"},
        {dkNone, 1, "1899-12-31T00:00:00"},
    };
    for (const auto& [kind, value, text] : cases)
        EXPECT_EQ(DateTimeToIsoText(kind, value), text) << value;
}

TEST(ValueText, ReadsIsoTextStrictlyAndWhatItWroteBackToTheSameText)
{
    const auto read = [](TDateKind AKind, const char* AText) { return TryIsoTextToDateTime(AKind, AText); };
    EXPECT_DOUBLE_EQ(*read(dkDate, "2026-12-07"), 46363);
    EXPECT_DOUBLE_EQ(*read(dkDate, " 2026-12-07 06:00 "), 46363.25);
    EXPECT_DOUBLE_EQ(*read(dkTime, "14:30"), 14.5 / 24);
    EXPECT_NEAR(*read(dkTime, "14:30:00.5"), 14.5 / 24 + 0.5 / 86400, 1e-12);
    EXPECT_NEAR(*read(dkTime, "14:30:00.25"), 14.5 / 24 + 0.25 / 86400, 1e-12);
    EXPECT_DOUBLE_EQ(*read(dkDateTime, "1899-12-29T06:00:00"), -1.25);
    for (const auto* refused : {"14:30:00.1234", "2026-12-07T14:30:00Z", "2026-02-30", "2100-02-29", "24:00:00",
                                "2026-12-07T24:00", "0000-01-01", "2026-1-7", ""})
        EXPECT_FALSE(read(dkTime, refused)) << refused;
    EXPECT_FALSE(read(dkDate, "14:30"));
    EXPECT_FALSE(read(dkDateTime, "14:30"));
    // 2000 is divisible by 400 and so has a 29 February, unlike 2100 above.
    for (const auto* text : {"2026-12-07", "2026-12-07T14:30:00", "1899-12-30T23:59:59.999", "0001-01-01", "2000-02-29",
                             "9999-12-31T23:59:59"})
        EXPECT_EQ(DateTimeToIsoText(dkDate, *read(dkDate, text)), text);
    EXPECT_EQ(IsoFormatHint(dkTime), "ISO 8601 time, e.g. 14:30:00");
    EXPECT_EQ(IsoFormatHint(dkNone), "ISO 8601 date and time, e.g. 2026-12-07T14:30:00");
}

TEST(ValueText, ReadsFloatsWithAPointOrOneDecimalComma)
{
    EXPECT_DOUBLE_EQ(*TryTextToFloatInvariant(" 1,5 "), 1.5);
    EXPECT_DOUBLE_EQ(*TryTextToFloatInvariant("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(*TryTextToFloatInvariant("-2e3"), -2000);
    // A comma is a decimal sign only when it is the sole separator: "1,000.5" also has a point,
    // "1,234,5" a second comma.
    for (const auto* refused : {"1 5", "1,000.5", "1,234,5", "", "abc"})
        EXPECT_FALSE(TryTextToFloatInvariant(refused)) << refused;
    EXPECT_EQ(FloatToTextInvariant(1.5), "1.5");
    EXPECT_EQ(FloatToTextInvariant(0.1), "0.1");
}

} // namespace
} // namespace Kelm::Mcp
