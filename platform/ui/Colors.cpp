/*
 * Resolves symbolic colours by the current theme, computes contrast, and draws the application's
 * widgets in a Fusion style adjusted to both. The colour functions reduce their arguments through
 * ColorToRGB, which reads the shared Theme; the contrast functions build on them, and the style
 * uses those in turn to pick its outlines and marks. InstallStyle sets fonts, style and palette at
 * the start. SetTheme later stores the theme, applies the palette again, restyles the controls and
 * then emits ThemeChanged. Each time the palette is applied, HoveredFace is measured afresh, which
 * MarkShare reads when it fits icon colours to their grounds.
 */
#include "platform/ui/Colors.h"

#include "platform/ui/Application.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/qt/Peer.h"
#include "platform/ui/qt/Style.h"
#include "platform/ui/qt/TabCaptions.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolTip>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace Kelm {
namespace {

// One system colour with its look in either theme. Light and Dark are in the web's notation, red
// in the highest of the three bytes, so they must pass through HtmlColor before they serve as a
// TColor: 0x2A6FC9 becomes 0xC96F2A.
struct TSystemColor
{
    TColor Color;
    const char* Name;
    std::uint32_t Light;
    std::uint32_t Dark;
};

// Stored forms name all of them; those that nothing here paints take the look of their nearest relative.
constexpr TSystemColor SystemColors[] = {
    {clWindow, "clWindow", 0xFFFFFF, 0x1F2124},
    {clWindowFrame, "clWindowFrame", 0x8A8F96, 0x666B73},
    {clWindowText, "clWindowText", 0x1B1D20, 0xE2E4E8},
    {clHighlight, "clHighlight", 0x2A6FC9, 0x2F67B0},
    {clHighlightText, "clHighlightText", 0xFFFFFF, 0xFFFFFF},
    {clBtnFace, "clBtnFace", 0xF1F2F4, 0x2E3136},
    {clBtnShadow, "clBtnShadow", 0xC3C7CD, 0x4A4E55},
    {clGrayText, "clGrayText", 0x52565D, 0xA6ACB4},
    {clBtnText, "clBtnText", 0x1B1D20, 0xE2E4E8},
    {clBtnHighlight, "clBtnHighlight", 0xFFFFFF, 0x41454C},
    {clInfoText, "clInfoText", 0x1B1D20, 0xE2E4E8},
    {clInfoBk, "clInfoBk", 0xFFFFE8, 0x383B41},
    {clHotLight, "clHotLight", 0x1560BD, 0x6CB0FF},
    {clScrollBar, "clScrollBar", 0xDADDE1, 0x3A3D43},
    {clBackground, "clBackground", 0x2F5D8A, 0x1B2A3A},
    {clActiveCaption, "clActiveCaption", 0x2A6FC9, 0x2F67B0},
    {clInactiveCaption, "clInactiveCaption", 0xC3C7CD, 0x4A4E55},
    {clMenu, "clMenu", 0xFFFFFF, 0x2E3136},
    {clMenuText, "clMenuText", 0x1B1D20, 0xE2E4E8},
    {clCaptionText, "clCaptionText", 0xFFFFFF, 0xFFFFFF},
    {clActiveBorder, "clActiveBorder", 0xC3C7CD, 0x4A4E55},
    {clInactiveBorder, "clInactiveBorder", 0xC3C7CD, 0x4A4E55},
    {clAppWorkSpace, "clAppWorkSpace", 0xABAFB5, 0x1A1C1F},
    {clInactiveCaptionText, "clInactiveCaptionText", 0x1B1D20, 0xE2E4E8},
    {cl3DDkShadow, "cl3DDkShadow", 0x666B73, 0x15171A},
    {cl3DLight, "cl3DLight", 0xE3E5E8, 0x41454C},
    {clGradientActiveCaption, "clGradientActiveCaption", 0xB9D1EA, 0x2F67B0},
    {clGradientInactiveCaption, "clGradientInactiveCaption", 0xD7E4F2, 0x41454C},
    {clMenuHighlight, "clMenuHighlight", 0x2A6FC9, 0x2F67B0},
    {clMenuBar, "clMenuBar", 0xF1F2F4, 0x2E3136},
};

/// The web's named colours, which stored forms may name as clWeb...; in the web's notation.
constexpr std::pair<const char*, std::uint32_t> WebColors[] = {
    {"clWebAliceBlue", 0xF0F8FF},
    {"clWebAntiqueWhite", 0xFAEBD7},
    {"clWebAqua", 0x00FFFF},
    {"clWebAquamarine", 0x7FFFD4},
    {"clWebAzure", 0xF0FFFF},
    {"clWebBeige", 0xF5F5DC},
    {"clWebBisque", 0xFFE4C4},
    {"clWebBlack", 0x000000},
    {"clWebBlanchedAlmond", 0xFFEBCD},
    {"clWebBlue", 0x0000FF},
    {"clWebBlueViolet", 0x8A2BE2},
    {"clWebBrown", 0xA52A2A},
    {"clWebBurlyWood", 0xDEB887},
    {"clWebCadetBlue", 0x5F9EA0},
    {"clWebChartreuse", 0x7FFF00},
    {"clWebChocolate", 0xD2691E},
    {"clWebCoral", 0xFF7F50},
    {"clWebCornflowerBlue", 0x6495ED},
    {"clWebCornsilk", 0xFFF8DC},
    {"clWebCrimson", 0xDC143C},
    {"clWebCyan", 0x00FFFF},
    {"clWebDarkBlue", 0x00008B},
    {"clWebDarkCyan", 0x008B8B},
    {"clWebDarkGoldenrod", 0xB8860B},
    {"clWebDarkGray", 0xA9A9A9},
    {"clWebDarkGreen", 0x006400},
    {"clWebDarkKhaki", 0xBDB76B},
    {"clWebDarkMagenta", 0x8B008B},
    {"clWebDarkOliveGreen", 0x556B2F},
    {"clWebDarkOrange", 0xFF8C00},
    {"clWebDarkOrchid", 0x9932CC},
    {"clWebDarkRed", 0x8B0000},
    {"clWebDarkSalmon", 0xE9967A},
    {"clWebDarkSeaGreen", 0x8FBC8F},
    {"clWebDarkSlateBlue", 0x483D8B},
    {"clWebDarkSlateGray", 0x2F4F4F},
    {"clWebDarkTurquoise", 0x00CED1},
    {"clWebDarkViolet", 0x9400D3},
    {"clWebDeepPink", 0xFF1493},
    {"clWebDeepSkyBlue", 0x00BFFF},
    {"clWebDimGray", 0x696969},
    {"clWebDodgerBlue", 0x1E90FF},
    {"clWebFirebrick", 0xB22222},
    {"clWebFloralWhite", 0xFFFAF0},
    {"clWebForestGreen", 0x228B22},
    {"clWebFuchsia", 0xFF00FF},
    {"clWebGainsboro", 0xDCDCDC},
    {"clWebGhostWhite", 0xF8F8FF},
    {"clWebGold", 0xFFD700},
    {"clWebGoldenrod", 0xDAA520},
    {"clWebGray", 0x808080},
    {"clWebGreen", 0x008000},
    {"clWebGreenYellow", 0xADFF2F},
    {"clWebHoneydew", 0xF0FFF0},
    {"clWebHotPink", 0xFF69B4},
    {"clWebIndianRed", 0xCD5C5C},
    {"clWebIndigo", 0x4B0082},
    {"clWebIvory", 0xFFFFF0},
    {"clWebKhaki", 0xF0E68C},
    {"clWebLavender", 0xE6E6FA},
    {"clWebLavenderBlush", 0xFFF0F5},
    {"clWebLawnGreen", 0x7CFC00},
    {"clWebLemonChiffon", 0xFFFACD},
    {"clWebLightBlue", 0xADD8E6},
    {"clWebLightCoral", 0xF08080},
    {"clWebLightCyan", 0xE0FFFF},
    {"clWebLightGoldenrodYellow", 0xFAFAD2},
    {"clWebLightGreen", 0x90EE90},
    {"clWebLightGrey", 0xD3D3D3},
    {"clWebLightPink", 0xFFB6C1},
    {"clWebLightSalmon", 0xFFA07A},
    {"clWebLightSeaGreen", 0x20B2AA},
    {"clWebLightSkyBlue", 0x87CEFA},
    {"clWebLightSlateGray", 0x778899},
    {"clWebLightSteelBlue", 0xB0C4DE},
    {"clWebLightYellow", 0xFFFFE0},
    {"clWebLime", 0x00FF00},
    {"clWebLimeGreen", 0x32CD32},
    {"clWebLinen", 0xFAF0E6},
    {"clWebMagenta", 0xFF00FF},
    {"clWebMaroon", 0x800000},
    {"clWebMediumAquamarine", 0x66CDAA},
    {"clWebMediumBlue", 0x0000CD},
    {"clWebMediumOrchid", 0xBA55D3},
    {"clWebMediumPurple", 0x9370DB},
    {"clWebMediumSeaGreen", 0x3CB371},
    {"clWebMediumSlateBlue", 0x7B68EE},
    {"clWebMediumSpringGreen", 0x00FA9A},
    {"clWebMediumTurquoise", 0x48D1CC},
    {"clWebMediumVioletRed", 0xC71585},
    {"clWebMidnightBlue", 0x191970},
    {"clWebMintCream", 0xF5FFFA},
    {"clWebMistyRose", 0xFFE4E1},
    {"clWebMoccasin", 0xFFE4B5},
    {"clWebNavajoWhite", 0xFFDEAD},
    {"clWebNavy", 0x000080},
    {"clWebOldLace", 0xFDF5E6},
    {"clWebOlive", 0x808000},
    {"clWebOliveDrab", 0x6B8E23},
    {"clWebOrange", 0xFFA500},
    {"clWebOrangeRed", 0xFF4500},
    {"clWebOrchid", 0xDA70D6},
    {"clWebPaleGoldenrod", 0xEEE8AA},
    {"clWebPaleGreen", 0x98FB98},
    {"clWebPaleTurquoise", 0xAFEEEE},
    {"clWebPaleVioletRed", 0xDB7093},
    {"clWebPapayaWhip", 0xFFEFD5},
    {"clWebPeachPuff", 0xFFDAB9},
    {"clWebPeru", 0xCD853F},
    {"clWebPink", 0xFFC0CB},
    {"clWebPlum", 0xDDA0DD},
    {"clWebPowderBlue", 0xB0E0E6},
    {"clWebPurple", 0x800080},
    {"clWebRed", 0xFF0000},
    {"clWebRosyBrown", 0xBC8F8F},
    {"clWebRoyalBlue", 0x4169E1},
    {"clWebSaddleBrown", 0x8B4513},
    {"clWebSalmon", 0xFA8072},
    {"clWebSandyBrown", 0xF4A460},
    {"clWebSeaGreen", 0x2E8B57},
    {"clWebSeashell", 0xFFF5EE},
    {"clWebSienna", 0xA0522D},
    {"clWebSilver", 0xC0C0C0},
    {"clWebSkyBlue", 0x87CEEB},
    {"clWebSlateBlue", 0x6A5ACD},
    {"clWebSlateGray", 0x708090},
    {"clWebSnow", 0xFFFAFA},
    {"clWebSpringGreen", 0x00FF7F},
    {"clWebSteelBlue", 0x4682B4},
    {"clWebTan", 0xD2B48C},
    {"clWebTeal", 0x008080},
    {"clWebThistle", 0xD8BFD8},
    {"clWebTomato", 0xFF6347},
    {"clWebTurquoise", 0x40E0D0},
    {"clWebViolet", 0xEE82EE},
    {"clWebWheat", 0xF5DEB3},
    {"clWebWhite", 0xFFFFFF},
    {"clWebWhiteSmoke", 0xF5F5F5},
    {"clWebYellow", 0xFFFF00},
    {"clWebYellowGreen", 0x9ACD32},
};

// Atomic, because colours may be resolved on other threads while the main thread changes the
// theme.
std::atomic<TTheme> Theme = thLight;

/// The cross that closes a tab or a pane, or the box that floats a pane, in the colour of the current theme.
class TButtonGlyph : public QIconEngine
{
public:
    explicit TButtonGlyph(bool AIsCross) : FIsCross(AIsCross) {}

