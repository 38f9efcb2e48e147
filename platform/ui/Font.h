// A font as a plain value. Any thread.
#pragma once

#include "platform/ui/Colors.h"
#include "platform/ui/core/EnumSet.h"
#include "platform/ui/core/Persistent.h"

namespace Kelm {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TEnumSet<TFontStyle>;
TTypeInfo TypeInfoOf(TFontStyles);

inline constexpr const char* DefaultFontName = "Liberation Sans";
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
    int PixelsPerInch = 96;
};

} // namespace Kelm
