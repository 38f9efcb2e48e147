/*
 * Copies a rectangle of the root window into 0xRRGGBB values. The call opens a connection of its
 * own, checks that the screen stores its pixels in 32 bits, and clips the area to the screen,
 * since the server refuses to read outside it. The clipped part is then laid into a black image of
 * the size that was asked for. Whatever stops this on the way ends in EScreenImage.
 */
#include "platform/x11/ScreenImage.h"

#include "platform/x11/Connection.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace Kelm {

namespace {

constexpr int TrueColorBits = 32;

/// Screens of fewer colours were last seen long ago; what Xvfb and every driver give today is 32 bits a pixel.
int BitsPerPixel(const xcb_setup_t& ASetup, uint8_t ADepth)
{
    // Depth and storage differ: a screen of depth 24 commonly keeps each pixel in 32 bits, so the
    // size has to be looked up in the server's list.
    for (auto formats = xcb_setup_pixmap_formats_iterator(&ASetup); formats.rem > 0; xcb_format_next(&formats))
        if (formats.data->depth == ADepth)
            return formats.data->bits_per_pixel;
    // A depth that the server doesn't list gives 0, which the caller's comparison with 32 turns
    // away.
    return 0;
}

/// The part of the area that lies on a screen of this size.
TRect OnScreen(const TRect& AArea, int AScreenWidth, int AScreenHeight)
{
    // Both edges are clamped to the same range, so an area wholly beside the screen collapses: on
    // a width of 1280, 1300 to 1400 becomes 1280 to 1280, which is empty.
    return {std::clamp(AArea.Left, 0, AScreenWidth), std::clamp(AArea.Top, 0, AScreenHeight),
            std::clamp(AArea.Right, 0, AScreenWidth), std::clamp(AArea.Bottom, 0, AScreenHeight)};
}

uint32_t PixelAt(const uint8_t* ARow, int AColumn, bool ASwap)
{
    uint32_t value = 0;
    std::memcpy(&value, ARow + static_cast<size_t>(AColumn) * 4, 4);
    // The mask drops the byte above red, which carries no colour. With a swap, 0x33221100 becomes
    // 0x00112233.
    return (ASwap ? __builtin_bswap32(value) : value) & 0xFFFFFF;
}

} // namespace

TScreenImage ReadScreenArea(const TRect& AArea)
{
    if (AArea.IsEmpty())
        throw EScreenImage("the area is empty");
    X11::TConnection x;
    if (!x)
        throw EScreenImage("there is no display");
    const auto screen = X11::Owned(xcb_get_geometry_reply(x.X(), xcb_get_geometry(x.X(), x.Root()), nullptr));
    if (!screen)
        throw EScreenImage("the display gives no size of its screen");
    const auto& setup = *xcb_get_setup(x.X());
    if (BitsPerPixel(setup, screen->depth) != TrueColorBits)
        throw EScreenImage("the screen's pixel format is not one of 32 bits");

    const int width = AArea.Width();
    // Sized by the whole area, not the clipped one, and filled with 0, so that what is never
    // copied stays black.
    TScreenImage image{width, AArea.Height(), std::vector<uint32_t>(size_t(width) * size_t(AArea.Height()), 0)};
    const auto clip = OnScreen(AArea, screen->width, screen->height);
    if (clip.IsEmpty())
        return image;
    const auto reply = X11::Owned(
        xcb_get_image_reply(x.X(),
                            xcb_get_image(x.X(), XCB_IMAGE_FORMAT_Z_PIXMAP, x.Root(), static_cast<int16_t>(clip.Left),
                                          static_cast<int16_t>(clip.Top), static_cast<uint16_t>(clip.Width()),
                                          static_cast<uint16_t>(clip.Height()), ~0u),
                            nullptr));
    // Rows follow each other without padding, because pixels of 4 bytes already end on any
    // boundary that X pads to.
    const size_t stride = size_t(clip.Width()) * 4;
    // The length is compared before the copy, so the loop below stays inside the reply.
    if (!reply || static_cast<size_t>(xcb_get_image_data_length(reply.get())) < stride * size_t(clip.Height()))
        throw EScreenImage("the display gave no image of the area");
    const bool swap =
        (setup.image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST) != (std::endian::native == std::endian::big);
    const uint8_t* data = xcb_get_image_data(reply.get());
    // An area that starts at -10 has its clip at 0, so the reply's first column lands in the
    // image's column 10.
    for (int row = 0; row < clip.Height(); ++row)
        for (int column = 0; column < clip.Width(); ++column)
            image.Pixels[size_t(clip.Top - AArea.Top + row) * size_t(width) + size_t(clip.Left - AArea.Left + column)] =
                PixelAt(data + size_t(row) * stride, column, swap);
    return image;
}

} // namespace Kelm
