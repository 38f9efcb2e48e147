// A plug-in that is not built on the plug-in base. Tests install copies of it; its file name says how it misbehaves,
// and it notes each step of its life in the file "journal" of its folder.
#include "common/plugin/Kelm.Plugin.Services.h"
#include "host/tests/modules/Journal.h"
#include "platform/runtime/Export.h"
#include "platform/ui/Menus.h"

namespace Kelm::Testing {
namespace {

struct TLife
{
    TLife() { Note("load"); }
    ~TLife() { Note("free"); }
    void Pinged(IPing&) { Note("ping"); }
} Life;

class TService : public TInterfacedObject<IPing>
{};

/// None of this is ever taken back.
void Litter()
{
    if (auto* item = GetMainFunctions()->AddMenuItem(OwnName()))
        item->OnClick = [] { Note("click"); };
    GetMainFunctions()->RegisterInterface(MakeRef<TService>());
    SubscribeEventHandler<&TLife::Pinged>(&Life, "Pinged");
}

} // namespace

KELM_EXPORT void InitPlugin(const TGetInterface& AGetInterface)
{
    SetHostLookup(AGetInterface);
    Note("init");
    Litter();
    if (IsNamed("Pinned"))
        PinOwnModule();
    FailIfNamed("FailInit");
    GetEventBus()->Publish(GetHostService<IPing>());
}

KELM_EXPORT void Shutdown()
{
    Note("shutdown");
    FailIfNamed("Fail");
}

} // namespace Kelm::Testing
