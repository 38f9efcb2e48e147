/*
 * Prepares an add-on's title and logo and lays out the rows that present the workbench and its
 * add-ons. The TProduct constructor does the text and pixel work once; WorkbenchHeading and
 * ProductRow then combine a picture with two labels through the helpers PlainLabel and Picture.
 */
#include "workbench/branding/Product.h"

#include "platform/ui/CustomControl.h"
#include "platform/ui/Images.h"
#include "platform/ui/Labels.h"
#include "workbench/app/Startup.h"

namespace Kelm::Workbench {

namespace {

// Accelerators are off, so an ampersand in an add-on's name or description is shown instead of
// underlining the next letter.
TLabel& PlainLabel(TComponent& AOwner, const std::string& AText)
{
    auto& label = AOwner.Make<TLabel>();
    label.SetShowAccelChar(false);
    label.SetCaption(AText);
    return label;
}

// The fixed size keeps the texts of all product rows aligned, whatever size the logo has.
TLayoutItem Picture(TComponent& AOwner, const TBitmap& ABitmap, int ASize)
{
    auto& image = AOwner.Make<TImage>();
    image.SetPicture(ABitmap);
    image.SetFixedSize(ASize, ASize);
    return AtTop(image);
}

} // namespace

TProduct::TProduct(const std::string& AName, const TBitmap& ALogo, bool AIsUnregistered, const std::string& AStatus,
                   const std::string& AEdition)
    : Title(AName), Logo(ALogo)
{
    // Empty parts are skipped, so no double blanks arise. The name "Foo" with edition "Pro", no
    // status and no registration becomes "Foo Pro (unregistered)".
    for (const auto& part : {AEdition, AStatus, AIsUnregistered ? Tr("(unregistered)", "(nicht registriert)") : ""})
        if (!part.empty())
            Title += " " + part;
    // Works on the product's own copy of the logo. Only exact clFuchsia matches are cleared, so
    // blended edge pixels keep their tint.
    for (int y = 0; y < Logo.Height(); ++y)
        for (int x = 0; x < Logo.Width(); ++x)
            if (Logo.Pixel(x, y) == clFuchsia)
                Logo.SetPixel(x, y, clBlack, 0);
}

TLayoutItem WorkbenchHeading(TComponent& AOwner)
{
    auto& name = PlainLabel(AOwner, ProductName);
    name.SetFontSize(18);
    auto& version =
        PlainLabel(AOwner, Tr("A small Pascal IDE. Version ", "Eine kleine Pascal-IDE. Version ") + KELM_VERSION);
    version.SetFontColor(clGrayText);
    return Row({Picture(AOwner, StockIconBitmap(siProject, 48), 48), Grow(Column({name, version}).Spacing(2))})
        .Spacing(14);
}

TLayoutItem ProductRow(TComponent& AOwner, const TProduct& AProduct)
{
    auto& title = PlainLabel(AOwner, AProduct.Title);
    title.SetFontStyle({fsBold});
    // At least as high as the 24 pixel logo beside it, also when there is no description.
    title.SetMinSize(0, 24);
    auto& description = PlainLabel(AOwner, AProduct.Description);
    description.SetWordWrap(true);
    // Without a description the label is hidden, and the row consists of logo and title.
    description.SetVisible(!AProduct.Description.empty());
    return Row({Picture(AOwner, AProduct.Logo, 24), Grow(Column({title, description}).Spacing(0))}).Spacing(10);
}

} // namespace Kelm::Workbench
