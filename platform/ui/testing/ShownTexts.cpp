/*
 * Collects a control's texts in two passes. The first renders the widget into a paint device whose
 * engine records runs of text, and credits each run to the control whose widget was being painted.
 * The second walks the tree of controls for what painting does not show: menus, hints and the
 * entries of drop-down lists. The result is a flat list, which can also be written to a file of
 * tab-separated lines, one text a line.
 */
#include "platform/ui/testing/ShownTexts.h"

#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menus.h"
#include "platform/ui/qt/Bridge.h"
#include "tests/support/TestSupport.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Kelm::Testing {
namespace {

/// A run of text as the painter hands it over, with the widget whose painting drew it. A line in several formats,
/// such as a caption with its underlined accelerator letter, comes in pieces that follow each other on one baseline.
struct TTextRun
{
    // Null where the painter's device is no widget; AddDrawn then credits the widget that it
    // rendered.
    const QWidget* Painted = nullptr;
    // The start of the baseline, already mapped by the painter's transform, so that runs of
    // different child widgets can be compared.
    QPointF Origin;
    qreal Width = 0;
    QString Text;
    /// The box it is drawn in cuts part of it off, left or right.
    bool Clipped = false;

    bool IsContinuedBy(const TTextRun& ANext) const
    {
        // A run at x 10 with a width of 30 is continued by one on the same baseline that starts
        // between 39 and 41. The tolerances take up the rounding of fractional positions.
        return ANext.Painted == Painted && std::abs(ANext.Origin.y() - Origin.y()) < 0.5 &&
               std::abs(ANext.Origin.x() - (Origin.x() + Width)) < 1;
    }
};

/// Keeps the texts and draws nothing else.
class TTextCatcher : public QPaintEngine
{
public:
    // With all features claimed, QPainter has no missing one to emulate by other drawing calls.
    TTextCatcher() : QPaintEngine(AllFeatures) {}

    std::vector<TTextRun> Runs;

    // A false here would leave the painter inactive, and no text would arrive.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& AState) override
    {
        // Qt reports only what has changed since the last call, so the transform is kept for the
        // texts that follow.
        if (AState.state() & DirtyTransform)
            FTransform = AState.transform();
    }

    void drawTextItem(const QPointF& AOrigin, const QTextItem& AItem) override
    {
        // A widget's painter draws here by redirection, and still names the widget as its device.
        const auto* device = painter()->device();
        // The device type is checked first because the static_cast is valid only for a widget.
        const auto* painted = device->devType() == QInternal::Widget ? static_cast<const QWidget*>(device) : nullptr;
        TTextRun run{painted, FTransform.map(AOrigin), AItem.width(), AItem.text(), IsClipped(AOrigin, AItem, painted)};
        // Only the run just before is compared, so pieces join when they are drawn straight after
        // each other. Something drawn in between that is no text does not part them.
        if (!Runs.empty() && Runs.back().IsContinuedBy(run)) {
            Runs.back().Width += run.Width;
            Runs.back().Text += run.Text;
            // One cut piece marks the whole joined line as clipped.
            Runs.back().Clipped = Runs.back().Clipped || run.Clipped;
        } else
            Runs.push_back(std::move(run));
    }

    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}

private:
    /// Whether the painter's clip or the widget's own area takes part of the text's width away. What a box scrolls,
    /// the lines of an edit and the rows of a list, is cut at its edges by design, and what lies wholly outside is not
    /// shown at all.
    bool IsClipped(const QPointF& AOrigin, const QTextItem& AItem, const QWidget* APainted) const
    {
        if (Scrolls(APainted))
            return false;
        // The origin lies on the baseline, so the text's box reaches from the ascent above it to
        // the descent below it.
        const QRectF text(AOrigin.x(), AOrigin.y() - AItem.ascent(), AItem.width(), AItem.ascent() + AItem.descent());
        // The clip's bounding box and the text are both in the painter's logical coordinates here,
        // so neither is mapped.
        if (painter()->hasClipping() && CutsAcross(painter()->clipBoundingRect(), text))
            return true;
        // The system clip is in device coordinates, so the text is mapped before the two are
        // compared. An empty one means that no such clip is set, not that everything is cut away.
        const auto area = systemClip();
        return !area.isEmpty() && CutsAcross(area.boundingRect().toRectF(), FTransform.mapRect(text));
    }

