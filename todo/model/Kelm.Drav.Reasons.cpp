#include "todo/model/Kelm.Drav.Reasons.h"

#include <vector>

namespace Kelm::Drav {
namespace {

using namespace Reasons;

constexpr const TDravReasonWording* Wordings[] = {&Transition,  &IdeOnly,     &NotesBeforeLeaving, &LeftWithoutNotes,
                                                  &Bypass,      &Criterion,   &NoFormFile,         &NoFile,
                                                  &Unreadable,  &BeyondEnd,   &NoIdentifier,       &NoClass,
                                                  &NoComponent, &FormNotText, &NoFileGiven,        &UnknownType};

/// A pattern's text before a placeholder, and that placeholder's index; the last piece has no placeholder.
struct TPiece
{
    std::string_view Literal;
    std::optional<size_t> Index;
};

/// Knows the placeholders "%s" and "%N:s", the only ones that the wordings use.
std::vector<TPiece> Split(std::string_view APattern)
{
    std::vector<TPiece> pieces;
    size_t next = 0;
    for (size_t percent; (percent = APattern.find('%')) != APattern.npos;) {
        const auto literal = APattern.substr(0, percent);
        auto rest = APattern.substr(percent + 1);
        size_t index = next;
        if (rest.size() > 2 && IsAsciiDigit(rest[0]) && rest[1] == ':') {
            index = rest[0] - '0';
            rest.remove_prefix(2);
        }
        pieces.push_back({literal, index});
        next = index + 1;
        APattern = rest.substr(1);
    }
    pieces.push_back({APattern, std::nullopt});
    return pieces;
}

/// Each value runs up to the first place where the text after its placeholder follows.
std::optional<TStringArray> Match(std::string_view APattern, std::string_view AReason)
{
    const auto pieces = Split(APattern);
    TStringArray values;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!AReason.starts_with(pieces[i].Literal))
            return std::nullopt;
        AReason.remove_prefix(pieces[i].Literal.size());
        if (!pieces[i].Index)
            return AReason.empty() ? std::optional(values) : std::nullopt;
        const auto& following = pieces[i + 1].Literal;
        const size_t end = following.empty() && !pieces[i + 1].Index ? AReason.size() : AReason.find(following);
        if (end == AReason.npos)
            return std::nullopt;
        const std::string value(AReason.substr(0, end));
        AReason.remove_prefix(end);
        const size_t index = *pieces[i].Index;
        const bool seen = index < values.size();
        if (!seen)
            values.resize(index + 1);
        auto& slot = values[index];
        if (seen && slot != value)
            return std::nullopt;
        slot = value;
    }
    return std::nullopt;
}

} // namespace

std::optional<TDravReasonParts> ReadReason(std::string_view AReason)
{
    for (const auto* wording : Wordings)
        if (auto values = Match(wording->English, AReason))
            return TDravReasonParts{wording, std::move(*values)};
    return std::nullopt;
}

} // namespace Kelm::Drav
