/*
 * Makes the caption, edit and button of a file name field and fills the edit from the file dialog.
 */
#include "common/ide/Kelm.OTAHelper.FileField.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"

namespace Kelm {

TFileField::TFileField(TComponent& AOwner, const TFileFieldNames& ANames, const std::string& ACaption,
                       std::string AFilterKey, std::string AFilter)
    : Label(AOwner.Make<TLabel>(ANames.Label, ACaption)), Edit(AOwner.Make<TEdit>(ANames.Edit)),
      Button(AOwner.Make<TButton>(ANames.Button, "...")), FFilterKey(std::move(AFilterKey)), FFilter(std::move(AFilter))
{
    // The handler keeps this pointer, so the field has to stay in place as long as the button can
    // be clicked.
    Button.OnClick = [this] { Browse(); };
}

TLayoutItem TFileField::EditAndButton() const
{
    return Row({Grow(Edit), Button});
}

void TFileField::Browse() const
{
    // Without a chosen file the edit keeps its text. The filter is looked up at each click, so it
    // follows the current language.
    if (const auto file = PromptOpenFile({.Filter = Loc::Text(FFilterKey, FFilter), .FileName = Edit.Text()}))
        Edit.SetText(*file);
}

} // namespace Kelm
