/*
 * Matches media types without their parameters and without regard to case. An Accept header is
 * taken entry by entry, and one entry that covers the type and is not refused is enough.
 */
#include "platform/mcp/http/MediaTypes.h"

#include "platform/runtime/Text.h"

namespace Kelm::McpServing {
namespace {

// "type/subtype" without its parameters.
std::string_view EssenceOf(std::string_view AMediaRange)
{
    return TrimView(AMediaRange.substr(0, AMediaRange.find(';')));
}

// A quality of 0 means "not this one".
bool IsRefused(std::string_view AMediaRange)
{
    // The first q decides: "0" and "0.000" hold nothing but zeros and points and refuse, while
    // "0.5" has a 5 and admits. An entry without a q stands.
    for (const auto& parameter : Split(AMediaRange, ';')) {
        const auto equals = parameter.find('=');
        if (equals != std::string::npos && SameText(TrimView(parameter.substr(0, equals)), "q"))
            return TrimView(parameter.substr(equals + 1)).find_first_not_of("0.") == std::string_view::npos;
    }
    return false;
}

bool Covers(std::string_view ARange, std::string_view AType)
{
    if (ARange == "*/*" || SameText(ARange, AType))
        return true;
    return ARange.ends_with("/*") && StartsWithText(AType, ARange.substr(0, ARange.size() - 1));
}

} // namespace

bool IsJsonMediaType(std::string_view AContentType)
{
    return SameText(EssenceOf(AContentType), "application/json");
}

bool AcceptsMediaType(std::string_view AAccept, std::string_view AType)
{
    for (const auto& range : Split(AAccept, ','))
        if (Covers(EssenceOf(range), AType) && !IsRefused(range))
            return true;
    return false;
}

} // namespace Kelm::McpServing
