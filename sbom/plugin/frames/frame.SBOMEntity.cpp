/*
 * Shows an organisation record as a name box and two grids, and builds the record again from what
 * they hold. The frame keeps no copy of the record: SetEntity spreads it over the controls, and
 * GetEntity reads the cells afresh at each call. Typing and the four row buttons all end in
 * Changed, which passes the news to the owner without saying what changed, so the owner calls
 * GetEntity for the new state.
 */
#include "sbom/plugin/frames/frame.SBOMEntity.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "platform/runtime/Text.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

namespace Kelm::Sbom {
namespace {

constexpr const char* UrlsHint =
    "### URLs\n\nOne URL per row; they become the `url` array of this organisation. Empty rows are ignored, so a stray "
    "blank line costs nothing.\n\n**+** appends a row, **-** removes the selected one - except for the last row, which "
    "is only emptied so that the grid always keeps one line.";
constexpr const char* ContactsHint =
    "### Contacts\n\nOne contact per row; they become the `contact` array (`name` / `email`) of this organisation.\n\n"
    "**+** and **-** work as on the URL grid: the last row is emptied rather than removed, so that one line always "
    "stays.";

/// The buttons of a grid stand beside it, one above the other.
TLayoutItem WithButtons(TStringGrid& AGrid, TButton& AAdd, TButton& ADelete)
{
    return Row({Grow(AGrid), AtTop(Column({AAdd, ADelete}).Spacing(4))});
}

} // namespace

TfrmSBOMEntityFrame::TfrmSBOMEntityFrame(TComponent* AOwner) : TBaseFrame(AOwner)
{
    SetName("frmSBOMEntityFrame");
    for (TWinControl* field : std::initializer_list<TWinControl*>{&edtName, &grdURLs, &grdContacts})
        CaptionOf(*field).SetFontStyle({fsBold});
    grdURLs.SetColWidth(0, 393);
    grdContacts.SetColCount(2);
    grdContacts.SetFixedRows(1);
    grdContacts.SetRowCount(2);
    grdContacts.SetColWidth(0, 160);
    grdContacts.SetColWidth(1, 220);
    grdContacts.SetCell(0, 0, "Name");
    grdContacts.SetCell(1, 0, "E-Mail");
    for (auto* button : {&btnAddUrl, &btnDelUrl, &btnAddContact, &btnDelContact})
        button->SetMinSize(28, 0);
    grdURLs.SetHint(UrlsHint);
    grdContacts.SetHint(ContactsHint);
    SetLayout(Column({CaptionOf(edtName), edtName, CaptionOf(grdURLs), Grow(WithButtons(grdURLs, btnAddUrl, btnDelUrl)),
                      CaptionOf(grdContacts), Grow(WithButtons(grdContacts, btnAddContact, btnDelContact))}));
    LocalizeComponents(*this);
    AttachMdHint(*this);
    edtName.OnChange = [this] { Changed(); };
    for (auto* grid : {&grdURLs, &grdContacts})
        grid->OnSetEditText = [this](int, int, const std::string&) { Changed(); };
    // The handler outlives this constructor, but it keeps no dangling reference: AGrid refers to
    // the member grid itself, and the action is copied as a plain function pointer. Changed is
    // called here because the action alters rows from code and not by typing into a cell.
    const auto onButton = [this](TButton& AButton, TStringGrid& AGrid, void (*AAction)(TStringGrid&)) {
        AButton.OnClick = [this, &AGrid, AAction] {
            AAction(AGrid);
            Changed();
        };
    };
    // Without captures the lambda converts to the function pointer that onButton takes.
    const auto append = [](TStringGrid& AGrid) { AppendGridRow(AGrid); };
    onButton(btnAddUrl, grdURLs, append);
    onButton(btnAddContact, grdContacts, append);
    onButton(btnDelUrl, grdURLs, &DeleteGridRow);
    onButton(btnDelContact, grdContacts, &DeleteGridRow);
}

TSBOMSupplier TfrmSBOMEntityFrame::GetEntity() const
{
    TSBOMSupplier entity{.Name = Trim(edtName.Text())};
    // Starting at FixedRows() has to match SetEntity, which writes URLs from row 0 on. A header
    // row added to this grid would make the first URL vanish here unless SetEntity moved down by
    // one as well.
    for (int row = grdURLs.FixedRows(); row < grdURLs.RowCount(); ++row)
        if (auto url = Trim(grdURLs.Cell(0, row)); !url.empty())
            entity.URLs.push_back(std::move(url));
    // Both cells are trimmed before the test, so a row of spaces counts as blank, while a row with
    // just a name or just an address is kept.
    for (int row = grdContacts.FixedRows(); row < grdContacts.RowCount(); ++row)
        if (TSBOMContact contact{Trim(grdContacts.Cell(0, row)), Trim(grdContacts.Cell(1, row))}; !contact.IsEmpty())
            entity.Contacts.push_back(std::move(contact));
    return entity;
}

void TfrmSBOMEntityFrame::SetEntity(const TSBOMSupplier& AEntity)
{
    // The name changes while the grids still hold the previous rows. An owner that reads GetEntity
    // from OnChanged at this point can get a mixed record, so it has to ignore the calls made
    // while it fills the frame.
    edtName.SetText(AEntity.Name);
    // Three URLs give three rows, none gives one. With an empty list the loop below writes
    // nothing, so cell 0 is blanked by hand; otherwise the previous organisation's first URL would
    // stay and be read back as this one's.
    grdURLs.SetRowCount(std::max<int>(1, static_cast<int>(AEntity.URLs.size())));
    grdURLs.SetCell(0, 0, "");
    for (size_t i = 0; i < AEntity.URLs.size(); ++i)
        grdURLs.SetCell(0, static_cast<int>(i), AEntity.URLs[i]);
    // One row more than the contacts, for the header: two contacts give three rows, none gives
    // two. Row 1 is blanked for the same reason as the first URL, and contact i lands in row i +
    // 1.
    grdContacts.SetRowCount(1 + std::max<int>(1, static_cast<int>(AEntity.Contacts.size())));
    grdContacts.SetCell(0, 1, "");
    grdContacts.SetCell(1, 1, "");
    for (size_t i = 0; i < AEntity.Contacts.size(); ++i) {
        grdContacts.SetCell(0, static_cast<int>(i) + 1, AEntity.Contacts[i].Name);
        grdContacts.SetCell(1, static_cast<int>(i) + 1, AEntity.Contacts[i].Email);
    }
}

void TfrmSBOMEntityFrame::Changed() const
{
    if (OnChanged)
        OnChanged();
}

} // namespace Kelm::Sbom
