// The uses clause of a program or library source (.dpr), or the contains clause of a package source (.dpk), edited
// byte by byte: one entry goes in, out or gets a new name while every other byte of the clause, its comments, blank
// lines and indentation stay. Texts are the UTF-8 bytes of a buffer, a byte-order mark allowed; offsets count from 0
// and spans are half-open. Nothing here touches the IDE. Any thread.
#pragma once

#include "platform/runtime/Text.h"

#include <optional>
#include <string>
#include <string_view>

namespace Kelm::Mcp {

/// From the keyword through the ";", and through the blanks and line comment behind it when its line ends there.
struct TClauseSpan
{
    size_t Begin = 0;
    size_t End = 0;

    std::string_view In(std::string_view AText) const { return AText.substr(Begin, End - Begin); }
};

/// AIsDpk selects the contains clause, else the uses clause.
std::optional<TClauseSpan> FindClauseSpan(std::string_view AText, bool AIsDpk);

/// The clauses of two texts, such as a source before and after the IDE rewrote it.
struct TClauseSpans
{
    TClauseSpan InA;
    TClauseSpan InB;
};
/// Nothing unless both texts have one.
std::optional<TClauseSpans> FindClauseSpans(std::string_view A, std::string_view B, bool AIsDpk);
/// A with B's clause in place of its own; nothing unless both have one.
std::optional<std::string> ReplaceClause(std::string_view A, std::string_view B, bool AIsDpk);

/// The code of a text for comparisons: upper case, blanks left out, string literals as they are, directives without
/// blanks; the comments apart, in text order, line comments without their break.
struct TCodeAndComments
{
    std::string Code;
    TStringArray Comments;
};
TCodeAndComments SplitCodeAndComments(std::string_view AText);
/// AOld with the directives that ANew gained or lost put in or taken out, and every other byte of AOld as it was:
/// the text above a clause that the IDE writes anew, without its comments and blank lines, when a .rc joins or leaves
/// the project. A directive goes in on a line of its own in front of the line of the code that follows it in ANew.
/// Nothing when the code of the two texts differs in more than whole directives.
std::optional<std::string> MergeDirectiveChanges(std::string_view AOld, std::string_view ANew);
/// What the entries of the clause say, `NAME IN 'FILE'` upper-cased, in text order: every unit that a condition
/// compiles, whatever the comments, directives and separators around them. Nothing without a clause.
std::optional<TStringArray> ClauseUnits(std::string_view AText, bool AIsDpk);

/// The entry of the unit in the clause as it stands there, from its name through its file and its form comment
/// (`Main in 'Main.pas' {MainForm}`); empty when the clause has no such entry.
std::string FindIdeEntryText(std::string_view AText, bool AIsDpk, std::string_view AUnitName);

/// A before that had no clause, with the clause that the IDE gave AAfter put where the IDE put it: in front of the
/// line where the code that follows it in AAfter begins. Nothing when AAfter has no clause, or its code around the
/// clause is not what ABefore holds.
std::optional<std::string> InsertNewClause(std::string_view ABefore, std::string_view AAfter, bool AIsDpk);

/// The entry put in front of the ";", on a line of its own when the clause spans several lines.
std::optional<std::string> InsertClauseEntry(std::string_view ABefore, bool AIsDpk, std::string_view AEntry);

enum TRemoveOutcome {
    roRemoved,
    roOnlyEntry, ///< An empty clause is no valid source.
    roNotFound,
    /// A conditional directive divides the entry from the separators on both sides of it, as the `{$IFNDEF}` in
    /// `A {$IFNDEF X}, B {$ENDIF};` does for A: without the entry, the other conditions would compile another list.
    /// So does any other directive, such as an `{$I file}` that may bring its own separators.
    roSharesConditional
};
struct TClauseRemoval
{
    TRemoveOutcome Outcome = roNotFound;
    /// The text without the entry, with `roRemoved`.
    std::string Text;
    /// The directive in the way, with `roSharesConditional`.
    std::string Directive;
};
/// The entry goes with one separator, and every directive of the clause stays where it stands.
TClauseRemoval RemoveClauseEntry(std::string_view ABefore, bool AIsDpk, std::string_view AUnitName);

/// The directive under whose condition an entry put in front of the clause's ";" would be compiled; empty when the
/// ";" is compiled whatever the conditions. Nothing without a clause.
std::optional<std::string> ConditionalAtClauseEnd(std::string_view AText, bool AIsDpk);

/// The old unit's name, file and form comment replaced by the new entry; the form comment stays when the new entry
/// has none.
std::optional<std::string> RenameClauseEntry(std::string_view ABefore, bool AIsDpk, std::string_view AOldUnitName,
                                             std::string_view ANewEntry);

} // namespace Kelm::Mcp
