/*
 * Turns tools, sessions and skills into the markdown hints shown for the rows of the server
 * window. The three public hint functions join paragraphs and bullet lists made by small helpers,
 * which end their output with a blank line so that the next block starts cleanly. Plain text from
 * outside goes through Plain first, while names inside backticks are inserted as they are.
 */
#include "mcp/ui/Kelm.MCP.ServerHints.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"
#include "mcp/core/server/Kelm.MCP.SessionContext.h"
#include "mcp/skills/Kelm.MCP.Resource.Skills.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

// The blank line is what ends a paragraph in markdown; a single line break would let the next text
// run on.
std::string Paragraph(std::string_view AText)
{
    return fmt::format("{}\r\n\r\n", AText);
}

/// Names and descriptions are plain text: "ide_close_window" would otherwise show "close" in italics.
std::string Plain(std::string_view AText)
{
    // Trailing line breaks are cut so that the caller decides what follows, be it more text on the
    // same line or the end of a paragraph.
    return TrimRight(MarkdownOfPlainText(AText));
}

/// Nothing for no items.
std::string List(std::string_view AHeading, const auto& AItems, auto ADescribe)
{
    // The items are collected first, so that the heading can be left out when there are none. One
    // item "a" under "Files" gives "**Files**", a blank line, "- a" and another blank line.
    std::string items;
    for (const auto& item : AItems)
        items += "- " + ADescribe(item) + CrLf;
    return items.empty() ? "" : Paragraph(fmt::format("**{}**", AHeading)) + items + CrLf;
}

// A required parameter path described as "File to read" becomes `path` *(required)* - File to
// read. Without a description the dash is dropped too.
std::string DescribeParameter(const TToolParam& AParam)
{
    return fmt::format("`{}` *({})*{}{}", AParam.Name, AParam.Required ? "required" : "optional",
                       AParam.Description.empty() ? "" : " - ", Plain(AParam.Description));
}

std::string DescribeField(const TJsonMember& AField)
{
    const TJson& value = AField.Value;
    // Nested values go into a fenced block, where their JSON keeps its line breaks and needs no
    // escaping. Simple values stay on the line, strings without their quotes.
    if (value.IsArray() || value.IsObject())
        return fmt::format("`{}:`\r\n\r\n```\r\n{}\r\n```", AField.Name, value.ToString());
    return fmt::format("`{}`: {}", AField.Name, Plain(value.IsString() ? value.AsString() : value.ToString()));
}

} // namespace

// Read-only takes precedence: a tool marked both read-only and destructive is shown as read-only.
// With neither mark the last line is omitted.
std::string ToolItemHint(const TToolDef& ATool)
{
    return Paragraph("##### " + Plain(ATool.Name)) + Paragraph(Plain(ATool.Description)) +
           List("Parameters", ATool.Params, DescribeParameter) +
           (ATool.Annotations.ReadOnly      ? "**Read-only**"
            : ATool.Annotations.Destructive ? "**Destructive**"
                                            : "");
}

std::string SessionItemHint(const TMCPSession& ASession)
{
    auto hint = Paragraph("##### Session");
    hint += fmt::format("- **Id:** `{}`\r\n- **Created:** {}\r\n- **Last activity:** {}\r\n", ASession.SessionId,
                        FormatLocalTime(ASession.Created), FormatLocalTime(ASession.LastActivity()));
    // A session without a protocol version gets no such line instead of an empty one.
    if (const auto protocol = ASession.ProtocolVersion(); !protocol.empty())
        hint += fmt::format("- **Protocol:** `{}`\r\n", protocol);
    // The extra line break closes the bullet list, so that the next heading is not drawn into its
    // last item.
    return hint + CrLf + List("Data objects", ASession.DataClasses(), [](const auto& AData) {
               return fmt::format("`{}` ({})", AData.first, AData.second);
           });
}

std::string SkillItemHint(const TSkillManifest& ASkill)
{
    auto hint = Paragraph("##### " + Plain(ASkill.Name)) + Paragraph('`' + ASkill.Uri() + '`');
    // The warning and the problems stand above the details, as they are the reason for the "(!)"
    // in the list.
    if (!ASkill.LimitWarning.empty())
        hint += Paragraph("**Limit:** " + Plain(ASkill.LimitWarning));
    for (const auto& problem : ASkill.Problems)
        hint += Paragraph("**Problem:** " + Plain(problem));
    return hint + List("Frontmatter", ASkill.Frontmatter.Fields.Members(), DescribeField) +
           List("Files", ASkill.Files, [](const TResourceRef& AFile) {
               // A negative size is shown as "0 B", since FormatByteSize would print the minus
               // sign.
               return fmt::format("`{}` ({}, {})", AFile->URI, FormatByteSize(std::max<std::int64_t>(AFile->Size, 0)),
                                  AFile->Digest);
           });
}

// Uses steps of 1024 with one decimal from KB upwards: 1023 gives "1023 B", 1536 gives "1.5 KB"
// and 1048576 gives "1.0 MB". MB is the largest unit, so 2 GB appear as "2048.0 MB". The number
// format follows Loc::Numbers.
std::string FormatByteSize(std::int64_t ABytes)
{
    // A double on purpose: dividing by an integer would cut 1.5 down to 1.
    constexpr double Kilo = 1024;
    if (ABytes < Kilo)
        return fmt::format("{} B", ABytes);
    return ABytes < Kilo * Kilo ? FormatIn(Loc::Numbers(), "%.1f KB", ABytes / Kilo)
                                : FormatIn(Loc::Numbers(), "%.1f MB", ABytes / Kilo / Kilo);
}

} // namespace Kelm::Mcp
