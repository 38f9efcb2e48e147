// The base of the plug-ins' dock windows, editor views and option pages: a frame that follows the IDE's theme.
// Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.Themed.h"

namespace Kelm {

class TBaseFrame : public TIdeThemed<TFrame>
{
public:
    using TIdeThemed::TIdeThemed;
};

} // namespace Kelm