    // QIcon asks for a copy when a shared icon is about to change; FIsCross is all the state there
    // is to carry over.
    QIconEngine* clone() const override { return new TButtonGlyph(FIsCross); }

    void paint(QPainter* APainter, const QRect& ARect, QIcon::Mode AMode, QIcon::State) override
    {
        // The glyph keeps its size of 7 by 7 and is only centred, however large the rectangle is.
        QRectF box(0, 0, 7, 7);
        box.moveCenter(QRectF(ARect).center());
        APainter->save();
        APainter->setRenderHint(QPainter::Antialiasing);
        // The colour is looked up at each painting, so an icon made under one theme is drawn
        // rightly under the other. Active stands for a hovered button, which gets the stronger
        // text colour.
        APainter->setPen(QPen(ToQt(AMode == QIcon::Active ? clWindowText : clGrayText), FIsCross ? 1.4 : 1.0));
        APainter->setBrush(Qt::NoBrush);
        if (FIsCross)
            APainter->drawLines({QLineF(box.topLeft(), box.bottomRight()), QLineF(box.topRight(), box.bottomLeft())});
        else
            APainter->drawRect(box);
        APainter->restore();
    }

    QPixmap pixmap(const QSize& ASize, QIcon::Mode AMode, QIcon::State AState) override
    {
        QPixmap picture(ASize);
        // A new pixmap's content is undefined, and paint draws only the strokes, so the ground has
        // to be cleared first.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, picture.rect(), AMode, AState);
        return picture;
    }

private:
    // True draws the cross that closes, false the box that floats.
    bool FIsCross;
};

/// A curve one pixel wide never shows its full colour: anti-aliasing spreads each of its pixels over two.
constexpr double CurveAllowance = 0.6;

/// Fusion, but with check marks, field borders and the selected tab that can be seen on either ground.
class TKelmStyle : public QProxyStyle
{
public:
    TKelmStyle() : QProxyStyle("Fusion") {}

