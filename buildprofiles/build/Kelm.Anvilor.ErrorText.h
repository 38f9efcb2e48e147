// A caught error's message as the Anvilor window shows it, beside the English that agents are answered. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

#include <exception>

namespace Kelm::Anvilor {

/// An EAnvilorError's own two forms; any other error's message as Loc::ErrorText reads it.
Loc::TBilingual AnvilorErrorText(const std::exception& AError);

} // namespace Kelm::Anvilor
