/*
 * Turns form text into plain ASCII before it is written, and reports which components a new text
 * adds or drops. The escaping walks the text as UTF-16 units, decodes each quoted string value and
 * emits it again in ASCII form, while what stands between the values is copied unchanged. The
 * comparison is a line scan and not a parse: it collects the declared names of both texts, takes
 * the difference in each direction and puts it into the tool's answer and a warning. No state
 * outlives a call.
 */
#include "mcp/tools/designer/Kelm.MCP.Designer.DfmText.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "platform/runtime/Unicode.h"

#include <algorithm>
#include <fmt/format.h>
#include <unordered_set>

namespace Kelm::Mcp {

namespace {

/// Re-emits one string value, the units between its apostrophes: ASCII runs quoted, the rest as #-escapes.
void AppendStringValue(std::string& AOut, std::u16string_view AValue)
{
    // An empty value still needs its pair of apostrophes: the loop below would emit nothing and
    // leave the property without a value.
    if (AValue.empty()) {
        AOut += "''";
        return;
    }
    bool quoted = false;
    for (const auto unit : AValue) {
        if (unit > 127) {
            // An escape stands outside the apostrophes, so an open run is closed first; the next
            // ASCII unit opens a new one.
            if (quoted)
                AOut += '\'';
            quoted = false;
            AOut += fmt::format("#{}", static_cast<unsigned>(unit));
            continue;
        }
        if (!quoted)
            AOut += '\'';
        quoted = true;
        // An apostrophe is doubled again, since EscapeDfmText passes the value with its doubling
        // already undone.
        AOut += unit == u'\'' ? std::string("''") : std::string(1, static_cast<char>(unit));
    }
    if (quoted)
        AOut += '\'';
}

} // namespace

std::string EscapeDfmText(std::string_view AText)
{
    const auto units = ToUtf16(AText);
    std::string out;
    out.reserve(AText.size());
    int line = 1;
    for (std::size_t index = 0; index < units.size(); ++index) {
        const auto unit = units[index];
        if (unit == u'\'') {
            const int startLine = line;
            std::u16string value;
            // The first increment steps over the opening apostrophe. On leaving, index rests on
            // the closing one, which the outer loop's increment then passes. A line break before
            // that is a refusal, as a value may not span lines.
            for (++index;; ++index) {
                if (index >= units.size() || units[index] == u'\r' || units[index] == u'\n')
                    throw EToolRefusal(Format(DesignerErrors::StringNotClosed.English, startLine));
                if (units[index] != u'\'') {
                    value += units[index];
                } else if (index + 1 < units.size() && units[index + 1] == u'\'') {
                    // Two apostrophes are one character of the value: 'it''s' is gathered as it's.
                    value += u'\'';
                    ++index;
                } else {
                    break;
                }
            }
            AppendStringValue(out, value);
        } else if (unit > 127) {
            throw EToolRefusal(Format(DesignerErrors::NonAsciiOutsideString.English,
                                      fmt::format("{:04X}", static_cast<unsigned>(unit)), line));
        } else {
            if (unit == u'\n')
                ++line;
            // Escapes already in the text, such as #252, are themselves ASCII and come through as
            // they stand.
            out += static_cast<char>(unit);
        }
    }
    return out;
}

/// Case-blind, so that the names of a form of thousands of components are checked in a time that grows with them.
using TNameSet = std::unordered_set<std::string_view, TTextHash, TTextEqual>;

TStringArray DfmComponentNames(std::string_view AText)
{
    TStringArray names;
    // The set holds views into AText, which outlives it; the returned array holds copies.
    TNameSet seen;
    for (const auto rawLine : SplitLineViews(AText)) {
        const auto line = TrimView(rawLine);
        std::string_view rest;
        for (const std::string_view word : {"object ", "inherited ", "inline "})
            if (StartsWithText(line, word)) {
                rest = TrimView(line.substr(word.size()));
                break;
            }
        const auto colon = rest.find(':');
        // A line that starts with none of the words leaves rest empty and is skipped here too, as
        // is a declaration without a name, such as `object TPanel`.
        if (colon == std::string_view::npos || colon == 0)
            continue;
        const auto name = TrimView(rest.substr(0, colon));
        if (!name.empty() && seen.insert(name).second)
            names.emplace_back(name);
    }
    return names;
}

TStringArray NamesMissingFrom(const TStringArray& A, const TStringArray& B)
{
    const TNameSet present(B.begin(), B.end());
    TStringArray missing;
    std::ranges::copy_if(A, std::back_inserter(missing), [&](const auto& AName) { return !present.contains(AName); });
    return missing;
}

std::string ComponentChangeWarning(TJson& AAnswer, std::string_view AOldText, std::string_view ANewText)
{
    const auto oldNames = DfmComponentNames(AOldText);
    const auto newNames = DfmComponentNames(ANewText);
    const auto added = NamesMissingFrom(newNames, oldNames);
    const auto removed = NamesMissingFrom(oldNames, newNames);
    // Both parts can apply at once: a renamed component counts as removed under its old name and
    // as added under the new one.
    std::string warning;
    if (!added.empty()) {
        AAnswer.Add("addedComponents", TJson::ArrayOf(added));
        warning = "The new DFM text adds component(s) the form did not have: " + Join(added, ", ") +
                  " - the unit has no published field for them, so saving the form makes the IDE ask (modal) whether "
                  "to remove them. Add components with designer_add_component instead, which writes the field too.";
    }
    if (!removed.empty()) {
        AAnswer.Add("removedComponents", TJson::ArrayOf(removed));
        warning += std::string(warning.empty() ? "" : " ") +
                   "It drops component(s) the form had: " + Join(removed, ", ") +
                   " - their published fields stay in the unit. Remove components with designer_delete_component "
                   "instead.";
    }
    return warning;
}

} // namespace Kelm::Mcp
