// The entry of the host package.
#include "host/package/Kelm.Main.Wizard.h"
#include "platform/runtime/Export.h"

namespace Kelm {
namespace {

TKelmHost Host;

} // namespace

/// Throws when the suite cannot come up; the IDE reports that.
KELM_EXPORT void Register()
{
    RegisterPackageWizard(MakeRef<TKelmMainWizard>(Host));
}

} // namespace Kelm
