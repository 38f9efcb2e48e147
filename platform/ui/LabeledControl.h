// A form's controls as rows of a table: a control and the caption that names it, declared in one line, and Fields,
// which lays such rows out in two columns. Main thread only.
//
//   TEdit& edtName = Labeled<TEdit>(*this, {"lblName", "Name:"}, "edtName");
//   TComboBox& cmbKind = Labeled<TComboBox>(*this, {"lblKind", "Kind:"}, "cmbKind");
//   TCheckBox& chkEnabled = Make<TCheckBox>("chkEnabled", "Enabled");
//   ...
//   SetLayout(Column({Fields({edtName, cmbKind, chkEnabled}), Row({Stretch(), btnOk, btnCancel})}));
//
// The caption is a TLabel of the same owner that points at its control (FocusControl), as in a stored form: its
// accelerator focuses the control, and CaptionOf finds it. Both keep the names given, which German texts, tests and
// tools look up, and the label is made first, so that the order of creation (Components) is that of two Make lines.
// The order of tabs follows the layout, as for any control.
#pragma once

#include "platform/ui/Labels.h"
#include "platform/ui/Layout.h"

#include <string>
#include <vector>

namespace Kelm {

struct TCaptionRow
{
    std::string Name;
    std::string Caption;
};

/// The caption's label, owned by AOwner.
TLabel& MakeCaption(TComponent& AOwner, const TCaptionRow& ACaption);

/// Makes the caption's label, then the control, both owned by AOwner, and points the label at the control.
template <class T>
T& Labeled(TComponent& AOwner, const TCaptionRow& ACaption, const std::string& AName)
{
    auto& label = MakeCaption(AOwner, ACaption);
    auto& control = AOwner.Make<T>(AName);
    label.SetFocusControl(&control);
    return control;
}

/// The label of the control's owner that names it; null if there is none.
TLabel* FindCaption(const TWinControl& AControl);
/// As FindCaption, for a control made by Labeled; raises EComponentError for one without a caption.
TLabel& CaptionOf(const TWinControl& AControl);

/// One row of Fields. A control with a caption gives the caption's cell and its own, which takes the spare width; a
/// caption and a field given as a pair give their two cells; anything else spans both columns.
struct TFieldRow
{
    TFieldRow(TControl& AControl);
    TFieldRow(TLayoutItem AItem);
    TFieldRow(TLayoutItem ACaption, TLayoutItem AField);

    std::vector<TLayoutItem> Cells;
};

/// A two-column grid of the rows, in their order.
TLayoutItem Fields(std::vector<TFieldRow> ARows);

/// Widens the caption column of every two-column grid (as Fields makes) laid out in these containers, also nested ones,
/// to the widest of them, so that fields of separate grids (a frame's, say) start at one left edge. Call it once the
/// captions have their final texts.
void AlignFields(std::initializer_list<const TWinControl*> AContainers);

} // namespace Kelm
