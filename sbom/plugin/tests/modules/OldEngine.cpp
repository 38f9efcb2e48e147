// An engine as built before the contract check, or of an older contract: the binding must not call it.
#include "platform/runtime/Export.h"

#include <cstdint>

#ifdef CONTRACT_VERSION
KELM_EXPORT std::int32_t SBOM_GetContractVersion() noexcept
{
    return CONTRACT_VERSION;
}
#endif

KELM_EXPORT std::int32_t SBOM_GenerateFromProject(const char16_t*, const char16_t*, const char16_t*, char16_t*,
                                                  std::int32_t, char16_t*, std::int32_t, std::int32_t*) noexcept
{
    return 0;
}
