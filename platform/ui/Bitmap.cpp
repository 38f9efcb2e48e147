/*
 * Keeps a picture as a `QImage` in one fixed pixel format and lends out a canvas that paints
 * straight into it. Whatever replaces the whole image goes through `Assign`, which converts it and
 * ends any painting on the old one. Reading, cropping and encoding can therefore count on that
 * format.
 */
#include "platform/ui/Bitmap.h"

#include "platform/os/FileWrite.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/qt/Graphics.h"

#include <QBuffer>

namespace Kelm {
namespace {

// `IsUniform` reads the pixels as 32-bit values, so another format must keep that size.
constexpr auto PixelFormat = QImage::Format_ARGB32_Premultiplied;

std::optional<TBitmap> UnlessNull(const QImage& AImage)
{
    return AImage.isNull() ? std::nullopt : std::optional(FromQt(AImage));
}

} // namespace

// The order matters: the canvas uses the painter and the painter works on `Image`, so both go
// before the image is replaced. A reference from `Canvas()` is dead afterwards. The ratio of 1
// keeps painting in real pixels; at 2, a picture 32 wide would be painted as 16 units.
void TBitmap::TImpl::Assign(const QImage& AImage)
{
    auto converted = AImage.convertToFormat(PixelFormat);
    Canvas.reset();
    Painter.reset();
    Image = std::move(converted);
    Image.setDevicePixelRatio(1);
}

QImage ToQt(const TBitmap& ABitmap)
{
    return ABitmap.Impl().Image;
}

TBitmap FromQt(const QImage& AImage)
{
    TBitmap bitmap;
    bitmap.Impl().Assign(AImage);
    return bitmap;
}

TBitmap::TBitmap() : FImpl(std::make_unique<TImpl>()) {}

// The product is taken in `size_t`, where it does not overflow as an `int` could. A picture of 2 x
// 3 needs exactly 6 pixels, row by row without gaps; their top byte is ignored and the result is
// opaque.
TBitmap TBitmap::FromRgb(int AWidth, int AHeight, std::span<const std::uint32_t> APixels)
{
    if (AWidth <= 0 || AHeight <= 0 || APixels.size() != std::size_t(AWidth) * std::size_t(AHeight))
        throw Exception(fmt::format("{} pixels make no picture of {} x {}", APixels.size(), AWidth, AHeight));
    const QImage view(reinterpret_cast<const uchar*>(APixels.data()), AWidth, AHeight, AWidth * 4,
                      QImage::Format_RGB32);
    // The view borrows the pixels; Assign converts, and so copies them.
    return FromQt(view);
}

TBitmap::TBitmap(int AWidth, int AHeight) : TBitmap()
{
    SetSize(AWidth, AHeight);
}

TBitmap::TBitmap(const TBitmap& AOther) : TBitmap()
{
    *this = AOther;
}

TBitmap& TBitmap::operator=(const TBitmap& AOther)
{
    FImpl->Assign(AOther.FImpl->Image);
    return *this;
}

TBitmap::~TBitmap() = default;

std::optional<TBitmap> TBitmap::FromBytes(std::string_view ABytes)
{
    return UnlessNull(QImage::fromData(QByteArrayView(ABytes.data(), std::ssize(ABytes))));
}

std::optional<TBitmap> TBitmap::FromFile(const std::string& APath)
{
    return UnlessNull(QImage(ToQt(APath)));
}

// An empty bitmap gives an empty string, as Qt encodes nothing for a null image.
std::string TBitmap::ToPng() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    FImpl->Image.save(&buffer, "PNG");
    return buffer.data().toStdString();
}

void TBitmap::SaveToPng(const std::string& APath) const
{
    ReplaceFileBytes(APath, ToPng());
}

int TBitmap::Width() const
{
    return FImpl->Image.width();
}

int TBitmap::Height() const
{
    return FImpl->Image.height();
}

bool TBitmap::Empty() const
{
    return FImpl->Image.isNull();
}

// The old picture is dropped, not cropped or stretched. Qt leaves a new image's memory
// uninitialised, so it has to be filled.
void TBitmap::SetSize(int AWidth, int AHeight)
{
    FImpl->Assign(QImage(AWidth, AHeight, PixelFormat));
    Clear(clNone);
}

void TBitmap::Clear(TColor AColor)
{
    FImpl->Image.fill(ToQt(AColor));
}

TColor TBitmap::Pixel(int AX, int AY) const
{
    if (!FImpl->Image.valid(AX, AY))
        return clNone;
    const auto color = FImpl->Image.pixelColor(AX, AY);
    return Rgb(color.red(), color.green(), color.blue());
}

int TBitmap::Alpha(int AX, int AY) const
{
    return FImpl->Image.valid(AX, AY) ? qAlpha(FImpl->Image.pixel(AX, AY)) : 0;
}

void TBitmap::SetPixel(int AX, int AY, TColor AColor, int AAlpha)
{
    if (FImpl->Image.valid(AX, AY))
        FImpl->Image.setPixelColor(AX, AY, ToQt(AColor, AAlpha));
}

// Rows of 32-bit pixels have no padding, so one span covers them all, and no unequal neighbours
// means one colour throughout. An empty bitmap counts as uniform.
bool TBitmap::IsUniform() const
{
    const std::span pixels(reinterpret_cast<const QRgb*>(FImpl->Image.constBits()), std::size_t(Width()) * Height());
    return std::ranges::adjacent_find(pixels, std::not_equal_to()) == pixels.end();
}

// The check is needed because Qt copies the whole image when given a null rectangle. Parts of the
// rectangle outside the picture come out transparent.
TBitmap TBitmap::Cropped(const TRect& ARect) const
{
    return ARect.IsEmpty() ? TBitmap() : FromQt(FImpl->Image.copy(ToQt(ARect)));
}

TBitmap TBitmap::Scaled(int AWidth, int AHeight) const
{
    return Empty() ? TBitmap()
                   : FromQt(FImpl->Image.scaled(AWidth, AHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Made at the first call and then kept until `Assign` drops it. An empty bitmap gets a canvas
// without a painter, since Qt cannot paint on a null image.
TCanvas& TBitmap::Canvas()
{
    if (!FImpl->Canvas)
        FImpl->Canvas.emplace(
            TCanvasTarget{Empty() ? nullptr : &FImpl->Painter.emplace(&FImpl->Image), {0, 0, Width(), Height()}});
    return *FImpl->Canvas;
}

} // namespace Kelm
