// The shared markdown hint in the colours of the IDE's theme. Main thread only.
#pragma once

namespace Kelm {

/// Makes that the class of the module's shared hint. The plug-in base calls it when the module is loaded.
void UseIdeMdHint();

} // namespace Kelm
