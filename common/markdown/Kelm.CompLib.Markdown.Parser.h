// Turns markdown into a tree. A small line-oriented dialect with fixed rules, not CommonMark: see docs/markdown.md.
// Parsing never fails, and its time grows in step with the length of the text. One thread at a time per parser.
#pragma once

#include "common/markdown/Kelm.CompLib.Markdown.Types.h"

namespace Kelm {

class TMdParser
{
public:
    std::unique_ptr<TMdNode> Parse(std::string_view AMarkdown);

    /// The definitions of the text parsed last.
    const TMdLinkRefs& LinkRefs() const { return FLinkRefs; }

private:
    TMdLinkRefs FLinkRefs;
};

/// Markdown that shows the plain text as it stands: what the parser would read as markup is escaped, every line break
/// is kept and leading blanks stay. An empty line still parts paragraphs.
std::string MarkdownOfPlainText(std::string_view AText);

} // namespace Kelm
