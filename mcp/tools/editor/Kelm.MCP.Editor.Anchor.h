// An anchor is a block of whole lines that says where an edit applies. Unlike a line number it stays right when
// earlier edits have shifted the file. One final line break of an anchor is ignored. Any thread.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.ArgDecl.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Lines.h"

namespace Kelm::Mcp {

enum TAnchorMatchMode { ammExact, ammIgnoreIndent };

struct TAnchorOptions
{
    TAnchorMatchMode MatchMode = ammExact;
    /// Counts from 1; 0 if not given.
    int Occurrence = 0;
    bool AllOccurrences = false;
    /// 0 if not given.
    int NearLine = 0;
};

struct TAnchorMatch
{
    size_t StartPos = 0;
    /// Where the break of the last line begins, and where it ends.
    size_t EndPos = 0;
    size_t EndPosWithBreak = 0;
    /// Where the break before the first line begins; nothing on line 1.
    std::optional<size_t> PrevBreakPos;
    int StartLine = 1;
    int EndLine = 1;
    /// That of the first line; empty in exact mode.
    std::string Indent;
};
using TAnchorMatches = std::vector<TAnchorMatch>;

/// Reads "occurrence", "matchMode" and "nearLine" of the current call; throws for a value that it cannot accept.
/// "occurrence" is a number or "all", so its schema allows any JSON and this reads it.
TAnchorOptions ParseAnchorOptions(const TArg<TJson>& AOccurrence, const TArg<std::string>& AMatchMode,
                                  const TArg<int>& ANearLine);

int TextLineCount(std::string_view AText);
/// The lines of the text joined by CR LF, without a final break, and with the indentation before each that is not
/// blank.
std::string IndentLines(std::string_view AText, std::string_view AIndent);

/// In ascending order and never overlapping.
TAnchorMatches FindAnchorMatches(std::string_view ABuffer, std::string_view AAnchor, TAnchorMatchMode AMode);
/// The one match that the options single out. Otherwise throws `EToolRefusal`, which speaks of the anchor by the name
/// of its parameter and tells the agent how to succeed.
TAnchorMatch PickAnchorMatch(std::string_view ABuffer, std::string_view AAnchor, std::string_view AParamName,
                             const TAnchorOptions& AOptions);

/// Lists the first matches with their line numbers and first lines.
std::string MatchListText(std::string_view ABuffer, const TAnchorMatches& AMatches);
/// The likely reason why the anchor was not found; may be empty.
std::string AnchorMissDiagnosis(std::string_view ABuffer, std::string_view AAnchor, std::string_view AParamName);

} // namespace Kelm::Mcp
