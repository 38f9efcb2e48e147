// The installed fonts that stand for Arial in one style, best first, and which of them draws a character. Private to
// this library.
#pragma once

#include "platform/pdf/PdfDocument.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <optional>
#include <unordered_map>

namespace Kelm::Pdf {

template <auto ADestroy>
struct TDestroy
{
    void operator()(auto* AObject) const { ADestroy(AObject); }
};

/// Owns an object of a C library.
template <typename T, auto ADestroy>
using THandle = std::unique_ptr<T, TDestroy<ADestroy>>;

struct TGlyph
{
    cairo_font_face_t* Face = nullptr;
    double Advance = 0; ///< At size 1.
    /// No installed font has the character, so the face's box for a missing one stands in for it.
    bool Missing = false;
};

class TTypeface
{
public:
    explicit TTypeface(TPdfFontStyle AStyle);

    const TGlyph& GlyphOf(char32_t ACharacter);

private:
    std::optional<int> FontWith(char32_t ACharacter) const;
    cairo_scaled_font_t* MeasuringFont(int AIndex);

    THandle<FcFontSet, FcFontSetDestroy> FFonts;
    std::map<int, THandle<cairo_scaled_font_t, cairo_scaled_font_destroy>> FOpened;
    std::unordered_map<char32_t, TGlyph> FGlyphs;
};

} // namespace Kelm::Pdf
