// The result line of the credentials and servers dialogs. Main thread only.
#pragma once

#include "platform/runtime/Text.h"
#include "platform/ui/Labels.h"

namespace Kelm::SmartSetup {

/// Trimmed, with each line break shown as " / ".
inline void ShowInfo(TLabel& ALabel, std::string_view AText)
{
    ALabel.SetCaption(AdjustLineBreaks(Trim(AText), " / "));
}

} // namespace Kelm::SmartSetup
