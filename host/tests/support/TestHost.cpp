#include "host/tests/support/TestHost.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "host/services/Kelm.Main.Automation.Impl.h"
#include "host/services/Kelm.Main.EventBus.Impl.h"
#include "host/services/Kelm.Main.MainFunctions.h"
#include "tests/support/TestSupport.h"

namespace Kelm::Testing {

TTestHost::TTestHost()
    : FLogger([this](const auto& lines) {
          const auto withoutTime = [](const std::string& AText) { return AText.substr(AText.find(' ') + 1); };
          for (const auto& line : lines) {
              FLog.push_back(withoutTime(line.Text()));
              FEnglishLog.push_back(withoutTime(line.EnglishText()));
          }
      })
{
    FRegistry.Add(MakeRef<TKelmMainFunctions>(FRegistry, FLogger, nullptr));
    FRegistry.Add(MakeRef<TKelmEventBus>(FLogger));
    FRegistry.Add(NewKelmAutomation());
    SetHostLookup(FRegistry.Lookup());
    // The texts of this program's windows, as the run asks for them; a test may still choose its own.
    Loc::SetGerman(RunInGerman());
}

TTestHost::~TTestHost()
{
    SetHostLookup({});
    SetLogSource(DefaultLogSource);
    // The program's own language again, for a later test in the same process that runs without a host.
    Loc::SetGerman(false);
}

const std::vector<std::string>& TTestHost::Log()
{
    FLogger.Drain();
    return FLog;
}

const std::vector<std::string>& TTestHost::EnglishLog()
{
    FLogger.Drain();
    return FEnglishLog;
}

} // namespace Kelm::Testing
