/*
 * Implements the small helpers that the plug-in's windows call. Sorting never moves the JSON:
 * SetData fills an index map with 0 to n-1, a column click reorders the map and repaints the list,
 * and the rows find their element through MapIndex. Two flags, shared by all windows, hold back
 * repeated reports: one for the missing theme service, one for a failed save, which
 * ResetConfigSaveReport clears again. Message boxes go through ShowMessageBox, which prefers the
 * IDE's own.
 */
#include "sbom/plugin/ui/Tools.global.UI.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/markdown/Kelm.CompLib.LinkTarget.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/ide/Theming.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/ShellOpen.h"
#include "platform/runtime/Text.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StringGrid.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/plugin/SBOM.EngineLog.h"

#include <algorithm>
#include <numeric>

namespace Kelm::Sbom {
namespace {

constexpr TColor FixedProblemRed = Rgb(200, 55, 59);

bool ProblemColorWarningLogged = false;
bool ConfigSaveFailureReported = false;

// Returns a reference, so that comparing rows copies no text; the static empty string outlives the
// call. An element that is no object or lacks the member sorts as empty text, ahead of the others
// when ascending.
const std::string& SortText(const TJson& AElement, const std::string& AKey)
{
    static const std::string none;
    if (!AElement.IsObject())
        return none;
    const auto* member = AElement.Find(AKey);
    return member ? member->Text() : none;
}

} // namespace

TLVJsonSortHelper::TLVJsonSortHelper(TListView& AListView, std::vector<std::string> ASortKeys)
    : FListView(&AListView), FSortKeys(std::move(ASortKeys))
{
    // The handler holds this object's address, which is why the destructor takes it off the list
    // again. The list view has to outlive the helper.
    FListView->OnColumnClick = [this](TListColumn& AColumn) { ColumnClick(AColumn.Index()); };
}

TLVJsonSortHelper::~TLVJsonSortHelper()
{
    if (FListView)
        FListView->OnColumnClick = nullptr;
}

void TLVJsonSortHelper::SetData(const TJson* AData)
{
    FData = AData;
    // With no sort column set, the next click on any column starts an ascending sort.
    FSortColumn = -1;
    FIndexMap.resize(AData ? AData->Count() : 0);
    std::iota(FIndexMap.begin(), FIndexMap.end(), 0);
}

int TLVJsonSortHelper::MapIndex(int AVisualIndex) const
{
    if (AVisualIndex < 0 || AVisualIndex >= static_cast<int>(FIndexMap.size()))
        return AVisualIndex;
    return FIndexMap[static_cast<size_t>(AVisualIndex)];
}

// A click on another column sorts it ascending, and each further click on the same column turns
// the direction round.
void TLVJsonSortHelper::ColumnClick(int AColumn)
{
    if (AColumn == FSortColumn)
        FSortAscending = !FSortAscending;
    else {
        FSortColumn = AColumn;
        FSortAscending = true;
    }
    RebuildIndex();
    FListView->Invalidate();
}

void TLVJsonSortHelper::RebuildIndex()
{
    // Without data, or for a column that has no key, the map keeps the order it has.
    if (!FData || FSortColumn < 0 || FSortColumn >= static_cast<int>(FSortKeys.size()))
        return;
    const auto& key = FSortKeys[static_cast<size_t>(FSortColumn)];
    const auto& items = FData->Items();
    // Equal texts must give false in both directions, because std::sort needs a strict order;
    // negating the ascending test would break that. Values compare as text, so "10" comes before
    // "9". The sort is not stable, so the order among rows with equal text is not fixed.
    std::sort(FIndexMap.begin(), FIndexMap.end(), [&](int A, int B) {
        const int order =
            CompareText(SortText(items[static_cast<size_t>(A)], key), SortText(items[static_cast<size_t>(B)], key));
        return FSortAscending ? order < 0 : order > 0;
    });
}

bool IsReddish(TColor AColor)
{
    // Red sits in the lowest byte, then green, then blue. The fixed red gives 200 - 59 = 141 and
    // passes; a grey of 128, 128, 128 gives 0 and fails.
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(AColor));
    const int red = static_cast<int>(rgb & 0xFF);
    const int green = static_cast<int>(rgb >> 8 & 0xFF);
    const int blue = static_cast<int>(rgb >> 16 & 0xFF);
    return red - std::max(green, blue) >= 64;
}

TColor ProblemColor()
{
    const auto ui = GetHostService<INTAIDEUIServices>();
    if (!ui) {
        // std::exchange sets the flag and returns its old value, so the warning is logged once,
        // however many labels ask for the colour.
        if (!std::exchange(ProblemColorWarningLogged, true))
            LOG.Log(Loc::FormatBoth(
                        "Log.NoUiServices",
                        "The IDE does not provide INTAIDEUIServices - hints use a fixed red instead of the theme "
                        "colour"),
                    llWarning);
        return FixedProblemRed;
    }
    const auto themed = ui->GetThemeAwareColor(itcRed);
    return IsReddish(themed) ? themed : FixedProblemRed;
}

