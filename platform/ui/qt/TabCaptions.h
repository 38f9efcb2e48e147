// How short a tab may become where its row of tabs lacks room. Private to platform/ui; main thread only.
//
// A row of tabs that lacks room narrows its tabs down to their minimum and scrolls only when even the minimums do not
// fit. Qt measures that minimum with two characters and "...", which leaves tabs that nobody can read, so a tab's
// minimum here keeps its caption's readable start: the page controls' rows say so themselves, and the style measures
// it for the rows of the dock windows, which Qt makes itself.
#pragma once

#include <QSize>
#include <QString>

class QStyleOptionTab;
class QTabBar;
class QWidget;

namespace Kelm {

/// The caption's leading whole words, at least a word of five characters or as many words as make five, followed by
/// "…" where more follows; a caption no longer than that stays whole. A "&" that marks a hotkey counts for nothing.
QString ReadableTabStart(const QString& ACaption);

/// The least size of a tab of ABar whose size with its whole caption is AWhole.
QSize ReadableTabSize(const QTabBar& ABar, const QString& ACaption, QSize AWhole);

/// AContents is what a tab's caption, icon and buttons need as Qt measured them for ATab. Where Qt measured a dock
/// window's tab for its minimum, with the caption cut shorter than its readable start, they grow by the difference.
QSize ReadableDockTabContents(const QStyleOptionTab& ATab, QSize AContents, const QWidget* AWidget);

} // namespace Kelm
