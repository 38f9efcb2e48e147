#include "sbom/engine/exports/ExportFrame.h"

#include "platform/runtime/Exceptions.h"
#include "sbom/engine/log/SbomLog.h"

namespace Kelm::Sbom {

std::int32_t Refuse(TEngineResult ACode, std::string_view AReason)
{
    LOG.Log(AReason, llError);
    return ACode;
}

std::int32_t Guarded(const Loc::TWording& AFailure, const std::function<std::int32_t()>& ABody) noexcept
{
    try {
        try {
            return ABody();
        } catch (const std::exception& error) {
            return Refuse(erEngineError,
                          Format(RuntimePattern(AFailure.English), ExceptionClassName(error), error.what()));
        }
    } catch (...) {
        return erEngineError; // not even logging works: the memory is gone, or the caller's callback throws
    }
}

} // namespace Kelm::Sbom