    static bool CutsAcross(const QRectF& ABox, const QRectF& AText)
    {
        // Anti-aliasing and the side bearing of the last glyph may reach a pixel past the box unseen.
        constexpr qreal slack = 1.5;
        const bool overlaps = AText.right() > ABox.left() && AText.left() < ABox.right() &&
                              AText.bottom() > ABox.top() && AText.top() < ABox.bottom();
        // In a box from 0 to 100, a text from 0 to 101 passes and one from 0 to 102 is cut. One
        // from 100 to 140 does not overlap the box and is not reported. A cut at the top or bottom
        // alone does not count.
        return overlaps && (AText.left() < ABox.left() - slack || AText.right() > ABox.right() + slack);
    }

    static bool Scrolls(const QWidget* AWidget)
    {
        // The parents are asked as well, because a scroll area's content is painted on its
        // viewport, which is a child of it.
        for (; AWidget; AWidget = AWidget->parentWidget())
            if (qobject_cast<const QAbstractScrollArea*>(AWidget) || qobject_cast<const QLineEdit*>(AWidget) ||
                ShowsScrollButtons(AWidget))
                return true;
        return false;
    }

    /// A row of tabs scrolls once even their readable starts do not fit, with a tab half under its buttons.
    static bool ShowsScrollButtons(const QWidget* AWidget)
    {
        if (!qobject_cast<const QTabBar*>(AWidget))
            return false;
        // Qt's scroll buttons are direct children of the tab bar, so a tool button deeper inside a
        // widget on a tab is not mistaken for one.
        const auto buttons = AWidget->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
        return std::ranges::any_of(buttons, [](const QToolButton* AButton) { return AButton->isVisible(); });
    }

    QTransform FTransform;
};

/// Stands in for the screen at the widget's size and resolution, so that texts are laid out as there.
class TTextCatchingDevice : public QPaintDevice
{
public:
    explicit TTextCatchingDevice(const QWidget& AWidget) : FWidget(AWidget) {}

