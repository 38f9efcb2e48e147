// Ten times the text may cost at most fifteen times the time, for prose and for texts made to hurt.
#include "bench/support/Bench.h"
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"

#include <fmt/format.h>

#include <limits>
#include <malloc.h>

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
    {"quoted lines", "> > > a\n"},
    {"nested links", "[", "](u)"},
    {"open destinations", "[a](", " "},
    {"open tags", "<a "},
    {"run of backticks", "``", "x"},
    {"code spans", "x`"},
    {"nested lists", "- ", "x"}};

double ParseMilliseconds(const TShape& AShape, std::size_t ABytes)
{
    const auto count = ABytes / (AShape.Head.size() + AShape.Tail.size());
    std::string text;
    for (const auto piece : {AShape.Head, AShape.Tail}) {
        for (std::size_t i = 0; i < count; ++i)
            text += piece;
    }
    return Bench::MedianMilliseconds([&] { TMdParser().Parse(text); }, 15);
}

} // namespace

int main()
{
    // The allocator keeps the memory of a small tree from run to run, but returns that of a large one to the kernel.
    // Only the large text would then pay for fresh pages.
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    mallopt(M_MMAP_MAX, 0);

    for (const auto& shape : Shapes) {
        const auto label = fmt::format("{}, 1 MB", shape.Name);
        const double small = ParseMilliseconds(shape, 100'000);
        Bench::ReportAtMost({label, ParseMilliseconds(shape, 1'000'000)}, 15, {"100 kB", small});
    }
}
