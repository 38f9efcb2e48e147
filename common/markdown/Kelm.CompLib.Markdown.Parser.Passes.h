// The passes behind TMdParser and the line tests they share. Private to the parser.
#pragma once

#include "common/markdown/Kelm.CompLib.Markdown.Types.h"

#include <optional>

namespace Kelm::Markdown {

/// Views into the text being parsed; a container's lines are its parent's, less their markers.
using TLines = std::vector<std::string_view>;

struct TFence
{
    char Mark;
    std::size_t Length;
    std::string_view Info;

    bool IsClosedBy(std::string_view ALine) const;
};

struct TListMarker
{
    bool Ordered;
    int Start;
    std::size_t ContentOffset;
};

std::size_t LeadingWhitespace(std::string_view ALine);
std::string_view Unindented(std::string_view ALine);
/// How many times AText repeats AMark at its start.
std::size_t RunLength(std::string_view AText, char AMark);
std::string_view RemoveIndent(std::string_view ALine, std::size_t AColumns);

bool IsBlankLine(std::string_view ALine);
bool IsIndentedCode(std::string_view ALine);
bool IsThematicBreak(std::string_view ALine);
/// 0 for a line that is no "#" heading.
int AtxHeadingLevel(std::string_view ALine);
std::optional<TFence> ReadFence(std::string_view ALine);
std::optional<TListMarker> ReadListMarker(std::string_view ALine);

/// The web address that starts AText and becomes a link as it stands, without its trailing punctuation; empty when
/// AText starts with none, or with one too short to count.
std::string_view BareUrlAt(std::string_view AText);

/// Moves the link-reference definitions out of ALines.
TMdLinkRefs ExtractLinkRefs(TLines& ALines);

/// Adds the blocks of ALines to ARoot. Inline content is left as one unparsed text child.
void ParseBlocks(const TLines& ALines, TMdNode& ARoot);

/// Replaces the unparsed text below ARoot by inline nodes.
void ParseInlines(TMdNode& ARoot, const TMdLinkRefs& ALinkRefs);

} // namespace Kelm::Markdown
