/*
 * Finds the fonts that draw characters and measures their advances. The constructor has Fontconfig
 * sort the installed fonts by likeness to Arial. GlyphOf takes the first of them that covers the
 * character, has MeasuringFont open it, and keeps the answer, so a repeated character costs one
 * lookup.
 */
#include "platform/pdf/Typeface.h"

#include "platform/runtime/Unicode.h"

#include <cairo-ft.h>

namespace Kelm::Pdf {
namespace {

/// Large enough for the font engine's rounding not to show.
constexpr double MeasuringSize = 2048;

// The names are indexed by AStyle and must follow the order of TPdfFontStyle. The caller owns the
// returned set.
FcFontSet* FontsLikeArial(TPdfFontStyle AStyle)
{
    constexpr const char* names[] = {"Arial,Liberation Sans", "Arial,Liberation Sans:bold",
                                     "Arial,Liberation Sans:italic"};
    const THandle<FcPattern, FcPatternDestroy> wish(FcNameParse(reinterpret_cast<const FcChar8*>(names[AStyle])));
    FcPatternAddBool(wish.get(), FC_SCALABLE, FcTrue);
    // Fontconfig expects both substitutions before a sort: the configured aliases first, then
    // defaults for properties still unset.
    FcConfigSubstitute(nullptr, wish.get(), FcMatchPattern);
    FcDefaultSubstitute(wish.get());
    FcResult result;
    // The first FcTrue drops fonts that add no characters to those before them, which shortens the
    // search in FontWith.
    return FcFontSort(nullptr, wish.get(), FcTrue, nullptr, &result);
}

} // namespace

TTypeface::TTypeface(TPdfFontStyle AStyle) : FFonts(FontsLikeArial(AStyle))
{
    // GlyphOf relies on this when it falls back to font 0.
    if (!FFonts || FFonts->nfont == 0)
        throw EPdfError("No font is installed");
}

const TGlyph& TTypeface::GlyphOf(char32_t ACharacter)
{
    // A null Face marks an entry just inserted. The reference stays valid when the map grows, so
    // callers may hold it as long as the typeface lives.
    auto& glyph = FGlyphs[ACharacter];
    if (!glyph.Face) {
        const auto index = FontWith(ACharacter);
        // The best font draws its box for a character that no font has.
        auto* font = MeasuringFont(index.value_or(0));
        std::string text;
        AppendUtf8(text, ACharacter);
        cairo_text_extents_t extents{};
        cairo_scaled_font_text_extents(font, text.c_str(), &extents);
        // An H that advances 1479 at size 2048 is stored as 0.722. The face is borrowed from the
        // scaled font, which FOpened keeps alive.
        glyph = {cairo_scaled_font_get_font_face(font), extents.x_advance / MeasuringSize, !index};
    }
    return glyph;
}

std::optional<int> TTypeface::FontWith(char32_t ACharacter) const
{
    for (int index = 0; index < FFonts->nfont; ++index) {
        FcCharSet* characters = nullptr;
        // The character set still belongs to the pattern and is not released here. A font without
        // one is passed over.
        if (FcPatternGetCharSet(FFonts->fonts[index], FC_CHARSET, 0, &characters) == FcResultMatch &&
            FcCharSetHasChar(characters, ACharacter))
            return index;
    }
    return std::nullopt;
}

cairo_scaled_font_t* TTypeface::MeasuringFont(int AIndex)
{
    auto& font = FOpened[AIndex];
    if (!font) {
        // The scaled font takes its own reference to the face, so this handle may let go at the
        // end of the block.
        const THandle<cairo_font_face_t, cairo_font_face_destroy> face(
            cairo_ft_font_face_create_for_pattern(FFonts->fonts[AIndex]));
        const THandle<cairo_font_options_t, cairo_font_options_destroy> options(cairo_font_options_create());
        // Hinting would round advances to whole units, and they would no longer scale evenly to
        // other sizes.
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        cairo_matrix_t size, identity;
        cairo_matrix_init_scale(&size, MeasuringSize, MeasuringSize);
        cairo_matrix_init_identity(&identity);
        font.reset(cairo_scaled_font_create(face.get(), &size, &identity, options.get()));
    }
    return font.get();
}

} // namespace Kelm::Pdf