    QPaintEngine* paintEngine() const override { return &FEngine; }
    const std::vector<TTextRun>& Runs() const { return FEngine.Runs; }

protected:
    int metric(PaintDeviceMetric AMetric) const override
    {
        switch (AMetric) {
        case PdmWidth:
            return FWidget.width();
        case PdmHeight:
            return FWidget.height();
        case PdmWidthMM:
            return FWidget.widthMM();
        case PdmHeightMM:
            return FWidget.heightMM();
        case PdmNumColors:
            return 0;
        case PdmDepth:
            return 32;
        case PdmDpiX:
            return FWidget.logicalDpiX();
        case PdmDpiY:
            return FWidget.logicalDpiY();
        case PdmPhysicalDpiX:
            return FWidget.physicalDpiX();
        case PdmPhysicalDpiY:
            return FWidget.physicalDpiY();
        case PdmDevicePixelRatio:
            // The ratio is 1 whatever the screen's own is, so that the device's pixels are the
            // units of width() and height() above.
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects the ratio multiplied by this factor here, and for a ratio of 1 that is
            // the factor itself.
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    // Held by reference, so the widget must outlive the device.
    const QWidget& FWidget;
    // Mutable because paintEngine() is const and yet hands out an engine that painting changes.
    mutable TTextCatcher FEngine;
};

// True when the control or one of its parents is being designed. Null gives false, which AddDrawn
// needs for a widget that belongs to no control.
bool InDesign(const TControl* AControl)
{
    for (; AControl; AControl = AControl->Parent())
        if (AControl->ComponentState().Has(csDesigning))
            return true;
    return false;
}

void AddDrawn(const TControl& AControl, std::vector<TShownText>& ATexts)
{
    // Layout requests still waiting are handled first, or the texts would be caught at sizes that
    // are about to change.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto& widget = WidgetOf(AControl);
    TTextCatchingDevice device(widget);
    // This paints the child widgets too, so AddDrawn runs once for the root and needs no recursion
    // of its own.
    widget.render(&device);
    for (const auto& run : device.Runs()) {
        if (run.Text.trimmed().isEmpty())
            continue;
        const auto* control = ControlOf(run.Painted ? run.Painted : &widget);
        ATexts.push_back({InDesign(control) ? stDesigned : stDrawn, FromQt(run.Text.trimmed()),
                          control ? control->ClassName() : "", run.Clipped});
    }
}

// Adds each entry before those below it, with the path in front: an entry "File" that holds "Open"
// gives "File" and then "File > Open". A hidden entry leaves out its whole submenu.
void AddMenuEntries(const TMenuItem& AParent, const std::string& APath, TShownTextKind AKind, const std::string& AOwner,
                    std::vector<TShownText>& ATexts)
{
    for (const auto* item : AParent.Items()) {
        if (!item->Visible() || item->IsLine())
            continue;
        const auto path = APath + StripHotkey(item->Caption());
        ATexts.push_back({AKind, path, AOwner});
        AddMenuEntries(*item, path + " > ", AKind, AOwner, ATexts);
    }
}

// Goes depth first through the children. A control that is not showing ends the walk there, so its
// children, menus and hints are left out with it.
void AddUndrawn(TControl& AControl, std::vector<TShownText>& ATexts)
{
    if (!AControl.Showing())
        return;
    const auto& name = AControl.ClassName();
    // Inside the designer, stDesigned replaces whatever kind the text would have had.
    const auto kind = [&](TShownTextKind AKind) { return InDesign(&AControl) ? stDesigned : AKind; };
    if (const auto* form = dynamic_cast<const TForm*>(&AControl); form && form->Menu())
        AddMenuEntries(form->Menu()->Items(), "", kind(stMenu), name, ATexts);
    if (const auto* menu = AControl.PopupMenu())
        AddMenuEntries(menu->Items(), "", kind(stMenu), name, ATexts);
    if (!AControl.Hint().empty())
        ATexts.push_back({kind(stHint), AControl.Hint(), name});
    if (auto* combo = dynamic_cast<TComboBox*>(&AControl))
        for (int index = 0; index < combo->Items().Count(); ++index)
            ATexts.push_back({kind(stItem), combo->Items()[index], name});
    if (const auto* container = dynamic_cast<const TWinControl*>(&AControl))
        for (auto* child : container->Controls())
            AddUndrawn(*child, ATexts);
}

// These names are the first column of the saved file. A new kind needs its case here, or its lines
// would start with an empty column.
std::string_view KindName(TShownTextKind AKind)
{
    switch (AKind) {
    case stTitle:
        return "title";
    case stDrawn:
        return "drawn";
    case stDesigned:
        return "designed";
    case stMenu:
        return "menu";
    case stHint:
        return "hint";
    case stItem:
        return "item";
    }
    return "";
}

// Keeps a text within its line and column. An "a", a carriage return, a line feed, a "b", a tab
// and a "c" become "a\nb c", where "\n" is a backslash and the letter n.
std::string OnOneLine(std::string_view AText)
{
    std::string line;
    for (const char c : AText)
        if (c == '\n')
            line += "\\n";
        else if (c != '\r')
            line += c == '\t' ? ' ' : c;
    return line;
}

} // namespace

std::vector<TShownText> ShownTexts(TControl& AControl)
{
    std::vector<TShownText> texts;
    // A form that lies inside another control has no frame of its own, and so no title to show.
    if (dynamic_cast<const TForm*>(&AControl) && !AControl.Parent())
        texts.push_back({stTitle, AControl.Caption(), AControl.ClassName()});
    AddDrawn(AControl, texts);
    AddUndrawn(AControl, texts);
    return texts;
}

void SaveShownTexts(TControl& AControl, const std::string& APath)
{
    // Null outside a running test, which leaves the name empty.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto lines = fmt::format("program\t{}\ntest\t{}\nlanguage\t{}\n", program_invocation_short_name,
                             test ? fmt::format("{}.{}", test->test_suite_name(), test->name()) : "",
                             Application().German ? "de" : "en");
    for (const auto& shown : ShownTexts(AControl))
        lines += fmt::format("{}\t{}\t{}\n", KindName(shown.Kind), shown.Control, OnOneLine(shown.Text));
    WriteBytes(APath, lines);
}

void SaveShownTextsOfDialog(TForm& AForm)
{
    const auto folder = ScreenshotFolder();
    if (!folder)
        return;
    // Counts through the whole run of the program, so two dialogs of one test get different files,
    // such as one ending in "-1.txt" and one in "-2.txt".
    static int count = 0;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto name = test ? fmt::format("{}.{}", test->test_suite_name(), test->name()) : std::string("test");
    // The name of a parameterised test holds slashes, which the path would take for folders:
    // "Sizes/Box.Opens/0" becomes "Sizes_Box.Opens_0".
    std::ranges::replace(name, '/', '_');
    SaveShownTexts(AForm, fmt::format("{}/dialog-{}-{}.txt", *folder, name, ++count));
}

} // namespace Kelm::Testing
