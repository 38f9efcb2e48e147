// The plug-in that drives TMS SmartSetup's tms from the IDE.
#include "smartsetup/plugin/Kelm.SmartSetupPlugin.h"

namespace Kelm::SmartSetup {
namespace {

const TPluginRegistration<TSmartSetupPlugin> Registration;

} // namespace
} // namespace Kelm::SmartSetup
