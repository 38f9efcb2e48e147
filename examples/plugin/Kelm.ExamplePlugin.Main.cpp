// The plug-in that docs/writing-a-plugin.md shows: it counts the changes of the to-do list and offers the count.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.UILanguage.h"
#include "common/plugin/Kelm.Plugin.Base.h"
#include "examples/plugin/Kelm.Example.Intf.h"
#include "todo/contract/Kelm.Drav.Intf.h"

#include <atomic>

namespace Kelm::Example {
namespace {

class TExampleService : public TInterfacedObject<IExampleService>
{
public:
    int TodoChanges() const override { return FChanges; }
    void Count() { ++FChanges; }

private:
    std::atomic<int> FChanges = 0;
};

class TExamplePlugin : public TPluginBase
{
    void Init() override
    {
        SetLogSource("Example");
        ApplyUILanguage();
        GetMainFunctions()->RegisterInterface(FService);
        SubscribeEventHandler<&TExamplePlugin::TodosChanged>(this, "TodosChanged");
    }

    void Done() override // Also runs when Init has thrown.
    {
        UnsubscribeEventHandlers(this);
        GetMainFunctions()->UnregisterInterface(FService);
    }

    // Events arrive on the publisher's thread.
    void TodosChanged(Drav::IDravChangedEvent& AEvent)
    {
        FService->Count();
        PluginLogInfo(Loc::FormatBoth("Log.Changed", "The to-dos in %s have changed.", AEvent.GetTodoDir()));
    }

    const TRef<TExampleService> FService = MakeRef<TExampleService>();
};

const TPluginRegistration<TExamplePlugin> Registration;

} // namespace
} // namespace Kelm::Example
