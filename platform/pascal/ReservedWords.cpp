/*
 * Tells reserved words from other names by a binary search for the lower-cased word.
 */
#include "platform/pascal/ReservedWords.h"

#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm::Pascal {

// The binary search below needs this order, so a word added out of place stops the build.
static_assert(std::ranges::is_sorted(ReservedWords));

bool IsReservedWord(std::string_view AWord)
{
    return std::ranges::binary_search(ReservedWords, std::string_view(LowerCase(AWord)));
}

} // namespace Kelm::Pascal
