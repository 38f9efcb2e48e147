#include "fuzz/Targets.h"

#include "platform/runtime/Exceptions.h"

namespace Kelm::Fuzz {

TTargets AllTargets()
{
    auto targets = ProtocolTargets();
    targets.merge(TextTargets());
    targets.merge(FileTargets());
    return targets;
}

bool Run(TTarget ATarget, std::string_view AInput)
{
    try {
        ATarget(AInput);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void Require(bool ACondition, const char* AWhat)
{
    if (!ACondition)
        throw std::logic_error(AWhat);
}

} // namespace Kelm::Fuzz
