/*
 * Builds a PDF through Cairo, whose output arrives in memory by way of AppendTo. TextWidth and
 * DrawText walk the text alike: NextPrintable yields a character Cairo accepts, then
 * TTypeface::GlyphOf says which font draws it and how far it advances. The drawing methods check
 * no status, because Cairo keeps the first error in the canvas or surface and ignores later calls.
 * Finish reads those errors, so it has to come last, and once.
 */
#include "platform/pdf/PdfDocument.h"

#include "platform/pdf/Typeface.h"
#include "platform/runtime/Unicode.h"

#include <cairo-pdf.h>

#include <algorithm>

#include <array>
#include <utility>

namespace Kelm {
namespace {

using Pdf::THandle;
using Pdf::TTypeface;

/// From the middle of a line down to its baseline, at size 1: half of Arial's ascent less half of its descent.
constexpr double BaselineDrop = 0.3465;

/// One character that Cairo rejects would void the whole document.
char32_t NextPrintable(std::string_view AText, std::size_t& AOffset)
{
    const char32_t character = NextCodePoint(AText, AOffset);
    if (character < U' ' || (character >= 0x7F && character < 0xA0))
        return U' ';
    // The mask catches the last two code points of each plane: 0x1FFFF & 0xFFFE is 0xFFFE, just as
    // for U+FFFF.
    const bool isNonCharacter = (character & 0xFFFE) == 0xFFFE || (character >= 0xFDD0 && character <= 0xFDEF);
    return isNonCharacter ? ReplacementCharacter : character;
}

std::string Printable(std::string_view AText)
{
    // The result holds no NUL, so c_str() hands Cairo the whole text.
    std::string printable;
    for (std::size_t offset = 0; offset < AText.size();)
        AppendUtf8(printable, NextPrintable(AText, offset));
    return printable;
}

// Cairo's C code calls this, so no exception may leave it. A failed append becomes a status that
// puts the surface in error, which Finish then reports.
cairo_status_t AppendTo(void* ABytes, const unsigned char* AData, unsigned int ACount) noexcept
{
    try {
        static_cast<std::string*>(ABytes)->append(reinterpret_cast<const char*>(AData), ACount);
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::exception&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

void SetColor(cairo_t* ACanvas, TPdfColor AColor)
{
    // For 0xFF8000 the channels are 255 / 255 = 1, 128 / 255 = 0.502 and 0.
    const auto channel = [AColor](int shift) { return (AColor >> shift & 0xFF) / 255.0; };
    cairo_set_source_rgb(ACanvas, channel(16), channel(8), channel(0));
}

} // namespace

// The order of the members matters. They are destroyed from the last to the first, and a surface
// that was never finished still writes its remaining bytes when it goes, so Bytes must outlive it.
struct TPdfDocument::TState
{
    // Indexed by TPdfFontStyle, so the order must follow that enum.
    std::array<TTypeface, 3> Typefaces{TTypeface(pfsRegular), TTypeface(pfsBold), TTypeface(pfsItalic)};
    std::string Bytes;
    std::vector<std::string> Undrawn;
    THandle<cairo_surface_t, cairo_surface_destroy> Surface;
    THandle<cairo_t, cairo_destroy> Canvas;
};

TPdfDocument::TPdfDocument(double APageWidth, double APageHeight) : FState(std::make_unique<TState>())
{
    // On failure Cairo returns an inert object with an error status rather than null, so the
    // constructor needs no check here.
    FState->Surface.reset(cairo_pdf_surface_create_for_stream(AppendTo, &FState->Bytes, APageWidth, APageHeight));
    FState->Canvas.reset(cairo_create(FState->Surface.get()));
}

TPdfDocument::~TPdfDocument() = default;

void TPdfDocument::Describe(std::string_view ATitle, std::string_view ACreator)
{
    cairo_pdf_surface_set_metadata(FState->Surface.get(), CAIRO_PDF_METADATA_TITLE, Printable(ATitle).c_str());
    cairo_pdf_surface_set_metadata(FState->Surface.get(), CAIRO_PDF_METADATA_CREATOR, Printable(ACreator).c_str());
}

void TPdfDocument::NewPage()
{
    cairo_show_page(FState->Canvas.get());
}

double TPdfDocument::TextWidth(std::string_view AText, const TPdfFont& AFont) const
{
    // FState's constness does not reach what it points to: measuring may add glyphs to the
    // typeface's cache.
    auto& typeface = FState->Typefaces[AFont.Style];
    double width = 0;
    for (std::size_t offset = 0; offset < AText.size();)
        width += typeface.GlyphOf(NextPrintable(AText, offset)).Advance;
    return width * AFont.Size;
}

void TPdfDocument::DrawText(std::string_view AText, const TPdfFont& AFont, const TPdfBox& ABox,
                            TPdfAlignment AAlignment)
{
    auto* canvas = FState->Canvas.get();
    // A text of 100 in a box of 400 starts 150 in. One of 500 gets -50 and sticks out equally on
    // both sides.
    const double indent = AAlignment == palCenter ? (ABox.Width - TextWidth(AText, AFont)) / 2 : 0;
    // Top 50, height 12 and size 10 put the baseline at 50 + 6 + 3.465 = 59.465.
    cairo_move_to(canvas, ABox.Left + indent, ABox.Top + ABox.Height / 2 + BaselineDrop * AFont.Size);
    cairo_set_font_size(canvas, AFont.Size);
    SetColor(canvas, AFont.Color);

    std::string run;
    bool missing = false;
    // Cairo leaves its current point behind the last glyph shown, so the next run continues there.
    const auto showRun = [&] { cairo_show_text(canvas, std::exchange(run, {}).c_str()); };
    for (std::size_t offset = 0; offset < AText.size();) {
        const char32_t character = NextPrintable(AText, offset);
        const auto& glyph = FState->Typefaces[AFont.Style].GlyphOf(character);
        missing |= glyph.Missing;
        // The pending run belongs to the old face and must be shown before the switch. Comparing
        // addresses is enough, since a typeface opens a font only once.
        if (glyph.Face != cairo_get_font_face(canvas)) {
            showRun();
            cairo_set_font_face(canvas, glyph.Face);
        }
        AppendUtf8(run, character);
    }
    showRun();
    if (auto& undrawn = FState->Undrawn; missing && std::ranges::find(undrawn, AText) == undrawn.end())
        undrawn.emplace_back(AText);
}

const std::vector<std::string>& TPdfDocument::UndrawnTexts() const
{
    return FState->Undrawn;
}

void TPdfDocument::DrawLine(TPointF AFrom, TPointF ATo, double AWidth, TPdfColor AColor)
{
    auto* canvas = FState->Canvas.get();
    SetColor(canvas, AColor);
    cairo_set_line_width(canvas, AWidth);
    // DrawText leaves a current point behind; the line starts from an empty path.
    cairo_new_path(canvas);
    cairo_move_to(canvas, AFrom.X, AFrom.Y);
    cairo_line_to(canvas, ATo.X, ATo.Y);
    cairo_stroke(canvas);
}

std::string TPdfDocument::Finish()
{
    cairo_show_page(FState->Canvas.get());
    // Writes the rest of the file through AppendTo, which can still fail, so the statuses are read
    // afterwards.
    cairo_surface_finish(FState->Surface.get());
    for (const auto status : {cairo_status(FState->Canvas.get()), cairo_surface_status(FState->Surface.get())}) {
        if (status != CAIRO_STATUS_SUCCESS)
            throw EPdfError(std::string("The PDF could not be made: ") + cairo_status_to_string(status));
    }
    return std::move(FState->Bytes);
}

} // namespace Kelm
