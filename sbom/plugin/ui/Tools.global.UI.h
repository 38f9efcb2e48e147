// The small behaviours that every window of the SBOM plug-in shares: sorting a list whose rows come from a JSON
// array, problem marks beside fields, one notice per options opening when the settings cannot be saved, opening files
// with the desktop's program, and the rows of the URL, contact and reference grids. Main thread only.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"

#include <exception>
#include <string>
#include <vector>

namespace Kelm {
class TComboBox;
class TEdit;
class TLabel;
class TListColumn;
class TListView;
class TStringGrid;
} // namespace Kelm

namespace Kelm::Sbom {

/// Sorts the rows of a list view through an index map over a JSON array, which itself stays in document order.
class TLVJsonSortHelper
{
public:
    /// Takes over the list's column clicks; ASortKeys names, for each column, the member whose text sorts it.
    TLVJsonSortHelper(TListView& AListView, std::vector<std::string> ASortKeys);
    ~TLVJsonSortHelper();
    TLVJsonSortHelper(const TLVJsonSortHelper&) = delete;
    TLVJsonSortHelper& operator=(const TLVJsonSortHelper&) = delete;

    /// Back to document order; the direction stays. The array is not owned and must outlive its use here.
    void SetData(const TJson* AData);
    /// The element of a visual row; an index outside the map is returned as it is.
    int MapIndex(int AVisualIndex) const;
    void ColumnClick(int AColumn);

    int SortColumn() const { return FSortColumn; }
    bool SortAscending() const { return FSortAscending; }

private:
    void RebuildIndex();

    TListView* FListView;
    const TJson* FData = nullptr;
    int FSortColumn = -1;
    bool FSortAscending = true;
    std::vector<std::string> FSortKeys;
    std::vector<int> FIndexMap;
};

/// Red enough to mark a problem: its red part beats the larger of the others by 64 at least.
bool IsReddish(TColor AColor);
/// The theme's red when the IDE offers one that is reddish, else a fixed red.
TColor ProblemColor();
/// An empty text clears the mark.
void SetProblemLabel(TLabel& ALabel, const std::string& AText);

/// Re-arms the notice of SaveConfigReportOnce; pages call it when they load.
void ResetConfigSaveReport();
/// Saves config.json; the first failure since the last reset shows a message, later ones only keep quiet.
bool SaveConfigReportOnce();

/// The drop-down's items become the texts of that array of config.json.
void FillComboFromConfig(TComboBox& ACombo, std::string_view AMember);

/// With the desktop's program for the file; failures are logged.
void OpenWithDefaultApp(const std::string& AFileName);
/// With the desktop's program for the address, when it is an http, https or mailto address: a document names it, and
/// anything else (a file, a program's own scheme) is refused with a warning in the log.
void OpenWebAddress(const std::string& AUrl);

/// An empty row at the end, made current; its index.
int AppendGridRow(TStringGrid& AGrid);
/// Removes the current data row, or empties the only one, so that one editable row always stays.
void DeleteGridRow(TStringGrid& AGrid);
void RemoveGridRow(TStringGrid& AGrid, int ARow);

/// A message box of the IDE, in its theme, above the active form; the button pressed.
TModalResult ShowMessageBox(const std::string& AText, TMsgDlgType AType,
                            const std::vector<TMessageButton>& AButtons = {mbOK});
/// A confirmation with Yes and No; true for Yes.
bool ConfirmMessageBox(const std::string& AQuestion);
/// Tells that an SBOM file to be opened or imported could not be read, and why.
void ShowSbomReadFailed(const std::exception& AError);

/// Empty when the name can be the base name of a file in a data folder; else the warning that refuses it. A path
/// delimiter, a wildcard or any character that Windows forbids in file names is refused too, so that the file is
/// written into its folder and nowhere else.
std::string FileNameRefusal(const std::string& AName);

} // namespace Kelm::Sbom