    // Elements handled before the call to the base class replace Fusion's drawing altogether.
    // Those after it are drawn by Fusion first and then get an outline on top, so moving one of
    // them above that call would lose its interior.
    void drawPrimitive(PrimitiveElement AElement, const QStyleOption* AOption, QPainter* APainter,
                       const QWidget* AWidget) const override
    {
        // Uses the same glyph as the title bar buttons of standardIcon, with the hover state
        // translated into the icon mode that paint understands.
        if (AElement == PE_IndicatorTabClose)
            return TButtonGlyph(true).paint(APainter, AOption->rect,
                                            AOption->state.testFlag(State_MouseOver) ? QIcon::Active : QIcon::Normal,
                                            QIcon::Off);
        // While the button is held down, State_Sunken is set and Fusion's own pressed look is kept
        // as feedback.
        if (AElement == PE_PanelButtonTool && AOption->state.testFlag(State_On) &&
            !AOption->state.testFlag(State_Sunken))
            return DrawCheckedTool(*AOption, *APainter);
        if (AElement == PE_Frame || AElement == PE_FrameGroupBox)
            return DrawOutline(*AOption, *APainter, AElement == PE_FrameGroupBox ? 3 : 0);
        QProxyStyle::drawPrimitive(AElement, AOption, APainter, AWidget);
        // Only the dark theme needs this frame drawn over Fusion's; the focused field is told
        // apart by the accent colour.
        if (Theme == thDark && AElement == PE_FrameLineEdit)
            DrawOutline(*AOption, *APainter, 2, AOption->state.testFlag(State_HasFocus) ? clHighlight : clBtnShadow);
        if (AElement == PE_PanelMenu || AElement == PE_FrameMenu)
            DrawOutline(*AOption, *APainter, 0);
        // The border must reach MarkContrast on the button face. In the light theme clWindowFrame
        // has a contrast of only about 2.9 there, so LegibleOn darkens it by one step.
        if (AElement == PE_IndicatorCheckBox)
            DrawOutline(*AOption, *APainter, 0, LegibleOn(clWindowFrame, clBtnFace, MarkContrast));
        // Half the width as the corner radius turns the outline of a square indicator into a
        // circle. With the allowance the contrast aimed at is 3.6 instead of 3.0.
        if (AElement == PE_IndicatorRadioButton)
            DrawOutline(*AOption, *APainter, AOption->rect.width() / 2.0,
                        LegibleOn(clWindowFrame, clBtnFace, MarkContrast + CurveAllowance));
    }

