// Subscriptions to changes of a YAML node. Callbacks run synchronously on the thread that changes the tree. A callback
// may destroy its own subscription; it must not change the tree.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kelm::Yaml {

class TkvYamlBase;
class TkvYamlNotifyList;
class TkvYamlRec;

enum TkvYamlNotification {
    ynValueAdded,
    ynValueDeleted,
    ynValueChanged,
    ynValueReplaced,
    ynSubChanged,
    ynNotifyCreated,
    ynNotifyDestroy,
    ynNotifyMoved
};

// The handle is empty while the subscribed path does not exist.
using TkvYamlNotifyProc = std::function<void(const TkvYamlRec& AValue, TkvYamlNotification AAction)>;

// One subscription. It belongs to the subscriber, who destroys it to unsubscribe, and may outlive its tree.
class TkvYamlNotify
{
public:
    TkvYamlNotify(std::string APath, TkvYamlNotifyProc ANotifyProc, TkvYamlNotifyList& AList);
    TkvYamlNotify(const TkvYamlNotify&) = delete;
    TkvYamlNotify& operator=(const TkvYamlNotify&) = delete;
    ~TkvYamlNotify();

private:
    friend class TkvYamlNotifyList;

    void Fire(TkvYamlNotification AAction) const;
    void MoveTo(TkvYamlNotifyList& AList);
    void LeaveList();

    std::string FPath; // what does not resolve yet; empty when the subscription sits on its node
    TkvYamlNotifyProc FNotifyProc;
    TkvYamlNotifyList* FList;
};

// The subscriptions that sit on one node or wait there for a path below it.
class TkvYamlNotifyList
{
public:
    explicit TkvYamlNotifyList(TkvYamlBase& AOwner) : FOwner(AOwner) {}
    TkvYamlNotifyList(const TkvYamlNotifyList&) = delete;
    TkvYamlNotifyList& operator=(const TkvYamlNotifyList&) = delete;
    ~TkvYamlNotifyList();

    bool IsEmpty() const { return FItems.empty(); }
    std::unique_ptr<TkvYamlNotify> CreateNotify(std::string APath, TkvYamlNotifyProc ANotifyProc);
    void Fire(TkvYamlNotification AAction) const;
    // Moves waiting subscriptions down as far as their paths exist now.
    void ResolvePending();
    // Lets all subscriptions wait in the parent's list for the step that led to this node.
    void HandOver(TkvYamlNotifyList& AParentList, const std::string& AStep);

private:
    friend class TkvYamlNotify;

    TkvYamlBase& FOwner;
    std::vector<TkvYamlNotify*> FItems;
};

} // namespace Kelm::Yaml
