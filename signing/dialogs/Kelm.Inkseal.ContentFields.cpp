/*
 * Creates the description and address fields on the owner's form and checks their text before the
 * owner accepts it. The owner reads and fills the edits directly, so the struct keeps no copy of
 * the values.
 */
#include "signing/dialogs/Kelm.Inkseal.ContentFields.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "signing/core/Kelm.Inkseal.ProjectSettings.h"

namespace Kelm::Inkseal {

TSignedContentFields::TSignedContentFields(TComponent& AOwner)
    : lblDescriptionCaption(AOwner.Make<TLabel>("lblDescriptionCaption", "Description:")),
      edtDescription(AOwner.Make<TEdit>("edtDescription")),
      lblUrlCaption(AOwner.Make<TLabel>("lblUrlCaption", "Address (URL):")), edtUrl(AOwner.Make<TEdit>("edtUrl")),
      lblSignHint(AOwner.Make<TLabel>(
          "lblSignHint", "Description (signtool /d) and address (signtool /du) appear in the User Account Control "
                         "prompt when the signed program is started. Fields left empty are not passed on."))
{
    // Text hints appear only while a field is empty and are not part of its text, so they are
    // never checked or stored as input.
    edtDescription.SetTextHint("e.g. product name - shown in User Account Control");
    edtUrl.SetTextHint("https://www.example.com/product");
    lblSignHint.SetWordWrap(true);
}

// The description is checked first, and only the first problem is reported, at the field that
// caused it.
bool TSignedContentFields::Acceptable() const
{
    if (const auto problem = DescriptionProblem(edtDescription.Text()); !problem.Shown.empty())
        return RefuseField(edtDescription, problem.Shown);
    if (const auto problem = UrlProblem(edtUrl.Text()); !problem.Shown.empty())
        return RefuseField(edtUrl, problem.Shown);
    return true;
}

} // namespace Kelm::Inkseal
