// The base of the plug-ins' OK/Cancel dialogs: a themed form whose OK button answers Enter and closes the dialog only
// once Accept agrees, and whose Cancel button answers Escape and closes it at once. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseForm.h"

#include "platform/ui/Buttons.h"

namespace Kelm {

class TBaseDialog : public TBaseForm
{
public:
    TButton& btnOK = Make<TButton>("btnOK", "OK");
    TButton& btnCancel = Make<TButton>("btnCancel", "Cancel");

protected:
    /// Placed over the IDE's main window.
    explicit TBaseDialog(const std::string& AName, TComponent* AOwner = nullptr);

    /// What OK does. False, after telling the user why, keeps the dialog open; a dialog whose caller reads the fields
    /// afterwards agrees as it is.
    virtual bool Accept() { return true; }
    /// Translates the controls and attaches their hints. Call it once they have their English texts and their parents.
    void Localize();
};

} // namespace Kelm