    void drawControl(ControlElement AElement, const QStyleOption* AOption, QPainter* APainter,
                     const QWidget* AWidget) const override
    {
        // The tab's shape comes first, or it would cover the mark. The cast yields null for
        // options that don't describe a tab, which leaves all other controls as Fusion draws them.
        QProxyStyle::drawControl(AElement, AOption, APainter, AWidget);
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(AOption);
            tab && AElement == CE_TabBarTabShape && tab->state.testFlag(State_Selected))
            DrawSelectedTabMark(*tab, *APainter);
    }

    QRect subControlRect(ComplexControl AControl, const QStyleOptionComplex* AOption, SubControl APart,
                         const QWidget* AWidget) const override
    {
        auto rect = QProxyStyle::subControlRect(AControl, AOption, APart, AWidget);
        // Starts the frame of a titled group box just below its label, so that the line does not
        // run beside or through the text. A box without a label keeps the frame that Fusion gives
        // it.
        if (AControl == CC_GroupBox && APart == SC_GroupBoxFrame && AOption->subControls.testFlag(SC_GroupBoxLabel))
            rect.setTop(QProxyStyle::subControlRect(AControl, AOption, SC_GroupBoxLabel, AWidget).bottom() + 2);
        return rect;
    }

    QIcon standardIcon(StandardPixmap AIcon, const QStyleOption* AOption, const QWidget* AWidget) const override
    {
        // QIcon takes ownership of the engine. The close button gets the cross, the normal button
        // the box.
        if (AIcon == SP_TitleBarCloseButton || AIcon == SP_TitleBarNormalButton)
            return QIcon(new TButtonGlyph(AIcon == SP_TitleBarCloseButton));
        return QProxyStyle::standardIcon(AIcon, AOption, AWidget);
    }

