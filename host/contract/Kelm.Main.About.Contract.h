// What the host passes to the module that shows the about dialog. The host owns everything the records point to, and
// only for the duration of the call. Texts are UTF-16; any of them may be null.
#pragma once

#include <cstdint>

namespace Kelm {

class TBitmap;

#pragma pack(push, 1)

struct TKelmPluginInfo
{
    const char16_t* PluginName = nullptr;
    const char16_t* Version = nullptr;
    const char16_t* WebURL = nullptr;
    const TBitmap* Image = nullptr;
};

struct TKelmAboutInfo
{
    std::int32_t StructSize = sizeof(TKelmAboutInfo);
    const char16_t* ProductName = nullptr;
    const char16_t* Version = nullptr;
    const char16_t* Company = nullptr;
    const char16_t* Copyright = nullptr;
    const char16_t* Website = nullptr;
    std::int32_t PluginCount = 0;
    const TKelmPluginInfo* Plugins = nullptr;
    const char16_t* LanguageTag = nullptr; ///< "de" or "en".
};

#pragma pack(pop)

static_assert(sizeof(TKelmPluginInfo) == 32 && sizeof(TKelmAboutInfo) == 64);

/// Shows the dialog modally over the window with that handle. Answers -1 when it was closed with its button, and 0
/// when it was closed in another way or failed.
using TShowKelmAboutDialog = std::int32_t(std::uintptr_t AParent, const TKelmAboutInfo* AInfo);

} // namespace Kelm
