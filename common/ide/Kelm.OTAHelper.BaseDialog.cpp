/*
 * Wires up the OK and Cancel buttons. Localize is left to the derived class, whose own member
 * controls do not exist yet while this constructor runs.
 */
#include "common/ide/Kelm.OTAHelper.BaseDialog.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"

namespace Kelm {

TBaseDialog::TBaseDialog(const std::string& AName, TComponent* AOwner) : TBaseForm(AOwner)
{
    SetName(AName);
    Position = poMainFormCenter;
    btnOK.SetDefault(true);
    btnCancel.MakeCancel();
    btnOK.OnClick = [this] {
        if (Accept())
            SetModalResult(mrOk);
    };
}

void TBaseDialog::Localize()
{
    LocalizeComponents(*this);
    AttachMdHint(*this);
}

} // namespace Kelm
