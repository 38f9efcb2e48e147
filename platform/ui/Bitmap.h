// A picture of 32 bits a pixel, with alpha. A value. Drawing on it is for the main thread; the rest for any.
#pragma once

#include "platform/runtime/Geometry.h"
#include "platform/ui/Colors.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Kelm {

class TCanvas;

class TBitmap
{
public:
    TBitmap();
    /// Transparent.
    TBitmap(int AWidth, int AHeight);
    TBitmap(const TBitmap& AOther);
    TBitmap& operator=(const TBitmap& AOther);
    ~TBitmap();

    /// Reads PNG, BMP, JPEG, GIF or ICO; nothing when the data is no picture.
    static std::optional<TBitmap> FromBytes(std::string_view ABytes);
    static std::optional<TBitmap> FromFile(const std::string& APath);
    /// Opaque pixels 0xRRGGBB, row by row from the top; there must be AWidth times AHeight of them.
    static TBitmap FromRgb(int AWidth, int AHeight, std::span<const std::uint32_t> APixels);
    std::string ToPng() const;
    /// Replaces the file as ReplaceFileBytes does, which refuses a pipe, device or folder; raises an exception when
    /// the file cannot be written.
    void SaveToPng(const std::string& APath) const;

    int Width() const;
    int Height() const;
    bool Empty() const;
    /// Leaves it transparent.
    void SetSize(int AWidth, int AHeight);
    void Clear(TColor AColor);

    TColor Pixel(int AX, int AY) const;
    int Alpha(int AX, int AY) const;
    void SetPixel(int AX, int AY, TColor AColor, int AAlpha = 255);
    /// All pixels are the same.
    bool IsUniform() const;
    TBitmap Cropped(const TRect& ARect) const;
    TBitmap Scaled(int AWidth, int AHeight) const;

    /// Valid until the bitmap is assigned or resized.
    TCanvas& Canvas();

    struct TImpl;
    TImpl& Impl() const { return *FImpl; }

private:
    std::unique_ptr<TImpl> FImpl;
};

} // namespace Kelm
