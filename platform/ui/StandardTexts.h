// The texts of the layer's own dialogs. Private to platform/ui.
#pragma once

#include "platform/ui/Application.h"

namespace Kelm {

struct TStandardText
{
    const char* English;
    const char* German;

    operator std::string() const { return Application().German ? German : English; }
};

} // namespace Kelm
