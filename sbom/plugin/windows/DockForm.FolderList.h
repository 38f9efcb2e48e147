// What the two dock windows over the data folder's SBOM folders share: a read-only report list whose first column
// shows the "Link" picture, a context menu with the plug-in's pictures whose row commands show only with a selected
// row, the confirmed deletion of a row's files, and the window that keeps the list's layout and reloads it on request.
// Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.DockableForm.h"
#include "platform/runtime/Text.h"

#include <functional>
#include <initializer_list>
#include <span>
#include <utility>

namespace Kelm {
class TListItem;
class TListView;
class TListViewHelper;
class TPopupMenu;
} // namespace Kelm

namespace Kelm::Sbom {

struct TFolderListColumn
{
    const char* Caption;
    int Width;
};

/// An untitled picture column of 30 pixels, then the named ones; the helper sorts the first by its pictures. The menu
/// items named in ARowItems, which the list's owner makes, show only while a row is selected.
void PrepareFolderList(TListView& AList, TPopupMenu& AMenu, TListViewHelper& AHelper,
                       std::initializer_list<TFolderListColumn> AColumns, std::span<const char* const> ARowItems);

/// A row that shows the picture and these cells after it.
TListItem& AddFolderRow(TListView& AList, std::vector<std::string> ACells);

/// Asks the question; after a Yes deletes the files, closes those that are gone in the IDE, lets the caller reload, and
/// shows AFailure, which ends with a colon, followed by one line per file that stayed. False when the user said no.
bool ConfirmAndDeleteFiles(const std::string& AQuestion, const TStringArray& AFiles, const std::string& AContext,
                           const std::function<void()>& AReload,
                           const std::function<std::string(const std::string&)>& AFailure);

/// The dock window of a folder list frame, which offers ListHelper() and LoadList().
template <typename TWindow, typename TListFrame>
class TFolderListDock : public TDockableFormBase<TWindow, TListFrame>
{
public:
    /// Reloads the window's list when the window exists.
    static void RefreshList()
    {
        if (auto* frame = TFolderListDock::Frame())
            frame->LoadList();
    }

protected:
    TListViewHelper* GetListViewHelper() override { return &TFolderListDock::Frame()->ListHelper(); }
};

} // namespace Kelm::Sbom
