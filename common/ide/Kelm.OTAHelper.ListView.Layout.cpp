/*
 * Stores a list's column widths and sort order as values of one desktop section and reads them
 * back. Widths are numbered from Column0Width without a stored count, so reader and writer have to
 * agree on the names.
 */
#include "common/ide/Kelm.OTAHelper.ListView.Layout.h"

#include "platform/ide/Desktop.h"

#include <fmt/format.h>

namespace Kelm {
namespace {

std::string WidthName(std::size_t AColumn)
{
    return fmt::format("Column{}Width", AColumn);
}

} // namespace

TListViewLayout ReadListViewLayout(const TCustomIniFile& ADesktop, const std::string& ASection)
{
    std::vector<int> widths;
    // The first missing number ends the list: with Column0Width, Column1Width and Column3Width
    // present, two widths are read.
    while (ADesktop.ValueExists(ASection, WidthName(widths.size())))
        widths.push_back(ADesktop.ReadInteger(ASection, WidthName(widths.size()), 0));
    // Without widths the result stays not loaded, and sort values in the section are ignored.
    if (widths.empty())
        return {};
    return {true, std::move(widths), ADesktop.ReadInteger(ASection, "SortColumn", -1),
            ADesktop.ReadBool(ASection, "SortAscending", true)};
}

void WriteListViewLayout(TCustomIniFile& ADesktop, const std::string& ASection, const TListViewLayout& ALayout)
{
    for (std::size_t column = 0; column < ALayout.ColumnWidths.size(); ++column)
        ADesktop.WriteInteger(ASection, WidthName(column), ALayout.ColumnWidths[column]);
    ADesktop.WriteInteger(ASection, "SortColumn", ALayout.SortColumn);
    ADesktop.WriteBool(ASection, "SortAscending", ALayout.SortAscending);
}

} // namespace Kelm
