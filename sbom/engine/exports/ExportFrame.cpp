#include "sbom/engine/exports/ExportFrame.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/log/SbomLog.h"

#include <fmt/core.h>

namespace Kelm::Sbom {

TCopyOutcome CopyToCallerBuffer(std::string_view AText, char16_t* ABuffer, std::int32_t ACapacity)
{
    const auto text = ToUtf16(AText);
    const auto length = static_cast<std::int32_t>(text.size());
    if (ABuffer && ACapacity > 0)
        ABuffer[text.copy(ABuffer, static_cast<std::size_t>(ACapacity) - 1)] = u'\0';
    return {length, !ABuffer || length < ACapacity};
}

std::int32_t Refuse(TEngineResult ACode, std::string_view AReason)
{
    LOG.Log(AReason, llError);
    return ACode;
}

std::int32_t Guarded(std::string_view APrefix, const std::function<std::int32_t()>& ABody) noexcept
{
    try {
        try {
            return ABody();
        } catch (const std::exception& error) {
            return Refuse(erEngineError, fmt::format("{}{} - {}", APrefix, ExceptionClassName(error), error.what()));
        }
    } catch (...) {
        return erEngineError; // not even logging works: the memory is gone, or the caller's callback throws
    }
}

} // namespace Kelm::Sbom
