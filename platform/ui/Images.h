// Drawn icons and image lists. Main thread only.
#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/core/Component.h"

namespace Kelm {

enum TStockIcon {
    siAdd,
    siRemove,
    siDelete,
    siEdit,
    siCopy,
    siFile,
    siFolder,
    siOpen,
    siSave,
    siUndo,
    siRedo,
    siRefresh,
    siSearch,
    siFilter,
    siSettings,
    siUp,
    siDown,
    siLeft,
    siRight,
    siRun,
    siPause,
    siStop,
    siBuild,
    siCheck,
    siClose,
    siInfo,
    siWarning,
    siError,
    siQuestion,
    siSuccess,
    siDot,
    siPackage,
    siProject,
    siDownload,
    siLock,
    siLink,
    siServer,
    siHome
};

/// Sharp at any size. clDefault takes the icon's own colour, moved as far as the current theme's grounds need for it
/// to stand out at 3:1 (`MarkColor`).
void DrawStockIcon(TCanvas& ACanvas, const TRect& ARect, TStockIcon AIcon, TColor AColor = clDefault);
TBitmap StockIconBitmap(TStockIcon AIcon, int ASize = 16, TColor AColor = clDefault);

/// Named pictures, each in several sizes, such as 16 and 32 pixels from PNG resources. A list that takes them draws
/// the size that fits its own best.
class TImageCollection : public TComponent
{
public:
    using TComponent::TComponent;

    /// Returns the new index; each bitmap is one size of the picture.
    int Add(const std::string& AName, std::vector<TBitmap> ASizes);
    int Count() const { return static_cast<int>(FEntries.size()); }
    /// -1 for a name that is not there; compared exactly.
    int IndexOf(std::string_view AName) const;
    const std::string& Name(int AIndex) const { return FEntries.at(AIndex).Name; }
    /// The smallest size that covers a square of APixels, else the largest.
    const TBitmap& Best(int AIndex, int APixels) const;

private:
    struct TEntry
    {
        std::string Name;
        std::vector<TBitmap> Sizes;
    };
    std::vector<TEntry> FEntries;
};

class TImageList : public TComponent
{
public:
    KELM_PUBLISHED
    using TComponent::TComponent;

    /// Both return the new index. A stock icon follows the theme.
    int Add(const TBitmap& ABitmap);
    int Add(TStockIcon AIcon, TColor AColor = clDefault);
    /// Adds every picture of the collection, in its order, each drawn in the size that fits best.
    void AddCollection(const TImageCollection& ACollection);
    int Count() const { return static_cast<int>(FImages.size()); }
    void Clear() { FImages.clear(); }

    /// An index outside the list draws nothing, and gives an empty bitmap.
    void Draw(TCanvas& ACanvas, int AX, int AY, int AIndex) const;
    TBitmap GetBitmap(int AIndex) const;

    int Width = 16;
    int Height = 16;

private:
    std::vector<std::function<void(TCanvas&, const TRect&)>> FImages;
};

} // namespace Kelm
