/*
 * Cuts a buffer into lines and reports their offsets, count, text or validity. The functions that
 * deal in lines share one split, so a line number from one of them fits the others.
 */
#include "mcp/tools/editor/Kelm.MCP.Editor.Lines.h"

#include "platform/runtime/Encoding.h"

namespace Kelm::Mcp {
namespace {

std::vector<std::string_view> LineViews(std::string_view ABuffer)
{
    return SplitLineViews(WithoutUtf8Bom(ABuffer));
}

} // namespace

size_t LengthWithoutEol(std::string_view ABytes)
{
    // LF is tried before CR, so "a\r\n" loses both and gives 1, while "a\n\r" loses only the CR.
    for (const char ending : {'\n', '\r'})
        if (ABytes.ends_with(ending))
            ABytes.remove_suffix(1);
    return ABytes.size();
}

std::vector<TBufferLine> Utf8LineSpans(std::string_view ABuffer)
{
    const auto views = LineViews(ABuffer);
    std::vector<TBufferLine> lines;
    lines.reserve(views.size());
    for (const auto text : views) {
        // The views point into the buffer itself, so the pointer difference is the offset; behind
        // a UTF-8 mark the first line starts at 3.
        const auto start = static_cast<size_t>(text.data() - ABuffer.data());
        const auto rest = ABuffer.substr(start + text.size());
        lines.push_back({start, text.size(), rest.starts_with(CrLf) ? 2u : rest.empty() ? 0u : 1u});
    }
    return lines;
}

int Utf8LineCount(std::string_view ABuffer)
{
    return static_cast<int>(LineViews(ABuffer).size());
}

TStringArray Utf8Lines(std::string_view ABuffer)
{
    TStringArray lines;
    for (const auto text : LineViews(ABuffer))
        lines.push_back(Decode(text, encUtf8));
    return lines;
}

std::vector<int> InvalidUtf8Lines(std::string_view ABuffer)
{
    std::vector<int> numbers;
    int number = 0;
    for (const auto text : LineViews(ABuffer)) {
        ++number;
        if (!IsValidUtf8(text))
            numbers.push_back(number);
    }
    return numbers;
}

} // namespace Kelm::Mcp
