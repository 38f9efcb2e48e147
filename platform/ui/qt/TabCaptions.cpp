#include "platform/ui/qt/TabCaptions.h"

#include <QDockWidget>
#include <QStyleOptionTab>
#include <QTabBar>

#include <algorithm>

namespace Kelm {
namespace {

constexpr qsizetype ReadableLength = 5;

qsizetype LengthWithoutHotkey(QStringView AText)
{
    return AText.size() - AText.count(u'&');
}

bool IsVertical(QTabBar::Shape AShape)
{
    return AShape == QTabBar::RoundedWest || AShape == QTabBar::RoundedEast || AShape == QTabBar::TriangularWest ||
           AShape == QTabBar::TriangularEast;
}

int CaptionWidth(const QTabBar& ABar, const QString& AText)
{
    return ABar.fontMetrics().size(Qt::TextShowMnemonic, AText).width();
}

QSize Lengthened(const QTabBar& ABar, QSize ASize, int ABy)
{
    return IsVertical(ABar.shape()) ? ASize + QSize(0, ABy) : ASize + QSize(ABy, 0);
}

/// The dock layout keeps the dock behind each tab of its rows as the tab's data, and shows the dock's title. Its
/// rows are children of the docks' window, or of a window that groups floating docks.
const QDockWidget* DockBehind(const QTabBar& ABar, int AIndex)
{
    const auto data = ABar.tabData(AIndex);
    if (!ABar.parentWidget() || !data.canConvert<quintptr>())
        return nullptr;
    const auto docks = ABar.parentWidget()->findChildren<QDockWidget*>();
    const auto found = std::ranges::find(docks, data.value<quintptr>(),
                                         [](const QDockWidget* ADock) { return reinterpret_cast<quintptr>(ADock); });
    return found != docks.end() ? *found : nullptr;
}

} // namespace

QString ReadableTabStart(const QString& ACaption)
{
    const auto caption = QStringView(ACaption).trimmed();
    qsizetype end = 0;
    while (end < caption.size() && LengthWithoutHotkey(caption.first(end)) < ReadableLength) {
        const auto blank = caption.indexOf(u' ', end + 1);
        end = blank < 0 ? caption.size() : blank;
    }
    return end >= caption.size() ? caption.toString() : caption.first(end).toString() + QChar(0x2026);
}

QSize ReadableTabSize(const QTabBar& ABar, const QString& ACaption, QSize AWhole)
{
    return Lengthened(ABar, AWhole, CaptionWidth(ABar, ReadableTabStart(ACaption)) - CaptionWidth(ABar, ACaption));
}

QSize ReadableDockTabContents(const QStyleOptionTab& ATab, QSize AContents, const QWidget* AWidget)
{
    const auto* bar = qobject_cast<const QTabBar*>(AWidget);
    const auto* dock =
        bar && ATab.tabIndex >= 0 && ATab.tabIndex < bar->count() ? DockBehind(*bar, ATab.tabIndex) : nullptr;
    // Qt measures a tab for its minimum with the caption cut short in the option, else with the whole caption. The
    // chosen tab keeps its whole caption, as a page control's does.
    if (!dock || ATab.text == dock->windowTitle())
        return AContents;
    const auto least =
        ATab.tabIndex == bar->currentIndex() ? dock->windowTitle() : ReadableTabStart(dock->windowTitle());
    const int missing = CaptionWidth(*bar, least) - CaptionWidth(*bar, ATab.text);
    return missing > 0 ? Lengthened(*bar, AContents, missing) : AContents;
}

} // namespace Kelm
