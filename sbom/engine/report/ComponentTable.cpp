/*
 * Draws the components of an SBOM as a table whose rows grow with their texts. The components are
 * sorted by name; each then becomes one block, with its cells at the top and its details below.
 * The functions that add details return the height they used, and their callers sum it up to find
 * the next position and, in the end, the height of the row. The column titles serve both as a
 * heading for the first row and as what further pages repeat.
 */
#include "sbom/engine/report/ComponentTable.h"

#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/engine/document/Tools.global.Urls.h"
#include "sbom/engine/summary/ReportSummaries.h"

#include <algorithm>
#include <array>

namespace Kelm::Sbom::Report {
namespace {

struct TTableColumn
{
    const char* Title;
    TColumn Place;
};

constexpr TColumn NumberColumn{Margin, 28};
// A gap of 3 separates the columns, and the last one ends at the right margin: 81 + 157 + 3 = 241,
// and 431 + 114 = 545, which is PageWidth less Margin. The detail, URL and digest columns below
// end there too.
constexpr std::array<TTableColumn, 4> Columns{
    {{"Component", {81, 157}}, {"Version", {241, 82}}, {"License", {326, 102}}, {"Publisher", {431, 114}}}};
constexpr TColumn DetailColumn{81, 464};
constexpr TColumn ReferenceTypeColumn{81, 77};
constexpr TColumn ReferenceUrlColumn{161, 384};
constexpr TColumn AlgorithmColumn{81, 40};
constexpr TColumn DigestColumn{121, 424};

constexpr TTextStyle TitleText{StrongText.Font, 16};
constexpr TTextStyle FinePrint{{5.5, pfsRegular, LabelColor}, 8};
constexpr TTextStyle DescriptionText{{7, pfsItalic, BodyColor}, 10};
constexpr TRule TableRule{0.8, HeadingColor};
constexpr TRule RowRule{0.2, SeparatorColor};

/// Of the four points that a row has to spare, these go above its text, which would touch the rule otherwise.
constexpr double RowInset = 1.5;

// Both pointers lead into the array of components, which must outlive the rows unchanged.
struct TComponentRow
{
    const std::string* Name;
    const TJson* Component;
};

std::vector<TComponentRow> SortedRows(const TJson& AComponents)
{
    std::vector<TComponentRow> rows;
    for (const auto& component : ObjectsOf(AComponents))
        rows.push_back({&JsonGetStr(component, "name"), &component});
    // The sort is stable, so components of equal names keep their order in the document.
    std::ranges::stable_sort(rows, TTextLess{}, [](const TComponentRow& row) { return std::string_view(*row.Name); });
    return rows;
}

TBlock TitleRow(TBlock ABlock)
{
    ABlock.AddLine("#", TitleText, NumberColumn, 0, palCenter);
    for (const auto& column : Columns)
        ABlock.AddLine(column.Title, TitleText, column.Place, 0);
    // The empty braces give the default column, from margin to margin. The rule lies 1 above the
    // end of the row.
    ABlock.AddRule(TableRule, {}, 15);
    ABlock.Height = TitleText.LineHeight;
    return ABlock;
}

std::string Prefixed(std::string_view APrefix, const std::string& AText)
{
    return AText.empty() ? AText : std::string(APrefix) + AText;
}

double AddReferences(TBlock& ARow, const TJson& AComponent, double ATop)
{
    double top = ATop;
    for (const auto& reference : ObjectsOf(AComponent["externalReferences"])) {
        // The two texts stand side by side, so the taller one moves the position: a type of one
        // line beside a URL of three takes 30.
        top += std::max({ARow.AddWrapped(JsonGetStr(reference, "type"), LabelText, ReferenceTypeColumn, top),
                         ARow.AddWrapped(PrintableUrl(reference["url"]), BodyText, ReferenceUrlColumn, top)});
    }
    return top - ATop;
}

double AddDetails(TBlock& ARow, const TJson& AComponent, double ATop)
{
    // An absent text adds 0 and so leaves no gap. A total of 0 tells ComponentRow that there are
    // no details.
    double top = ATop;
    top += ARow.AddWrapped(JsonGetStr(AComponent, "purl"), FinePrint, DetailColumn, top);
    top += ARow.AddWrapped(JsonGetStr(AComponent, "description"), DescriptionText, DetailColumn, top);
    top += AddReferences(ARow, AComponent, top);
    top += ARow.AddWrapped(Prefixed("Manufacturer: ", JsonGetStr(AComponent["manufacturer"], "name")), FinePrint,
                           DetailColumn, top);
    for (const auto& hash : HashesOf(AComponent)) {
        const auto [algorithm, digits] = SplitLabel(hash);
        top += std::max({ARow.AddWrapped(algorithm, FinePrint, AlgorithmColumn, top),
                         ARow.AddDigest(digits, FinePrint, DigestColumn, top)});
    }
    top += ARow.AddWrapped(Prefixed("(c) ", JsonGetStr(AComponent, "copyright")), FinePrint, DetailColumn, top);
    return top - ATop;
}

TBlock ComponentRow(TBlock ARow, std::size_t ANumber, const TJson& AComponent)
{
    const std::array<std::string, Columns.size()> texts{JsonGetStr(AComponent, "name"),
                                                        JsonGetStr(AComponent, "version"), FirstLicenseText(AComponent),
                                                        JsonGetStr(AComponent, "publisher")};
    ARow.AddLine(std::to_string(ANumber), BodyText, NumberColumn, RowInset, palCenter);
    // Starts at one line, which the number needs even if the cells are empty.
    double tallest = BodyText.LineHeight;
    for (std::size_t i = 0; i < Columns.size(); ++i)
        tallest = std::max(tallest, ARow.AddWrapped(texts[i], BodyText, Columns[i].Place, RowInset));

    const double details = AddDetails(ARow, AComponent, RowInset + tallest + 2);
    // With cells of one line and a one-line purl as the sole detail this is 10 + 4 + 8 + 2 = 24.
    // The purl then runs from 13.5 to 21.5, and the rule lies at 23.5.
    ARow.Height = tallest + 4 + (details > 0 ? details + 2 : 0);
    ARow.AddRule(RowRule, {}, ARow.Height - 0.5);
    return ARow;
}

} // namespace

void DrawComponentTable(TPages& APages, const TJson& AComponents)
{
    const auto titles = TitleRow(APages.NewBlock());
    APages.KeepWithNext(titles);
    APages.Repeat(titles);
    std::size_t number = 0;
    for (const auto& row : SortedRows(AComponents))
        APages.Place(ComponentRow(APages.NewBlock(), ++number, *row.Component));

    // With its height of 0 the closing rule starts no page of its own and stays under the last
    // row. Without components it brings the kept titles onto the page.
    auto end = APages.NewBlock();
    end.AddRule(TableRule, {}, 0);
    APages.Place(std::move(end));
    // Ends the repetition, or pages begun after the table would carry its titles too.
    APages.Repeat(APages.NewBlock());
}

std::string PrintableUrl(const TJson& AUrl)
{
    return StripUrl(AUrl.Text(), true).Url;
}

} // namespace Kelm::Sbom::Report
