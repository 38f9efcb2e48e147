// The plug-in's pictures: eleven drawn at 16 and 32 pixels into one collection, and the list of the first ten that
// the SBOM windows give their lists and menus, picked by position. One instance, DM, lives from the plug-in's Init to
// its Done. Main thread only.
#pragma once

#include "platform/ui/Images.h"

namespace Kelm::Sbom {

/// The positions in the list.
enum TSbomImage { siLogo, siOK, siMissed, siSbom, siLink, siAbout, siExplorer, siVirtualSBOMFolder, siProject, siPDF };

class TDM : public TComponent
{
public:
    TDM();

    TImageCollection& ImageCollection = Make<TImageCollection>("ImageCollection");
    TImageList& Images = Make<TImageList>("Images");
};

/// Null outside Init and Done.
extern TDM* DM;

} // namespace Kelm::Sbom