void SetProblemLabel(TLabel& ALabel, const std::string& AText)
{
    // The colour is asked for at each call, so a label takes up a changed theme the next time its
    // text is set.
    ALabel.SetFontColor(ProblemColor());
    ALabel.SetCaption(AText);
    ALabel.Invalidate();
}

void ResetConfigSaveReport()
{
    ConfigSaveFailureReported = false;
}

bool SaveConfigReportOnce()
{
    std::string error;
    if (GetConfig().TrySaveConfig(&error))
        return true;
    // Only the message is held back. The result is false for later failures too, so a caller can
    // still react to them.
    if (!std::exchange(ConfigSaveFailureReported, true))
        ShowMessageBox(Loc::Format("Config.SaveFailed",
                                   "The SBOM settings could not be saved: %s\r\n\r\nThey apply only until the IDE is "
                                   "closed.",
                                   EngineText(error).Shown),
                       mtError);
    return false;
}

void FillComboFromConfig(TComboBox& ACombo, std::string_view AMember)
{
    // Emptied before the lookup, so a missing array leaves an empty list and not the previous
    // items.
    ACombo.Items().Clear();
    if (const auto* items = JsonGetArray(GetConfig().CfgJson(), AMember))
        for (const auto& item : items->Items())
            ACombo.Items().Add(item.Text());
}

void OpenWithDefaultApp(const std::string& AFileName)
{
    if (!FileExists(AFileName)) {
        LOG.Log(Loc::FormatBoth("Log.OpenNotFound", "[OpenWithDefaultApp] File not found: %s", AFileName), llError);
        return;
    }
    // Results up to 32 mean failure, as with ShellExecute on Windows.
    if (ShellOpen(AFileName) <= 32)
        LOG.Log(Loc::FormatBoth("Log.OpenFailed", "[OpenWithDefaultApp] Failed to open: %s", AFileName), llError);
}

void OpenWebAddress(const std::string& AUrl)
{
    // The cleaned address is both the one checked and the one opened, so the two cannot differ.
    // The log shows the address as it was given.
    const auto target = CleanLinkTarget(AUrl);
    if (!IsLinkSchemeAllowed(target, "http,https,mailto")) {
        LOG.Log(Loc::FormatBoth("Log.AddressRefused",
                                "Not opened - only http, https and mailto addresses are opened: %s", AUrl),
                llWarning);
        return;
    }
    ShellOpen(target);
}

int AppendGridRow(TStringGrid& AGrid)
{
    // The old count is the index of the new last row: a grid with rows 0 to 2 gets row 3.
    const int row = AGrid.RowCount();
    AGrid.SetRowCount(row + 1);
    for (int col = 0; col < AGrid.ColCount(); ++col)
        AGrid.SetCell(col, row, "");
    AGrid.SetRow(row);
    if (AGrid.CanFocus())
        AGrid.SetFocus();
    return row;
}

void DeleteGridRow(TStringGrid& AGrid)
{
    const int row = AGrid.Row();
    if (row < AGrid.FixedRows() || row >= AGrid.RowCount())
        return;
    // With one fixed row, a grid of three rows loses the current one, while a grid of two has a
    // single data row left, which is only emptied.
    if (AGrid.RowCount() > AGrid.FixedRows() + 1) {
        RemoveGridRow(AGrid, row);
        return;
    }
    for (int col = 0; col < AGrid.ColCount(); ++col)
        AGrid.SetCell(col, row, "");
}

void RemoveGridRow(TStringGrid& AGrid, int ARow)
{
    // Moves each later row up by one and then cuts the last: A, B, C without B becomes A, C, C and
    // then A, C. ARow must be an existing row, since the last one is cut in any case.
    for (int row = ARow; row + 1 < AGrid.RowCount(); ++row)
        for (int col = 0; col < AGrid.ColCount(); ++col)
            AGrid.SetCell(col, row, AGrid.Cell(col, row + 1));
    AGrid.SetRowCount(AGrid.RowCount() - 1);
}

TModalResult ShowMessageBox(const std::string& AText, TMsgDlgType AType, const std::vector<TMessageButton>& AButtons)
{
    if (const auto ui = GetHostService<INTAIDEUIServices>())
        return ui->MessageDlg(AText, AType, AButtons);
    return MessageDlg(AText, AType, AButtons);
}

bool ConfirmMessageBox(const std::string& AQuestion)
{
    // Any result but Yes counts as a no.
    return ShowMessageBox(AQuestion, mtConfirmation, {mbYes, mbNo}) == mrYes;
}

void ShowSbomReadFailed(const std::exception& AError)
{
    ShowMessageBox(Loc::Format("Sbom.ReadFailed", "Could not read SBOM file: %s", EngineErrorText(AError).Shown),
                   mtError);
}

std::string FileNameRefusal(const std::string& AName)
{
    if (IsPlainFileName(AName))
        return {};
    return Loc::Format("ComponentVSBOM.BadName", "The name \"%s\" cannot be used as a file name.", AName);
}

} // namespace Kelm::Sbom
