// What the two dock windows over the data folder's SBOM folders share: a read-only report list whose first column
// shows the "Link" picture, a context menu with the plug-in's pictures, and the confirmed deletion of a row's files.
// Main thread only.
#pragma once

#include "platform/runtime/Text.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace Kelm {
class TListItem;
class TListView;
class TListViewHelper;
class TPopupMenu;
} // namespace Kelm

namespace Kelm::Sbom {

/// An untitled picture column of 30 pixels, then the named ones; the helper sorts the first by its pictures.
void PrepareFolderList(TListView& AList, TPopupMenu& AMenu, TListViewHelper& AHelper,
                       std::initializer_list<std::pair<const char*, int>> AColumns);

/// A row that shows the picture and these cells after it.
TListItem& AddFolderRow(TListView& AList, std::vector<std::string> ACells);

/// Asks the question; after a Yes deletes the files, closes those that are gone in the IDE, lets the caller reload, and
/// shows AFailure, which ends with a colon, followed by one line per file that stayed. False when the user said no.
bool ConfirmAndDeleteFiles(const std::string& AQuestion, const TStringArray& AFiles, const std::string& AContext,
                           const std::function<void()>& AReload,
                           const std::function<std::string(const std::string&)>& AFailure);

} // namespace Kelm::Sbom