    QSize sizeFromContents(ContentsType AType, const QStyleOption* AOption, const QSize& AContents,
                           const QWidget* AWidget) const override
    {
        // Only the contents of tabs are adjusted, before Fusion adds its own margins to them;
        // every other type passes through unchanged.
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(AOption);
        const auto contents =
            tab && AType == CT_TabBarTab ? ReadableDockTabContents(*tab, AContents, AWidget) : AContents;
        return QProxyStyle::sizeFromContents(AType, AOption, contents, AWidget);
    }

    int styleHint(StyleHint AHint, const QStyleOption* AOption, const QWidget* AWidget,
                  QStyleHintReturn* AReturn) const override
    {
        // In this order: combo boxes open a plain list instead of a menu-like popup laid over the
        // field, disabled text is drawn without a light shadow, and the buttons of dock widgets
        // have no frame.
        if (AHint == SH_ComboBox_Popup || AHint == SH_EtchDisabledText || AHint == SH_DockWidget_ButtonsHaveFrame)
            return 0;
        return QProxyStyle::styleHint(AHint, AOption, AWidget, AReturn);
    }

private:
    /// A bar along the tab's outer edge, in the accent of a selection: Fusion tells a selected tab only by a shade.
    static void DrawSelectedTabMark(const QStyleOptionTab& ATab, QPainter& APainter)
    {
        // The outer edge is the one away from the page: the bottom for tabs below it, the left or
        // right for tabs beside it, and the top in the default case. Tabs above or below leave one
        // pixel free at either end of the bar, those at the sides one at the top and bottom.
        constexpr int Thickness = 3;
        QRect bar = ATab.rect.adjusted(1, 0, -1, 0);
        switch (ATab.shape) {
        case QTabBar::RoundedSouth:
        case QTabBar::TriangularSouth:
            // QRect's bottom is the last row inside it, hence the +1: for a tab of rows 0 to 29
            // the top becomes 27, which leaves rows 27 to 29, three in all. The right edge below
            // works alike.
            bar.setTop(bar.bottom() - Thickness + 1);
            break;
        case QTabBar::RoundedWest:
        case QTabBar::TriangularWest:
            bar = ATab.rect.adjusted(0, 1, 0, -1);
            bar.setWidth(Thickness);
            break;
        case QTabBar::RoundedEast:
        case QTabBar::TriangularEast:
            bar = ATab.rect.adjusted(0, 1, 0, -1);
            bar.setLeft(bar.right() - Thickness + 1);
            break;
        default:
            bar.setHeight(Thickness);
        }
        // Fusion shades a selected tab a little lighter than the ground it is measured against.
        constexpr double ShadingAllowance = 0.4;
        APainter.fillRect(bar, ToQt(LegibleOn(clHighlight, clBtnFace, MarkContrast + ShadingAllowance)));
    }

