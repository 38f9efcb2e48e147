/*
 * Tests a to-do's status against the two switches and converts the filter to and from three values
 * in a desktop section. Reading and writing share key names and view names, so a rename must reach
 * both or stored choices are lost.
 */
#include "todo/windows/Kelm.Drav.DockFilter.h"

#include "platform/ide/Desktop.h"
#include "todo/model/Kelm.Drav.Vocabulary.h"

namespace Kelm::Drav {
namespace {

// Indexed by TDravDockView, so the order must follow the enum: dvUnverified is 2 and gives
// "unverified".
constexpr std::string_view ViewNames[] = {"all", "ready", "unverified"};

} // namespace

bool TDravDockFilter::PassesStatusOptions(std::string_view AStatus) const
{
    if (IsClosedStatus(AStatus))
        return ShowDone;
    return ShowDeferred || !SameText(AStatus, "deferred");
}

TDravDockFilter ReadDockFilter(const TCustomIniFile& ADesktop, const std::string& ASection)
{
    TDravDockFilter filter{dvAll, ADesktop.ReadBool(ASection, "FilterShowDone", false),
                           ADesktop.ReadBool(ASection, "FilterShowDeferred", false)};
    // Text that names neither view leaves dvAll in place.
    for (const auto view : {dvReady, dvUnverified})
        if (SameText(ADesktop.ReadString(ASection, "FilterView"), ViewNames[view]))
            filter.View = view;
    return filter;
}

void WriteDockFilter(const TDravDockFilter& AFilter, TCustomIniFile& ADesktop, const std::string& ASection)
{
    ADesktop.WriteString(ASection, "FilterView", ViewNames[AFilter.View]);
    ADesktop.WriteBool(ASection, "FilterShowDone", AFilter.ShowDone);
    ADesktop.WriteBool(ASection, "FilterShowDeferred", AFilter.ShowDeferred);
}

} // namespace Kelm::Drav
