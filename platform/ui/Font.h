// A font as a plain value. Any thread.
#pragma once

#include "platform/ui/Colors.h"
#include "platform/ui/core/EnumSet.h"
#include "platform/ui/core/Persistent.h"

#include <cstdint>

namespace Kelm {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TEnumSet<TFontStyle>;
TTypeInfo TypeInfoOf(TFontStyles);

/// The character set that a form stores with a font, numbered as Windows numbers them and named in the text.
enum TFontCharset : std::uint8_t {};
inline constexpr TFontCharset DefaultCharset{1};
TTypeInfo TypeInfoOf(TFontCharset);

/// The family of a new font, as the class library gives it and forms store it; it is drawn in SansFontName.
inline constexpr const char* DefaultFontName = "Segoe UI";
/// The installed family that draws the usual Windows sans-serif families.
inline constexpr const char* SansFontName = "Liberation Sans";
inline constexpr const char* MonospaceFontName = "DejaVu Sans Mono";

class TFont : public TPersistent
{
public:
    KELM_PUBLISHED
    bool operator==(const TFont&) const = default;

    /// The usual Windows families are mapped to installed ones.
    std::string Name = DefaultFontName;
    /// Points.
    int Size = 9;
    TColor Color = clWindowText;
    TFontStyles Style;
    TFontCharset Charset = DefaultCharset;
    int PixelsPerInch = 96;
    /// The height that a form file stores, in pixels: negative for the characters alone, positive for the whole
    /// line with the room above them. Zero while Size gives it, as for every font made in code.
    int PixelHeight = 0;

    /// What a form file stores: PixelHeight, else Size in pixels at PixelsPerInch, negative.
    int Height() const;
    /// Size follows in whole points, for code that reads it; the pixels are kept as given.
    void SetHeight(int AValue);
    /// Points, which set the height anew.
    void SetSize(int AValue);
};

} // namespace Kelm
