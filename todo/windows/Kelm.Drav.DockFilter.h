// Which to-dos the list window shows, and how the IDE's desktop stores that choice. Main thread only.
#pragma once

#include <string>

namespace Kelm {
class TCustomIniFile;
}

namespace Kelm::Drav {

enum TDravDockView { dvAll, dvReady, dvUnverified };

struct TDravDockFilter
{
    TDravDockView View = dvAll;
    // These two count with dvAll only.
    bool ShowDone = false;
    bool ShowDeferred = false;

    bool operator==(const TDravDockFilter&) const = default;
    bool IsDefault() const { return *this == TDravDockFilter(); }
    int StatusOptionCount() const { return ShowDone + ShowDeferred; }
    bool PassesStatusOptions(std::string_view AStatus) const;
};

TDravDockFilter ReadDockFilter(const TCustomIniFile& ADesktop, const std::string& ASection);
void WriteDockFilter(const TDravDockFilter& AFilter, TCustomIniFile& ADesktop, const std::string& ASection);

} // namespace Kelm::Drav
