/*
 * Keeps a stamp of identity, size and time for each followed file, taken right after the IDE saved
 * it, so that a write by anyone else shows as a difference. Follow hangs a notifier on the open
 * module, which takes the stamp after each save, and IsAsSaved compares it with the file on disk.
 */
#include "reload/Kelm.Flinto.OwnSaves.h"

#include "common/plugin/Kelm.Plugin.IdeServices.h"

#include <functional>

namespace Kelm::Flinto {
namespace {

class TSaveNotifier : public TNotifierObject<IOTAModuleNotifier>
{
public:
    explicit TSaveNotifier(std::function<void()> ASaved) : FSaved(std::move(ASaved)) {}

    void AfterSave() override
    {
        if (FSaved)
            FSaved();
    }
    void Destroyed() override { FSaved = nullptr; }

private:
    std::function<void()> FSaved;
};

} // namespace

TOwnSaves::~TOwnSaves()
{
    while (!FFollowed.empty())
        Forget(FFollowed.begin()->first);
}

void TOwnSaves::Follow(const std::string& AKey, const std::string& AFileName)
{
    if (FFollowed.contains(AKey))
        return;
    const auto modules = GetModuleServices();
    // A file whose module is not open yet leaves no entry, so a later call with the same key can
    // try again.
    const auto module = modules ? modules->FindModule(AFileName) : nullptr;
    if (!module)
        return;
    auto& followed = FFollowed[AKey];
    followed.Module = module;
    // The module forgets its notifiers when it goes, and so does this one: only Forget removes it.
    followed.Notifier =
        MakeRef<TSaveNotifier>([this, AKey, AFileName] { FFollowed.at(AKey).Saved = StampOf(AFileName); });
    followed.Index = module->AddNotifier(followed.Notifier);
}

void TOwnSaves::Forget(const std::string& AKey)
{
    const auto followed = FFollowed.extract(AKey);
    if (!followed)
        return;
    auto& [module, notifier, index, saved] = followed.mapped();
    // The entry has already left the map, where the callback would look it up with at() and throw,
    // so the notifier is silenced before anything else.
    notifier->Destroyed();
    if (index >= 0)
        module->RemoveNotifier(index);
}

bool TOwnSaves::IsAsSaved(const std::string& AKey, const std::string& AFileName) const
{
    const auto followed = FFollowed.find(AKey);
    // Before the first save there is no stamp. Without that check, a missing file would equal a
    // missing stamp and pass for saved.
    return followed != FFollowed.end() && followed->second.Saved && StampOf(AFileName) == followed->second.Saved;
}

std::optional<TOwnSaves::TStamp> TOwnSaves::StampOf(const std::string& AFileName)
{
    const auto facts = GetFileFacts(AFileName);
    return facts ? std::optional(TStamp{facts->Identity, facts->Size, facts->Modified}) : std::nullopt;
}

} // namespace Kelm::Flinto