    /// A tool button that stays down, such as a filter that is on, on the window's ground in a frame of the accent:
    /// Fusion darkens its face, on which the icons that stand out from the bar would fade.
    static void DrawCheckedTool(const QStyleOption& AOption, QPainter& APainter)
    {
        APainter.save();
        APainter.setRenderHint(QPainter::Antialiasing);
        APainter.setPen(ToQt(LegibleOn(clHighlight, clBtnFace, MarkContrast)));
        // MarkShare counts clWindow among its grounds, so an icon coloured by MarkColor stands out
        // on this face too.
        APainter.setBrush(ToQt(clWindow));
        APainter.drawRoundedRect(QRectF(AOption.rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        APainter.restore();
    }

    // Draws a frame one pixel wide without filling it, because several callers lay it over a
    // finished element. The painter's state is restored, since the caller goes on using it.
    static void DrawOutline(const QStyleOption& AOption, QPainter& APainter, double ARadius,
                            TColor AColor = clBtnShadow)
    {
        APainter.save();
        APainter.setRenderHint(QPainter::Antialiasing);
        APainter.setPen(ToQt(AColor));
        APainter.setBrush(Qt::NoBrush);
        // Moved in by half a pixel, the line runs through pixel centres; on the pixel edges,
        // anti-aliasing would smear its straight sides over two pixels.
        APainter.drawRoundedRect(QRectF(AOption.rect).adjusted(0.5, 0.5, -0.5, -0.5), ARadius, ARadius);
        APainter.restore();
    }
};

/// Where the style's face of a hovered button comes nearest to the colour that icons are moved towards, as measured
/// for the current theme; clNone while no style draws. Fusion paints it as a gradient of its own, which in the dark
/// theme is lighter than the bar that the button's icon was made to stand out from.
std::atomic<TColor> HoveredFace = clNone;

// Has the installed style draw an empty button into an image and returns the pixel colour with the
// least contrast to ATowards. The application's style and palette must be in place before the
// call, as both are read here.
TColor FaceNearestTo(QStyle::State AState, TColor ATowards)
{
    QImage face(48, 24, QImage::Format_RGB32);
    face.fill(ToQt(clBtnFace));
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&face);
        QStyleOptionButton option;
        option.rect = face.rect();
        option.palette = QApplication::palette();
        option.state = QStyle::State_Enabled | AState;
        QApplication::style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
    }
    // The outline and its rounded corners are no ground that an icon is drawn on.
    const auto inner = face.rect().adjusted(3, 3, -3, -3);
    // Starting from the plain button face means that the result never contrasts better with
    // ATowards than clBtnFace does, even if the whole drawn face would.
    TColor nearest = clBtnFace;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QColor pixel = face.pixelColor(x, y);
            const auto color = Rgb(pixel.red(), pixel.green(), pixel.blue());
            if (ContrastRatio(color, ATowards) < ContrastRatio(nearest, ATowards))
                nearest = color;
        }
    return nearest;
}

void MeasureHoveredFace()
{
    // AwayFrom(clWindow) is the colour that MarkColor blends in, white in the dark theme and black
    // in the light one. The face nearest to it is therefore the hardest ground for an icon moved
    // that way.
    HoveredFace = FaceNearestTo(QStyle::State_MouseOver | QStyle::State_Raised, AwayFrom(clWindow));
}

void ApplyPalette()
{
    constexpr std::pair<QPalette::ColorRole, TColor> roles[] = {{QPalette::Window, clBtnFace},
                                                                {QPalette::WindowText, clWindowText},
                                                                {QPalette::Base, clWindow},
                                                                {QPalette::AlternateBase, clBtnFace},
                                                                {QPalette::Text, clWindowText},
                                                                {QPalette::ButtonText, clBtnText},
                                                                {QPalette::Highlight, clHighlight},
                                                                {QPalette::HighlightedText, clHighlightText},
                                                                {QPalette::ToolTipBase, clInfoBk},
                                                                {QPalette::ToolTipText, clInfoText},
                                                                {QPalette::PlaceholderText, clGrayText},
                                                                {QPalette::Link, clHotLight},
                                                                {QPalette::Light, clBtnHighlight},
                                                                {QPalette::Mid, clBtnShadow},
                                                                {QPalette::Dark, clBtnShadow}};
    // The two arguments are the button and window colours, from which Qt derives the other roles.
    // The Button role is not in the table above and keeps its value from here.
    QPalette palette(ToQt(clBtnFace), ToQt(clBtnFace));
    for (const auto& [role, color] : roles)
        palette.setColor(role, ToQt(color));
    // These follow the loop, because setColor without a group sets a role for all groups, the
    // disabled one included. A quarter of the button face fades the grey: in the light theme
    // 0x52565D blended with 0xF1F2F4 gives 0x7A7D83 in the web's notation.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, ToQt(BlendColors(clGrayText, clBtnFace, 0.25)));
    // A disabled field takes the colour of the surface around it.
    palette.setColor(QPalette::Disabled, QPalette::Base, ToQt(clBtnFace));
    QApplication::setPalette(palette);
    // Tooltips keep a palette of their own, which the application's does not replace.
    QToolTip::setPalette(palette);
    // Comes last, since the measured button is drawn with the palette just set.
    MeasureHoveredFace();
}

} // namespace

