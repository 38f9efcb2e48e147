// The wordings of the reasons that the status rules and the link checks give. Replies, logs and stored overrides carry
// the English reason; windows show it in the user's language, which they do by reading its values back out of it.
// Any thread.
#pragma once

#include "platform/runtime/Text.h"

#include <array>
#include <optional>
#include <string_view>

namespace Kelm::Drav {

/// What a value in a reason is. A stored word is shown by its name in the windows' language.
enum TDravReasonValue {
    drvText,
    drvStatus,
    drvStatusList, ///< statuses joined by ", ", or "none"
    drvCriterion,  ///< as TDravCriteriaCodec::DisplayText writes it: "C1 Sums match (test)"
    drvCriterionState,
    drvChangeSource ///< "ide" or "mcp"
};

/// The key of a wording's translation and its English pattern, with Format's placeholders, and what the value of each
/// placeholder index is.
struct TDravReasonWording
{
    std::string_view Key;
    std::string_view English;
    std::array<TDravReasonValue, 4> Values{};
};

namespace Reasons {
inline constexpr TDravReasonWording Transition{"Rule.Transition",
                                               "%0:s -> %1:s is not an allowed status change (allowed from %0:s: %2:s)",
                                               {drvStatus, drvStatus, drvStatusList}};
inline constexpr TDravReasonWording IdeOnly{
    "Rule.IdeOnly", "status %s is set only in the IDE, not through the MCP", {drvStatus}};
inline constexpr TDravReasonWording NotesBeforeLeaving{
    "Rule.NotesBeforeLeaving", "a todo leaves %s only with notes, and its notes are empty", {drvStatus}};
inline constexpr TDravReasonWording LeftWithoutNotes{
    "Rule.LeftWithoutNotes", "the todo left %s without notes", {drvStatus}};
inline constexpr TDravReasonWording Bypass{
    "Rule.Bypass",
    "the status was changed from %s to %s outside the todo service (last set at %s through %s)",
    {drvStatus, drvStatus, drvText, drvChangeSource}};
inline constexpr TDravReasonWording Criterion{
    "Rule.Criterion", "%s needs criterion %s, which is %s", {drvStatus, drvCriterion, drvCriterionState}};

inline constexpr TDravReasonWording NoFormFile{"Link.NoFormFile", "form file (.dfm/.fmx) not found next to %s"};
inline constexpr TDravReasonWording NoFile{"Link.NoFile", "file not found: %s"};
inline constexpr TDravReasonWording Unreadable{"Link.Unreadable", "file not readable: %s (%s)"};
inline constexpr TDravReasonWording BeyondEnd{"Link.BeyondEnd", "line %s beyond end of %s (%s lines)"};
inline constexpr TDravReasonWording NoIdentifier{"Link.NoIdentifier", "identifier %s not found in %s"};
inline constexpr TDravReasonWording NoClass{"Link.NoClass", "class %s not found in %s"};
inline constexpr TDravReasonWording NoComponent{"Link.NoComponentIn", "component %s not found in %s"};
inline constexpr TDravReasonWording FormNotText{"Link.FormNotText", "form file is not in text format: %s"};
inline constexpr TDravReasonWording NoFileGiven{"Link.NoFileGiven", "no file given"};
inline constexpr TDravReasonWording UnknownType{"Link.UnknownType", "unknown link type: %s"};
} // namespace Reasons

struct TDravReasonParts
{
    const TDravReasonWording* Wording;
    TStringArray Values;
};

/// The wording that a reason follows and the values that it names, in the order of the placeholders' indexes;
/// nothing for a reason worded otherwise, such as one that an older version stored.
std::optional<TDravReasonParts> ReadReason(std::string_view AReason);

} // namespace Kelm::Drav
