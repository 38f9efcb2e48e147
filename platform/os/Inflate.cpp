/*
 * Inflates the front of a zlib stream in a single call, straight into a string of the largest size
 * wanted, which is then cut to what came out.
 */
#include "platform/os/Inflate.h"

#include "platform/os/OsErrorTexts.h"
#include "platform/runtime/ScopeGuard.h"

#define ZLIB_CONST
#include <zlib.h>

namespace Kelm {

std::string InflateStart(std::string_view ACompressed, std::size_t AMaxSize)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw std::bad_alloc();
    const TScopeGuard end([&] { inflateEnd(&stream); });

    std::string content(AMaxSize, '\0');
    stream.next_in = reinterpret_cast<const Bytef*>(ACompressed.data());
    stream.avail_in = static_cast<uInt>(ACompressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(content.data());
    stream.avail_out = static_cast<uInt>(content.size());
    const int status = inflate(&stream, Z_SYNC_FLUSH);
    // Z_OK with a full buffer is a success: of 300 bytes with AMaxSize 100, the first 100 are
    // returned. Room left without Z_STREAM_END means that the input ran out.
    if (status != Z_STREAM_END && (status != Z_OK || stream.avail_out > 0)) {
        if (stream.msg) // zlib's own words
            throw EReadError(stream.msg, ErrorInvalidData);
        throw EReadError(OsText(OsWordings::InflateIncomplete), ErrorInvalidData);
    }
    content.resize(stream.total_out);
    return content;
}

} // namespace Kelm
