/*
 * Ties subscriptions to YAML nodes and calls them back when something happens there. A list keeps
 * raw pointers to subscriptions that their subscribers own, and each subscription points back to
 * its list, so whichever dies first clears the link in the other. A subscription whose path does
 * not resolve yet waits on a node higher up, and MoveTo carries it from list to list.
 */
#include "common/yaml/uKvYaml.Notify.h"

#include "common/yaml/uKvYaml.Errors.h"
#include "common/yaml/uKvYaml.Rec.h"

#include <algorithm>

namespace Kelm::Yaml {

TkvYamlNotify::TkvYamlNotify(std::string APath, TkvYamlNotifyProc ANotifyProc, TkvYamlNotifyList& AList)
    : FPath(std::move(APath)), FNotifyProc(std::move(ANotifyProc)), FList(&AList)
{
    AList.FItems.push_back(this);
}

TkvYamlNotify::~TkvYamlNotify()
{
    LeaveList();
}

void TkvYamlNotify::Fire(TkvYamlNotification AAction) const
{
    // A copy, because the callback may destroy this subscription.
    const auto callback = FNotifyProc;
    callback(TkvYamlRec(FPath.empty() ? &FList->FOwner : nullptr), AAction);
}

// FList must name the new list before Fire, which reads the owner through it. Firing comes last
// because the callback may destroy this object.
void TkvYamlNotify::MoveTo(TkvYamlNotifyList& AList)
{
    LeaveList();
    FList = &AList;
    AList.FItems.push_back(this);
    Fire(ynNotifyMoved);
}

void TkvYamlNotify::LeaveList()
{
    if (FList)
        std::erase(FList->FItems, this);
    FList = nullptr;
}

TkvYamlNotifyList::~TkvYamlNotifyList()
{
    Fire(ynNotifyDestroy);
    for (auto* item : FItems)
        item->FList = nullptr;
}

std::unique_ptr<TkvYamlNotify> TkvYamlNotifyList::CreateNotify(std::string APath, TkvYamlNotifyProc ANotifyProc)
{
    auto subscription = std::make_unique<TkvYamlNotify>(std::move(APath), std::move(ANotifyProc), *this);
    subscription->Fire(ynNotifyCreated);
    return subscription;
}

void TkvYamlNotifyList::Fire(TkvYamlNotification AAction) const
{
    // Backwards, so that a subscription may leave the list from its callback.
    for (auto i = FItems.size(); i-- > 0;)
        if (i < FItems.size())
            FItems[i]->Fire(AAction);
}

void TkvYamlNotifyList::ResolvePending()
{
    // Runs over a copy, since MoveTo and the callbacks remove items from FItems. The search
    // compares pointers only, so an item destroyed meanwhile is skipped before it is dereferenced.
    for (auto* item : std::vector(FItems)) {
        if (std::ranges::find(FItems, item) == FItems.end() || item->FPath.empty())
            continue;
        // Resolved on a copy, so a throw leaves the stored path whole.
        auto rest = item->FPath;
        TkvYamlBase* node = nullptr;
        try {
            node = &FOwner.ResolvePath(rest);
        } catch (const Exception&) {
            // The new child has another shape than the path expects. That is no reason to fail the addition.
            continue;
        }
        item->FPath = std::move(rest);
        if (node != &FOwner)
            item->MoveTo(node->FNotifies);
    }
}

void TkvYamlNotifyList::HandOver(TkvYamlNotifyList& AParentList, const std::string& AStep)
{
    // MoveTo takes the front item out, which ends the loop and keeps the order.
    while (!FItems.empty()) {
        auto* item = FItems.front();
        item->FPath.insert(0, AStep);
        item->MoveTo(AParentList);
    }
}

} // namespace Kelm::Yaml
