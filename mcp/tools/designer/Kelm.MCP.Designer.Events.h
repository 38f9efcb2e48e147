// What both event binding tools share: the event property of a named component, and the state of a handler's body
// in the unit's text. Main thread only, but for the text routines, which are pure.
#pragma once

#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "platform/ide/Designer.h"

#include <string_view>

namespace Kelm {
struct TPropertyInfo;
}

namespace Kelm::Mcp {

struct TEventTarget
{
    TRef<IOTAFormEditor> Editor;
    TRef<IDesigner> Designer;
    TComponent* Component = nullptr;
    const TPropertyInfo* Property = nullptr;
};

/// The common first steps: form, component, event property and designer. AClearing adds the hint for a reference.
TEventTarget FindEventTarget(const std::string& AFile, const std::string& AComponent, const std::string& AEvent,
                             bool AClearing);

enum THandlerBodyState { hbsNotFound, hbsNoBeginEnd, hbsEmpty, hbsInheritedOnly, hbsHasContent };

/// 1-based positions, 0 for none; the needle must start a line (after blanks) and end a word.
std::size_t FindLineStartText(std::string_view ALowerText, std::string_view ANeedle);
std::size_t NextLineStart(std::string_view AText, std::size_t APosition);
/// ABodyStart is the position behind the body's "begin".
THandlerBodyState FindHandlerBody(std::string_view AUnitText, std::string_view AQualifiedName, std::size_t& ABodyStart);

} // namespace Kelm::Mcp
