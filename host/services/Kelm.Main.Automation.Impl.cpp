#include "host/services/Kelm.Main.Automation.Impl.h"

namespace Kelm {
namespace {

class TKelmAutomation : public TInterfacedObject<IKelmAutomation>
{
public:
    TRef<IInterface> BeginAutomation() override { return MakeRef<TKelmAutomationHold>(this); }
    bool IsAutomationActive() override { return FCount > 0; }

private:
    /// Keeps the counter alive, so a hold may outlive every other reference to it.
    class TKelmAutomationHold : public TInterfacedObject<>
    {
    public:
        explicit TKelmAutomationHold(TKelmAutomation* ACounter) : FCounter(ACounter) { ++FCounter->FCount; }
        ~TKelmAutomationHold() override { --FCounter->FCount; }

    private:
        const TRef<TKelmAutomation> FCounter;
    };

    std::atomic<int> FCount = 0;
};

} // namespace

TRef<IKelmAutomation> NewKelmAutomation()
{
    return MakeRef<TKelmAutomation>();
}

} // namespace Kelm
