// How the to-do tools word what they refuse themselves, before or after the to-do plug-in has answered. Agents read
// the English that `Format` makes of a wording; the Kelm tab reads it back in its own language (`TodoToolErrorText`),
// together with the checks of every to-do tool and the plug-in's own errors. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Mcp {

namespace TodoToolErrors {

/// The argument.
inline constexpr Loc::TWording Required{"TodoToolError.Required", "%s is required"};
inline constexpr Loc::TWording BlankTitle{
    "TodoToolError.BlankTitle",
    "Error: title is blank - give a title with text, or leave it empty to keep the current one"};
inline constexpr Loc::TWording CriteriaNotList{
    "TodoToolError.CriteriaNotList", "criteria must be a JSON array of objects with text, kind, required and kindName"};
/// The index in the list, from 0.
inline constexpr Loc::TWording CriterionNotObject{"TodoToolError.CriterionNotObject",
                                                  "criteria[%d] must be an object with text, kind, required and "
                                                  "kindName"};
/// The index and the field.
inline constexpr Loc::TWording CriterionField{"TodoToolError.CriterionField",
                                              "criteria[%d]: unknown field %s. Valid fields: text, kind, required, "
                                              "kindName"};
inline constexpr Loc::TWording CriterionRequired{"TodoToolError.CriterionRequired",
                                                 "criteria[%d]: required must be true or false"};
inline constexpr Loc::TWording CriterionUnchanged{
    "TodoToolError.CriterionUnchanged",
    "Nothing to change: pass at least one of text, kind, required, kindName or before."};
inline constexpr Loc::TWording LinkUnchanged{"TodoToolError.LinkUnchanged",
                                             "Nothing to change: pass at least one link field or before."};
/// The kind as given.
inline constexpr Loc::TWording RelationKind{
    "TodoToolError.RelationKind", R"(Invalid kind: "%s". Valid values: blocked_by, relates_to, duplicate_of)"};
inline constexpr Loc::TWording NoAnchor{"TodoToolError.NoAnchor",
                                        "Error: give before_id, after_id or both - the todo goes directly after "
                                        "before_id and/or directly before after_id."};
inline constexpr Loc::TWording NoList{"TodoToolError.NoList", "Error: the Drav service returned no list"};
inline constexpr Loc::TWording NoRules{"TodoToolError.NoRules", "Error: the Drav service returned no rules"};
/// The to-do.
inline constexpr Loc::TWording NotShown{"TodoToolError.NotShown", "Error: todo not found: %s - nothing was shown"};
inline constexpr Loc::TWording Hidden{"TodoToolError.Hidden",
                                      "Error: todo %s is not shown: the filter of the Dravik window hides it (done "
                                      "and deferred todos are hidden unless the filter shows them). Ask the user to "
                                      "change the filter."};
inline constexpr Loc::TWording NoneSelected{"TodoToolError.NoneSelected", "No todo selected in the Dravik window"};

// What a call that failed halfway has written nevertheless: the error, then one of the notes.
inline constexpr Loc::TWording WithNote{"TodoToolError.WithNote", "%s | NOTE: %s"};
/// The to-do and why removing it failed.
inline constexpr Loc::TWording NotRemoved{"TodoToolError.NotRemoved",
                                          "todo %s was created and not fully removed again: %s"};
inline constexpr Loc::TWording StaysOpen{"TodoToolError.StaysOpen",
                                         "todo %s was created and stays with status open, because removing it again "
                                         "failed: %s"};
inline constexpr Loc::TWording OnlyMoveFailed{"TodoToolError.OnlyMoveFailed",
                                              "the changed fields were written and stay so; only the move failed."};

/// The more particular of two wordings that a text could follow comes first.
inline constexpr Loc::TWording Own[] = {
    BlankTitle,    CriteriaNotList, CriterionNotObject, CriterionField, CriterionRequired, CriterionUnchanged,
    LinkUnchanged, RelationKind,    NoAnchor,           NoList,         NoRules,           NotShown,
    Hidden,        NoneSelected,    NotRemoved,         StaysOpen,      OnlyMoveFailed,    Required,
    WithNote};

} // namespace TodoToolErrors

/// An error of a to-do tool, as agents read it, in the Kelm tab's language beside the English: the tools' own
/// wordings, the checks that every to-do tool makes and the to-do plug-in's errors.
Loc::TBilingual TodoToolErrorText(std::string_view AEnglish);

} // namespace Kelm::Mcp
