/*
 * Makes identifiers from RandomBytes and writes them as text, with the dashes placed by the same
 * Layout that Parse reads by.
 */
#include "platform/runtime/Guid.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Hash.h"

#include <algorithm>

namespace Kelm {

TGuid TGuid::New()
{
    TGuid guid;
    std::ranges::copy(RandomBytes(guid.FBytes.size()), guid.FBytes.begin());
    // The high half becomes the version digit: 0xAB turns into 0x4B.
    guid.FBytes[6] = (guid.FBytes[6] & 0x0F) | 0x40;
    guid.FBytes[8] = (guid.FBytes[8] & 0x3F) | 0x80;
    return guid;
}

std::string TGuid::ToString() const
{
    return '{' + ToBareString() + '}';
}

std::string TGuid::ToBareString() const
{
    auto text = UpperCase(HexEncode(std::string(FBytes.begin(), FBytes.end())));
    // Going left to right, each insertion shifts the rest into its final position.
    for (size_t i = 0; i < Layout.size(); ++i)
        if (Layout[i] == '-')
            text.insert(i, 1, '-');
    return text;
}

} // namespace Kelm