// Needs an existing QApplication. The style is set before ApplyPalette, which draws a sample
// button with it and so gives HoveredFace its first measured value.
void InstallStyle()
{
    // Requests for these families are answered with the program's own fonts where the named one is
    // not installed.
    for (const auto* family : {"Segoe UI", "Tahoma", "Arial", "Verdana", "Calibri", "MS Sans Serif",
                               "Microsoft Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2"})
        QFont::insertSubstitution(family, SansFontName);
    for (const auto* family : {"Consolas", "Cascadia Code", "Cascadia Mono", "Courier New"})
        QFont::insertSubstitution(family, MonospaceFontName);
    // The application takes ownership of the style.
    QApplication::setStyle(new TKelmStyle);
    QApplication::setFont(ToQt(TFont()));
    ApplyPalette();
}

// Lists the names with their values in a fixed order on which TColorBox relies: its first sixteen
// entries count as standard colours and the next four as extended ones. A name inserted among them
// would shift the groups.
TTypeInfo TypeInfoOf(TColor)
{
    TTypeInfo type{tkInteger,
                   "TColor",
                   {{"clBlack", clBlack},
                    {"clMaroon", clMaroon},
                    {"clGreen", clGreen},
                    {"clOlive", clOlive},
                    {"clNavy", clNavy},
                    {"clPurple", clPurple},
                    {"clTeal", clTeal},
                    {"clGray", clGray},
                    {"clSilver", clSilver},
                    {"clRed", clRed},
                    {"clLime", clLime},
                    {"clYellow", clYellow},
                    {"clBlue", clBlue},
                    {"clFuchsia", clFuchsia},
                    {"clAqua", clAqua},
                    {"clWhite", clWhite},
                    {"clMoneyGreen", clMoneyGreen},
                    {"clSkyBlue", clSkyBlue},
                    {"clCream", clCream},
                    {"clMedGray", clMedGray},
                    {"clNone", clNone},
                    {"clDefault", clDefault}}};
    for (const auto& system : SystemColors)
        type.Names.push_back({system.Name, system.Color});
    // After the others, so that a colour that has a name of its own keeps it.
    for (const auto& [name, rgb] : WebColors)
        type.Names.push_back({name, HtmlColor(rgb)});
    return type;
}

// Returns a plain colour with a top byte of 0, whatever it is given.
TColor ColorToRGB(TColor AColor)
{
    // clWhite, 0xFFFFFF, is the largest plain colour, so anything up to it needs no lookup.
    if (AColor <= clWhite)
        return AColor;
    for (const auto& system : SystemColors)
        if (system.Color == AColor)
            return HtmlColor(Theme == thDark ? system.Dark : system.Light);
    // What the table does not hold keeps its lower three bytes: clNone, 0x1FFFFFFF, turns white,
    // and clDefault, 0x20000000, turns black. Callers that give those two a meaning must test for
    // them beforehand.
    return static_cast<TColor>(AColor & clWhite);
}

// Red is the lowest byte, unlike in the web's notation: clSkyBlue, 0xF0CAA6, has red 0xA6, green
// 0xCA and blue 0xF0.
int RedOf(TColor AColor)
{
    return static_cast<int>(ColorToRGB(AColor) & 0xFF);
}

int GreenOf(TColor AColor)
{
    return static_cast<int>(ColorToRGB(AColor) >> 8 & 0xFF);
}

int BlueOf(TColor AColor)
{
    return static_cast<int>(ColorToRGB(AColor) >> 16 & 0xFF);
}

