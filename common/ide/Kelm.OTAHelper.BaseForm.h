// The base of the plug-ins' dialogs: a form that follows the IDE's theme. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.Themed.h"

namespace Kelm {

class TBaseForm : public TIdeThemed<TForm>
{
public:
    using TIdeThemed::TIdeThemed;
};

} // namespace Kelm
