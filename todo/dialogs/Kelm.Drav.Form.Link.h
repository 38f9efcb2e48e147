// The dialog for one link of a to-do. It writes nothing. Main thread only.
#pragma once

#include "todo/plugin/Kelm.Drav.LinkActions.h"

namespace Kelm::Drav {

/// The edited link, normalised and valid; nothing when cancelled.
std::optional<TDravLink> ShowLinkDialog(const std::string& AProjectDir, const TDravLink& ALink);

/// ALink, pointed at the place where the user is in the IDE. In a code editor a symbol or log link stays one and any
/// other becomes a file link. Nothing, after a message box, when there is no such place.
std::optional<TDravLink> LinkToIdeSpot(TDravLink ALink);

} // namespace Kelm::Drav
