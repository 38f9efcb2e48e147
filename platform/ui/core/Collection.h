// An ordered list of published items that a component owns: columns, panels, groups. Main thread only.
#pragma once

#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Events.h"
#include "platform/ui/core/Persistent.h"

#include <cstdint>
#include <typeinfo>
#include <vector>

namespace Kelm {

class TCollection;

class TCollectionItem : public TPersistent
{
public:
    KELM_PUBLISHED
    int Index() const;
    /// Moves the item to that place among the others, kept within the collection.
    void SetIndex(int AIndex);
    /// Unique among all items for the process's lifetime, unlike the item's address, which a later item may take
    /// over: what a load kept aside for an item is found by it.
    std::uint64_t Serial() const { return FSerial; }
    /// Null until the item is added.
    TCollection* Collection() const { return FCollection; }

protected:
    void Changed();
    /// Stores the value and reports the change.
    template <class T>
    void Store(T& AField, const T& AValue)
    {
        AField = AValue;
        Changed();
    }

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    std::uint64_t FSerial = NextSerial();

    static std::uint64_t NextSerial();
};

class TCollection : public TPersistent
{
public:
    KELM_PUBLISHED
    int Count() const { return static_cast<int>(FItems.size()); }
    /// Adds items at the end or deletes them from there; published, so that a path such as "Columns.Count" can size
    /// a collection, and never stored, since a stored form holds the items themselves.
    void SetCount(int ACount);
    TCollectionItem& Item(int AIndex) const;
    TCollectionItem& AddItem();
    void Delete(int AIndex);
    void Clear();
    virtual const TClassInfo& ItemClass() const = 0;

    /// After an item came, went, moved or changed.
    TSignal<> Changed;

protected:
    virtual std::unique_ptr<TCollectionItem> CreateItem() const = 0;

private:
    friend class TCollectionItem;
    std::vector<std::unique_ptr<TCollectionItem>> FItems;
};

template <class TItem>
class TCollectionOf : public TCollection
{
public:
    TItem& operator[](int AIndex) const { return static_cast<TItem&>(Item(AIndex)); }
    TItem& Add() { return static_cast<TItem&>(AddItem()); }
    const TClassInfo& ItemClass() const override { return TItem::StaticClass(); }
    /// Named after its items, as the class library names its collections: TListColumns holds TListColumn items.
    /// A class derived from it keeps its own name.
    std::string ClassName() const override
    {
        return typeid(*this) == typeid(TCollectionOf) ? ItemClass().Name + "s" : TCollection::ClassName();
    }

protected:
    std::unique_ptr<TCollectionItem> CreateItem() const override { return std::make_unique<TItem>(); }
};

} // namespace Kelm
