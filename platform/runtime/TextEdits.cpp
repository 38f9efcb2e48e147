#include "platform/runtime/TextEdits.h"

#include <algorithm>

namespace Kelm {

std::string ApplyEdits(std::string_view AText, const TTextEdits& AEdits)
{
    std::string result;
    std::size_t copied = 0;
    for (const auto& edit : AEdits) {
        result.append(AText.substr(copied, edit.Offset - copied));
        result.append(edit.Text);
        copied = edit.Offset + edit.Length;
    }
    result.append(AText.substr(std::min(copied, AText.size())));
    return result;
}

} // namespace Kelm
