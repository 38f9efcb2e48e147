/*
 * Builds the about dialog in code: a header, two pages beside the turning logo, and a footer. The
 * constructor lays out the fixed parts, has them localized, and last fills in the caller's texts
 * and the plug-in rows. Wheel turns that reach the form or the plug-in list meet in one handler,
 * which scrolls the list while its page is in front.
 */
#include "about/Kelm.Main.Form.AboutModern.h"

#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Resources.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/Desktop.h"

namespace Kelm::About {
namespace {

constexpr TColor Slate = Rgb(43, 43, 51);
constexpr char DefaultCompany[] = "Quarnel Systems";
constexpr char DefaultWebsite[] = "https://www.quarnel.example";

// Null alone counts as missing; an empty text stays empty.
std::string TextOr(const char16_t* AText, const std::string& ADefault)
{
    return AText ? ToUtf8(AText) : ADefault;
}

// A resource that is missing or gives no picture ends as an empty bitmap instead of a failure.
TBitmap Picture(std::string_view AName)
{
    return TBitmap::FromBytes(OwnResources().Find(AName).value_or("")).value_or(TBitmap());
}

// Without accelerators, an ampersand in a name or address shows as written instead of underlining
// the next letter.
void SetLook(TLabel& ALabel, int APoints, TColor AColor, TFontStyles AStyle = {})
{
    ALabel.SetShowAccelChar(false);
    ALabel.SetFontSize(APoints);
    ALabel.SetFontColor(AColor);
    ALabel.SetFontStyle(AStyle);
}

/// The addresses come from the plug-ins' files, so anything else might start a program.
void OpenLink(const std::string& AAddress)
{
    if (StartsWithText(AAddress, "http://") || StartsWithText(AAddress, "https://") ||
        StartsWithText(AAddress, "mailto:"))
        OpenWithDesktop(AAddress);
}

} // namespace

TLinkLabel::TLinkLabel(TComponent* AOwner) : TLabel(AOwner)
{
    SetLook(*this, 9, clHotLight);
    SetCursor(crHandPoint);
    // Scheme and caption are joined at the click, since both may be set after construction, as the
    // form does.
    OnClick = [this] { OpenLink(Scheme + Caption()); };
    OnMouseEnter = [this] { SetFontStyle({fsUnderline}); };
    OnMouseLeave = [this] { SetFontStyle({}); };
}

TfrmKelmAboutModern::TfrmKelmAboutModern(TComponent* AOwner, const TKelmAboutInfo& AInfo) : TForm(AOwner)
{
    SetName("frmKelmAboutModern");
    SetCaption("About Kelm");
    SetBorderStyle(bsDialog);
    SetColor(clWindow);
    Position = poScreenCenter;

    BuildHeader();
    BuildInfoPage();
    BuildFooter();
    tabPlugins.SetLayout(Column({sbPlugins}).Margin(0));
    sbPlugins.OnMouseWheel = [this](TMouseEvent& event) { MouseWheel(event); };
    Logo.SetFixedSize(278, 300);
    Logo.SetColor(clWindow);
    // Fields not named here keep the defaults of TLogoLook.
    Logo.SetLook({.Depth = 50, .LightAzimuthDeg = 30, .LightElevationDeg = 50});
    SetLayout(Column({pnlHeader, Row({Grow(Column({pgcContent}).Margin(8)), Logo}).Spacing(0), pnlFooter})
                  .Margin(0)
                  .Spacing(0));
    // The height is the sum of the fixed ones, 110 + 300 + 56 = 466; beside the logo, 631 - 278 =
    // 353 remain for the pages.
    SetClientSize(631, 466);
    // Has to come before the captions below, or it could replace a text the caller gave. The
    // plug-in rows do not exist yet, so they fetch their own translations.
    LocalizeComponents(*this);

    lblProduct.SetCaption(TextOr(AInfo.ProductName, "Kelm Tool-Suite"));
    lblVersion.SetCaption("Version " + TextOr(AInfo.Version, "?"));
    lblCompany.SetCaption(TextOr(AInfo.Company, DefaultCompany));
    lblCopyright.SetCaption(TextOr(AInfo.Copyright, ""));
    lblWebsite.SetCaption(TextOr(AInfo.Website, DefaultWebsite));
    BuildPluginRows(AInfo);
}

void TfrmKelmAboutModern::BuildHeader()
{
    SetLook(lblProduct, 20, Rgb(245, 245, 245), {fsBold});
    SetLook(lblTagline, 10, Rgb(210, 210, 210));
    SetLook(lblVersion, 10, Rgb(245, 245, 245), {fsBold});
    pnlHeader.SetColor(Slate);
    pnlHeader.SetFixedSize(0, 110);
    // The picture is loaded once and lives in the handler, so painting does not read the resource
    // again.
    pnlHeader.OnPaint = [this, picture = Picture("ABOUTHEADER")](TCanvas& canvas) {
        canvas.StretchDraw(pnlHeader.ClientRect(), picture);
    };
    pnlHeader.SetLayout(
        Column({Stretch(), lblProduct, Row({lblTagline, Stretch(), lblVersion}), Stretch()}).Margin(24, 0));
}

void TfrmKelmAboutModern::BuildInfoPage()
{
    SetLook(lblCompany, 16, clWindowText);
    SetLook(lblAddress, 9, clGrayText);
    lblEmail.Scheme = "mailto:";
    tabInfo.SetLayout(
        Column({lblCompany, Space(4), lblAddress, Space(10), AtLeft(lblWebsite), AtLeft(lblEmail), Stretch()})
            .Margin(16));
}

void TfrmKelmAboutModern::BuildFooter()
{
    Image1.SetPicture(Picture("ABOUTFOOTER"));
    Image1.SetFixedSize(32, 32);
    SetLook(lblCopyright, 9, Rgb(170, 170, 170));
    btnClose.SetFixedSize(110, 32);
    // Enter and Escape both press this button and so end with mrOk, which the close box does not.
    btnClose.MakeDefault(mrOk);
    btnClose.SetCancel(true);
    pnlFooter.SetBorder(false);
    pnlFooter.SetColor(Slate);
    pnlFooter.SetFixedSize(0, 56);
    pnlFooter.SetLayout(Row({Image1, lblCopyright, Stretch(), btnClose}).Margin(20, 12).Spacing(10));
}

void TfrmKelmAboutModern::BuildPluginRows(const TKelmAboutInfo& AInfo)
{
    // Count and array can disagree, so either one being empty leads to the notice.
    if (!AInfo.Plugins || AInfo.PluginCount <= 0) {
        auto& none = Make<TLabel>({}, Loc::Text("About.NoPlugins", "No plugins registered."));
        none.SetFontColor(clGrayText);
        sbPlugins.SetLayout(Column({none, Stretch()}).Margin(16));
        return;
    }
    std::vector<TLayoutItem> rows;
    // PluginCount alone bounds the loop, so the array must hold at least that many records.
    for (int i = 0; i < AInfo.PluginCount; ++i)
        rows.emplace_back(MakePluginRow(AInfo.Plugins[i]));
    rows.push_back(Stretch());
    sbPlugins.SetLayout(Column(std::move(rows)).Margin(8).Spacing(8));
}

TPanel& TfrmKelmAboutModern::MakePluginRow(const TKelmPluginInfo& APlugin)
{
    auto& row = Make<TPanel>();
    row.SetBorder(false);
    row.SetFixedSize(0, 56);

    auto& icon = row.Make<TImage>();
    icon.SetFixedSize(48, 48);
    if (APlugin.Image)
        icon.SetPicture(*APlugin.Image);

    const auto name = TextOr(APlugin.PluginName, Loc::Text("About.UnnamedPlugin", "(unnamed plugin)"));
    auto& title = row.Make<TLabel>({}, name + "   v" + TextOr(APlugin.Version, "?"));
    SetLook(title, 9, clWindowText, {fsBold});
    title.SetEllipsisPosition(epEndEllipsis);

    std::vector<TLayoutItem> texts{Space(2), title};
    // A row without an address gets no link at all.
    if (const auto address = TextOr(APlugin.WebURL, ""); !address.empty())
        texts.push_back(AtLeft(row.Make<TLinkLabel>({}, address)));
    texts.push_back(Stretch());
    row.SetLayout(Row({AtTop(icon), Grow(Column(std::move(texts)))}).Margin(0, 2).Spacing(12));
    return row;
}

void TfrmKelmAboutModern::MouseWheel(TMouseEvent& AEvent)
{
    if (pgcContent.ActivePage() != &tabPlugins)
        return TForm::MouseWheel(AEvent);
    // A turn towards the user has a negative delta, so subtracting it scrolls down: from 0, a
    // delta of -120 leads to 120.
    sbPlugins.ScrollTo(sbPlugins.ScrollPos() - TPoint{0, AEvent.WheelDelta});
    AEvent.Handled = true;
}

} // namespace Kelm::About
