// A PDF document of lines and single-line texts. Measures are points, from the top left corner of the page. One
// thread at a time for each document.
//
// The typeface is Arial or what the system offers in its place (Liberation Sans has the same measures). Characters it
// lacks come from other installed fonts, and all fonts are embedded. Text is set left to right, without shaping.
#pragma once

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

struct EPdfError : Exception
{
    using Exception::Exception;
};

/// 0xRRGGBB
using TPdfColor = std::uint32_t;

enum TPdfFontStyle { pfsRegular, pfsBold, pfsItalic };
enum TPdfAlignment { palLeft, palCenter };

struct TPdfFont
{
    double Size = 10;
    TPdfFontStyle Style = pfsRegular;
    TPdfColor Color = 0;
};

struct TPdfBox
{
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

class TPdfDocument
{
public:
    /// Begins the first page. Throws EPdfError when the system has no fonts.
    TPdfDocument(double APageWidth, double APageHeight);
    ~TPdfDocument();

    /// What a viewer shows as the document's properties.
    void Describe(std::string_view ATitle, std::string_view ACreator);
    void NewPage();

    double TextWidth(std::string_view AText, const TPdfFont& AFont) const;
    /// One line, centred in the box's height and not clipped. Control characters show as blanks.
    void DrawText(std::string_view AText, const TPdfFont& AFont, const TPdfBox& ABox,
                  TPdfAlignment AAlignment = palLeft);
    /// The texts drawn so far that hold characters which no installed font has, each once: the reader sees empty
    /// boxes in their place.
    const std::vector<std::string>& UndrawnTexts() const;
    void DrawLine(TPointF AFrom, TPointF ATo, double AWidth, TPdfColor AColor);

    /// Ends the document and returns the bytes of its file. Throws EPdfError if anything has gone wrong so far.
    std::string Finish();

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

} // namespace Kelm
