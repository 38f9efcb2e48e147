// The column widths and sort order of a list view, as kept in a section of the IDE's desktop. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace Kelm {

class TCustomIniFile;

struct TListViewLayout
{
    bool Loaded = false;
    std::vector<int> ColumnWidths;
    int SortColumn = -1;
    bool SortAscending = true;
};

/// Not loaded when the section holds no column width.
TListViewLayout ReadListViewLayout(const TCustomIniFile& ADesktop, const std::string& ASection);
void WriteListViewLayout(TCustomIniFile& ADesktop, const std::string& ASection, const TListViewLayout& ALayout);

} // namespace Kelm
