#include "workbench/core/Guarded.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/MainThread.h"

namespace Kelm::Workbench {

bool CallGuarded(const std::function<void()>& ACall)
{
    try {
        ACall();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& error) {
        // Only the text is kept: the exception's code may be unloaded by then.
        MainThread::Queue([text = DescribeException(error)] { throw Exception(text); });
        return false;
    }
}

} // namespace Kelm::Workbench
