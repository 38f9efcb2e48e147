// Ten times the text may cost at most fifteen times the time, for prose and for texts made to hurt.
#include "bench/support/Bench.h"
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"
#include "common/markdown/Kelm.CompLib.Markdown.Renderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"

#include <fmt/format.h>

#include <limits>
#include <malloc.h>
#include <span>

namespace {

using namespace Kelm;

/// A text is the run of Head followed by as long a run of Tail.
struct TShape
{
    std::string_view Name;
    std::string_view Head;
    std::string_view Tail = {};
};

constexpr TShape Shapes[]{
    {"prose",
     "## Title\n\nSome *text* with `code` and a [link](http://example.org).\n\n- one\n- two\n\na|b\n-|-\n1|2\n\n"},
    {"run of *", "*", "x"},
    {"emphases", "*x"},
    {"run of [", "["},
    {"run of >", ">"},
    {"escapes in a word", "a\\_"},
    {"quoted lines", "> > > a\n"},
    {"nested links", "[", "](u)"},
    {"open destinations", "[a](", " "},
    {"open tags", "<a "},
    {"run of backticks", "``", "x"},
    {"code spans", "x`"},
    {"nested lists", "- ", "x"}};

std::string TextOf(const TShape& AShape, std::size_t ABytes)
{
    const auto count = ABytes / (AShape.Head.size() + AShape.Tail.size());
    std::string text;
    for (const auto piece : {AShape.Head, AShape.Tail}) {
        for (std::size_t i = 0; i < count; ++i)
            text += piece;
    }
    return text;
}

void Parse(const std::string& AText)
{
    TMdParser().Parse(AText);
}

void ParseAndPaint(const std::string& AText)
{
    const TMdRenderStyle style;
    TMdRenderer renderer(style);
    TBitmap window(600, 400);
    const auto document = TMdParser().Parse(AText);
    auto layout = renderer.Layout(window.Canvas(), *document, window.Width(), 96);
    renderer.Paint(window.Canvas(), layout, *document, 0, {0, 0, window.Width(), window.Height()}, window.Width());
}

void Compare(std::string_view AWorkName, void (*AWork)(const std::string&), const TShape& AShape,
             std::size_t AKilobytes)
{
    // Taking turns, so that a machine that gets busier meanwhile slows both alike.
    const auto smallText = TextOf(AShape, 1000 * AKilobytes), largeText = TextOf(AShape, 10'000 * AKilobytes);
    const auto [small, large] =
        Bench::MedianMillisecondsInTurns([&] { AWork(smallText); }, [&] { AWork(largeText); }, 9);
    Bench::ReportAtMost({fmt::format("{} {}, {} kB", AWorkName, AShape.Name, 10 * AKilobytes), large}, 15,
                        {fmt::format("{} kB", AKilobytes), small});
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    // The allocator keeps the memory of a small tree from run to run, but returns that of a large one to the kernel.
    // Only the large text would then pay for fresh pages.
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    mallopt(M_MMAP_MAX, 0);

    for (const auto& shape : Shapes)
        Compare("parse", Parse, shape, 100);
    const TApplication application({.Headless = true});
    for (const auto& shape : std::span(Shapes).first(6))
        Compare("paint", ParseAndPaint, shape, 5);
}