// Mixes each part by itself and rounds it. The result is a plain colour even at a share of 0, so a
// blend of system colours does not follow a later change of theme and has to be computed again.
TColor BlendColors(TColor AFrom, TColor ATo, double AShare)
{
    const auto mix = [&](int (*part)(TColor)) { return qRound(part(AFrom) * (1 - AShare) + part(ATo) * AShare); };
    return Rgb(mix(RedOf), mix(GreenOf), mix(BlueOf));
}

namespace {

// Undoes the sRGB curve of each part and weights the three by how bright they look to the eye. The
// weights add up to 1, so black gives 0 and white 1.
double RelativeLuminance(TColor AColor)
{
    const auto linear = [](int APart) {
        const double value = APart / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(RedOf(AColor)) + 0.7152 * linear(GreenOf(AColor)) + 0.0722 * linear(BlueOf(AColor));
}

} // namespace

// The lighter of the two goes on top, so the order of the arguments does not matter. Black and
// white give 1.05 / 0.05 = 21; the 0.05 also keeps the divisor above 0.
double ContrastRatio(TColor AColor, TColor ABackground)
{
    const double one = RelativeLuminance(AColor);
    const double other = RelativeLuminance(ABackground);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

TColor AwayFrom(TColor ABackground)
{
    // Near a luminance of 0.18 both ends contrast about equally: white gives 1.05 / 0.23, about
    // 4.57, and black 0.23 / 0.05 = 4.6. On such a middle ground no colour can reach a minimum
    // much above that.
    return RelativeLuminance(ABackground) < 0.18 ? clWhite : clBlack;
}

// Tries shares in steps of 0.05 and returns the first that reaches AMinimum. For clWindowFrame on
// clBtnFace in the light theme a minimum of 3.0 takes one step, 0.05, and one of 3.6 takes three,
// 0.15. If even the last step falls short, the result is 1, pure black or white, so callers cannot
// take the minimum for granted.
double LegibleShare(TColor AColor, TColor ABackground, double AMinimum)
{
    constexpr int Steps = 20;
    int step = 0;
    // The search goes up from 0, because contrast need not grow steadily: a colour lighter than a
    // light ground first comes closer to it on its way to black.
    while (step < Steps &&
           ContrastRatio(BlendColors(AColor, AwayFrom(ABackground), step / double(Steps)), ABackground) < AMinimum)
        ++step;
    return step / double(Steps);
}

TColor LegibleOn(TColor AColor, TColor ABackground, double AMinimum)
{
    return BlendColors(AColor, AwayFrom(ABackground), LegibleShare(AColor, ABackground, AMinimum));
}

// Takes the largest share that any of the grounds asks for. The shares can be compared because
// clWindow and clBtnFace lie on the same side of AwayFrom's threshold in either theme, so both are
// blended towards the same end.
double MarkShare(TColor AColor)
{
    const double share =
        std::max(LegibleShare(AColor, clWindow, MarkContrast), LegibleShare(AColor, clBtnFace, MarkContrast));
    // Read once, so that the test and the use see the same value even if the main thread measures
    // anew in between.
    const TColor hovered = HoveredFace;
    return hovered == clNone ? share : std::max(share, LegibleShare(AColor, hovered, MarkContrast));
}

// Like any blend this is a plain colour, valid for the theme it was computed under.
TColor MarkColor(TColor AColor)
{
    return BlendColors(AColor, AwayFrom(clWindow), MarkShare(AColor));
}

TColor TextColorOn(TColor ABackground)
{
    // Equal contrast goes to black.
    return ContrastRatio(clBlack, ABackground) >= ContrastRatio(clWhite, ABackground) ? clBlack : clWhite;
}

TTheme CurrentTheme()
{
    return Theme;
}

void SetTheme(TTheme ATheme)
{
    // The exchange stores the new theme and yields the old one in a single step. Setting the theme
    // that is already current ends here, without restyling or a signal.
    if (Theme.exchange(ATheme) == ATheme)
        return;
    // Without an application there is nothing to restyle yet; the stored theme takes effect when
    // InstallStyle applies the palette. With one, the palette goes first, so that the controls are
    // restyled with the new colours.
    if (HasApplication()) {
        ApplyPalette();
        TControlPeer::RestyleAll();
    }
    // Emitted last, so that listeners find the new theme, palette and HoveredFace in place.
    ThemeChanged().Emit();
}

TSignal<>& ThemeChanged()
{
    // Created at the first call, so code that runs during static initialisation in other units can
    // connect to it too.
    static TSignal<> signal;
    return signal;
}

} // namespace Kelm
