/*
 * Keeps the items of a collection in order and emits Changed after the list has reached its new
 * state. The collection owns its items through unique_ptr, so an item's address survives a move
 * within the list. Each item points back to its collection and finds its index by searching for
 * itself, which costs time in proportion to the list's length.
 */
#include "platform/ui/core/Collection.h"

#include "platform/ui/core/ClassBuilder.h"
#include "platform/ui/core/Errors.h"
#include "platform/ui/core/Strings.h"

#include <algorithm>
#include <atomic>
#include <fmt/format.h>

namespace Kelm {

const TClassInfo& TCollectionItem::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TCollectionItem, TPersistent>("TCollectionItem").InUnit("System.Classes");
    return info;
}

std::uint64_t TCollectionItem::NextSerial()
{
    // Counts up before returning, so the first serial is 1 and 0 stands for no item.
    static std::atomic<std::uint64_t> last = 0;
    return ++last;
}

int TCollectionItem::Index() const
{
    const auto& items = FCollection->FItems;
    return static_cast<int>(std::ranges::find(items, this, &std::unique_ptr<TCollectionItem>::get) - items.begin());
}

void TCollectionItem::SetIndex(int AIndex)
{
    auto& items = FCollection->FItems;
    const auto from = items.begin() + Index();
    // The item itself is in the list, so the upper bound is at least 0.
    const auto to = items.begin() + std::clamp(AIndex, 0, static_cast<int>(items.size()) - 1);
    // Moving A to 2 in A, B, C, D gives B, C, A, D; the items between shift by one place and keep
    // their order.
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    FCollection->Changed.Emit();
}

void TCollectionItem::Changed()
{
    // An item may be filled in before it is added, when there is nobody to tell.
    if (FCollection)
        FCollection->Changed.Emit();
}

const TClassInfo& TCollection::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TCollection, TPersistent>("TCollection")
                                       .InUnit("System.Classes")
                                       .Property("Count", &TCollection::Count, &TCollection::SetCount)
                                       .NotStored("Count");
    return info;
}

TCollectionItem& TCollection::Item(int AIndex) const
{
    CheckListIndex(AIndex, FItems.size());
    return *FItems[AIndex];
}

TCollectionItem& TCollection::AddItem()
{
    auto& item = *FItems.emplace_back(CreateItem());
    item.FCollection = this;
    Changed.Emit();
    return item;
}

void TCollection::Delete(int AIndex)
{
    CheckListIndex(AIndex, FItems.size());
    FItems.erase(FItems.begin() + AIndex);
    Changed.Emit();
}

void TCollection::SetCount(int ACount)
{
    if (ACount < 0)
        throw EListError(fmt::format("A collection cannot hold {} items", ACount));
    if (ACount == Count())
        return;
    while (Count() < ACount)
        FItems.emplace_back(CreateItem())->FCollection = this;
    // After the loop this can only shorten the list, destroying the items at its end; growing or
    // shrinking by several items emits a single Changed.
    FItems.resize(ACount);
    Changed.Emit();
}

void TCollection::Clear()
{
    FItems.clear();
    Changed.Emit();
}

} // namespace Kelm
