// A plug-in on the plug-in base, with a journal and with misbehaviour by file name like the raw one.
#include "common/plugin/Kelm.Plugin.Base.h"
#include "host/tests/modules/Journal.h"

namespace Kelm::Testing {
namespace {

class TJournalPlugin : public TPluginBase
{
    void Init() override
    {
        Note("Init");
        FailIfNamed("FailInit");
        SetLogSource("Journal");
    }

    void Done() override
    {
        Note("Done");
        FailIfNamed("Fail");
    }
};

const TPluginRegistration<TJournalPlugin> Registration;

} // namespace
} // namespace Kelm::Testing
