/*
 * Finds what binding an event needs: the live event property on the form, and the handler's place
 * and state in the unit's source. FindEventTarget goes from file to editor, component, property
 * and designer, and throws at the first that is missing or unfit. The text routines are a plain
 * search, not a parse: FindHandlerBody lower-cases the unit once, locates the heading with
 * FindLineStartText and judges what lies between begin and end.
 */
#include "mcp/tools/designer/Kelm.MCP.Designer.Events.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Component.h"

#include <algorithm>

namespace Kelm::Mcp {
namespace {

/// Of a lower-cased text.
bool IsWordChar(char AChar)
{
    return IsAsciiLower(AChar) || IsAsciiDigit(AChar) || AChar == '_';
}

} // namespace

TEventTarget FindEventTarget(const std::string& AFile, const std::string& AComponent, const std::string& AEvent,
                             bool AClearing)
{
    TEventTarget target;
    target.Editor = FormEditorOrRefusal(AFile, true);
    target.Component = &DesignerComponent(*target.Editor, AComponent);
    const auto& name = target.Component->Name();
    target.Property = target.Component->ClassInfo().FindProperty(AEvent);
    if (!target.Property)
        throw EToolRefusal(
            Format(DesignerErrors::NoEventProperty.English, name, AEvent, target.Component->ClassName()));
    if (target.Property->Type.Kind != tkMethod) {
        if (!AClearing)
            throw EToolRefusal(Format(DesignerErrors::NotAnEventSetIt.English, AEvent));
        // Only a clearing call gets this far. A property that refers to a component has a refusal
        // of its own, apart from that for other values.
        if (target.Property->IsReference && target.Property->Type.Class &&
            target.Property->Type.Class().InheritsFrom("TComponent"))
            throw EToolRefusal(Format(DesignerErrors::NotAnEventReference.English, AEvent));
        throw EToolRefusal(Format(DesignerErrors::NotAnEvent.English, AEvent));
    }
    target.Designer = RequireDesigner(*target.Editor);
    return target;
}

std::size_t FindLineStartText(std::string_view ALowerText, std::string_view ANeedle)
{
    const auto needle = LowerCase(ANeedle);
    // A hit in mid-line or inside a longer name does not end the search: looking for "procedure
    // tform1.ok" passes over "procedure tform1.okclick".
    for (auto at = ALowerText.find(needle); at != ALowerText.npos; at = ALowerText.find(needle, at + 1)) {
        auto before = at;
        while (before > 0 && (ALowerText[before - 1] == ' ' || ALowerText[before - 1] == '\t'))
            --before;
        const bool lineStart = before == 0 || ALowerText[before - 1] == '\r' || ALowerText[before - 1] == '\n';
        const auto after = at + needle.size();
        // The result points at the needle, not at the blanks before it: behind two blanks on the
        // first line it is 3.
        if (lineStart && (after >= ALowerText.size() || !IsWordChar(ALowerText[after])))
            return at + 1;
    }
    return 0;
}

std::size_t NextLineStart(std::string_view AText, std::size_t APosition)
{
    // APosition must be at least 1. In "ab\r\ncd", position 1 runs on to the CR, takes CR and LF
    // as one break and gives 5, the place of the c. On a last line without a break the result is
    // one past the end.
    auto at = APosition - 1;
    while (at < AText.size() && AText[at] != '\r' && AText[at] != '\n')
        ++at;
    if (at < AText.size() && AText[at] == '\r')
        ++at;
    if (at < AText.size() && AText[at] == '\n')
        ++at;
    return std::min(at, AText.size()) + 1;
}

THandlerBodyState FindHandlerBody(std::string_view AUnitText, std::string_view AQualifiedName, std::size_t& ABodyStart)
{
    const auto text = LowerCase(AUnitText);
    auto heading = FindLineStartText(text, "procedure " + std::string(AQualifiedName));
    if (heading == 0)
        heading = FindLineStartText(text, "function " + std::string(AQualifiedName));
    if (heading == 0)
        return hbsNotFound;
    const auto begin = text.find("begin", heading - 1);
    if (begin == text.npos)
        return hbsNoBeginEnd;
    // One makes the index 1-based, five is the length of "begin". The position is set even if no
    // "end;" follows; before this line ABodyStart is left untouched.
    ABodyStart = begin + 1 + 5;
    const auto end = text.find("end;", ABodyStart - 1);
    if (end == text.npos)
        return hbsNoBeginEnd;
    std::string body;
    // Blanks and line breaks are dropped, so that `inherited;` compares equal however it is laid
    // out. A comment counts as content.
    for (const char c : std::string_view(text).substr(ABodyStart - 1, end - (ABodyStart - 1)))
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            body += c;
    if (body.empty())
        return hbsEmpty;
    return body == "inherited;" ? hbsInheritedOnly : hbsHasContent;
}

} // namespace Kelm::Mcp
