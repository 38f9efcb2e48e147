#include "platform/x11/WindowImage.h"

#include "platform/x11/Connection.h"

#include <xcb/composite.h>

#include <bit>
#include <cstring>
#include <thread>

namespace Kelm {

namespace {

using namespace std::chrono_literals;

/// For the program to paint what other windows covered, once the server keeps its pixels apart.
constexpr auto Repaint = 150ms;

void RequireComposite(X11::TConnection& AX)
{
    const auto* extension = xcb_get_extension_data(AX.X(), &xcb_composite_id);
    if (!extension || !extension->present)
        throw EWindowImage("the display cannot keep a window's pixels apart (no Composite extension)");
    // The extension answers nothing until a client has said which version it speaks.
    std::free(xcb_composite_query_version_reply(AX.X(), xcb_composite_query_version(AX.X(), 0, 4), nullptr));
}

uint32_t Pixel(const uint8_t* AData, size_t AIndex, bool ASwap)
{
    uint32_t value = 0;
    std::memcpy(&value, AData + AIndex * 4, 4);
    return (ASwap ? __builtin_bswap32(value) : value) & 0xFFFFFF;
}

} // namespace

TWindowImage ReadWindowImage(uint32_t AWindow)
{
    X11::TConnection x;
    if (!x)
        throw EWindowImage("there is no display");
    RequireComposite(x);
    const auto frame = x.Exists(AWindow) ? x.TopOf(AWindow) : 0;
    if (frame == 0)
        throw EWindowImage("the window is gone");
    // A minimised window's frame may stay mapped, but holds nothing to show.
    if (!x.IsViewable(frame) || !x.IsViewable(AWindow))
        throw EWindowImage("the window is not shown");
    const auto place = x.Geometry(frame);
    if (!place || place->IsEmpty())
        throw EWindowImage("the window has no area");

    // Ours lasts as long as this connection does; the window manager's own, if it has one, stays.
    xcb_composite_redirect_window(x.X(), frame, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    const auto pixmap = xcb_generate_id(x.X());
    xcb_composite_name_window_pixmap(x.X(), frame, pixmap);
    x.Flush();
    std::this_thread::sleep_for(Repaint);
    const auto reply = X11::Owned(xcb_get_image_reply(x.X(),
                                                      xcb_get_image(x.X(), XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0,
                                                                    static_cast<uint16_t>(place->Width()),
                                                                    static_cast<uint16_t>(place->Height()), ~0u),
                                                      nullptr));
    xcb_free_pixmap(x.X(), pixmap);
    const size_t count = size_t(place->Width()) * size_t(place->Height());
    if (!reply || static_cast<size_t>(xcb_get_image_data_length(reply.get())) < count * 4)
        throw EWindowImage("the display gave no image of the window");

    const auto& setup = *xcb_get_setup(x.X());
    const bool swap =
        (setup.image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST) != (std::endian::native == std::endian::big);
    TWindowImage image{*place, std::vector<uint32_t>(count)};
    const auto* data = xcb_get_image_data(reply.get());
    for (size_t index = 0; index < count; ++index)
        image.Pixels[index] = Pixel(data, index, swap);
    return image;
}

} // namespace Kelm
