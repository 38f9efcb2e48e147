// Where the form designer puts a component that it has just made, and how large it makes it. Main thread only.
#pragma once

#include "platform/runtime/Geometry.h"

namespace Kelm {
class TComponent;
}

namespace Kelm::Workbench {

/// As asked, on the grid (a size of 0 takes the class's own), or, given neither a place nor a size, where the
/// designer puts one dropped without aiming (see DefaultPlace). An icon keeps the place asked for off the grid.
void PlaceNew(TComponent& AMade, const TComponent& ARoot, TPoint AAsked, TSize ASize);

} // namespace Kelm::Workbench
