/*
 * Publishes ForceShow by name in the class table and passes each call to the dock site's handler,
 * or to Show where none is set.
 */
#include "platform/ui/DockableForm.h"

#include "platform/ui/core/ClassBuilder.h"

namespace Kelm {

const TClassInfo& TDockableForm::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TDockableForm, TForm>("TDockableForm").Method("ForceShow", [](TDockableForm& form) {
            form.ForceShow();
        });
    return info;
}

void TDockableForm::ForceShow()
{
    if (OnForceShow)
        OnForceShow(*this);
    else
        Show();
}

} // namespace Kelm
