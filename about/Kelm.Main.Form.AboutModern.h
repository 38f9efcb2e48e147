// The suite's about dialog. Main thread only.
#pragma once

#include "about/Kelm.CompLib.Logo.h"
#include "host/contract/Kelm.Main.About.Contract.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Form.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Pages.h"

namespace Kelm::About {

/// Shows its caption as a link, and opens it on a click if it is a web or mail address.
class TLinkLabel : public TLabel
{
public:
    explicit TLinkLabel(TComponent* AOwner);

    /// Goes in front of the caption when it is opened.
    std::string Scheme;
};

class TfrmKelmAboutModern : public TForm
{
public:
    /// Copies what it needs of AInfo, and shows defaults for null texts.
    TfrmKelmAboutModern(TComponent* AOwner, const TKelmAboutInfo& AInfo);

protected:
    void MouseWheel(TMouseEvent& AEvent) override;

private:
    void BuildHeader();
    void BuildInfoPage();
    void BuildFooter();
    void BuildPluginRows(const TKelmAboutInfo& AInfo);
    TPanel& MakePluginRow(const TKelmPluginInfo& APlugin);

    TPaintBox& pnlHeader = Make<TPaintBox>("pnlHeader");
    TLabel& lblProduct = Make<TLabel>("lblProduct");
    TLabel& lblTagline = Make<TLabel>("lblTagline", "Add-ons for the Delphi IDE");
    TLabel& lblVersion = Make<TLabel>("lblVersion");

    TPageControl& pgcContent = Make<TPageControl>("pgcContent");
    TTabSheet& tabInfo = pgcContent.AddPage("tabInfo", "Info");
    TLabel& lblCompany = Make<TLabel>("lblCompany");
    TLabel& lblAddress = Make<TLabel>("lblAddress", "Musterstraße 1\r\n12345 Musterstadt\r\nGermany");
    TLinkLabel& lblWebsite = Make<TLinkLabel>("lblWebsite");
    TLinkLabel& lblEmail = Make<TLinkLabel>("lblEmail", "info@quarnel.example");
    TTabSheet& tabPlugins = pgcContent.AddPage("tabPlugins", "Plugins");
    TScrollBox& sbPlugins = Make<TScrollBox>("sbPlugins");
    TKelmLogo& Logo = Make<TKelmLogo>("Logo");

    TPanel& pnlFooter = Make<TPanel>("pnlFooter");
    TImage& Image1 = Make<TImage>("Image1");
    TLabel& lblCopyright = Make<TLabel>("lblCopyright");
    TButton& btnClose = Make<TButton>("btnClose", "close");
};

} // namespace Kelm::About
