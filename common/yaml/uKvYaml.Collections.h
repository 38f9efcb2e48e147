// YAML sequences and mappings. Both own their children and keep their order. One thread at a time.
#pragma once

#include "common/yaml/uKvYaml.Rec.h"

#include <unordered_map>
#include <vector>

namespace Kelm::Yaml {

class TkvYamlColl : public TkvYamlBase
{
public:
    // Reads the child count afresh at every step.
    struct TEnumerator
    {
        const TkvYamlColl* Owner;
        int Index;

        TkvYamlPair operator*() const { return {Index, Owner->ChildName(Index), Owner->Item(Index)}; }
        void operator++() { ++Index; }
        bool operator==(std::default_sentinel_t) const { return !Owner->Exists(Index); }
    };

    ~TkvYamlColl() override;

    // Fills the collection from the first document of the text and reports one change. A map takes nothing from a
    // text that holds no mapping; a sequence takes such a value as its item. Raises EkvYamlParseException.
    void Parse(std::string_view AYaml, bool AAppend = false);

    int ChildCount() const override { return static_cast<int>(FEntries.size()); }
    TkvYamlVariant GetAsVariant() const override;
    TkvYamlNodePtr Clone() const override;
    TEnumerator begin() const { return {this, 0}; }
    std::default_sentinel_t end() const { return {}; }

    bool Exists(int AIndex) const { return AIndex >= 0 && AIndex < ChildCount(); }
    // Empty outside the collection.
    TkvYamlRec Item(int AIndex) const;
    TkvYamlRec FirstChild() const { return Item(0); }
    TkvYamlRec LastChild() const { return Item(ChildCount() - 1); }
    TkvYamlRec OnlyChild() const;
    TkvYamlRec First(const std::function<bool(const TkvYamlRec&)>& APredicate) const;
    int IndexOf(const TkvYamlBase& AElement) const;
    int IndexOfValue(const TkvYamlValue& AValue) const;

    // The entry's name in a map, "[index]" in a sequence.
    std::string ChildName(int AIndex) const;
    void SetChildName(int AIndex, std::string AName);
    std::string PathOfChild(int AIndex) const;

    // A scalar of the same kind stays and takes the value, so its subscriptions stay too; anything else is replaced.
    void SetItem(int AIndex, TkvYamlValue AValue);
    void ReplaceItem(int AIndex, TkvYamlValue AValue);

    using TkvYamlBase::Delete;
    using TkvYamlBase::Remove;
    // Hands the child to the caller without reporting a change; null outside the collection.
    TkvYamlNodePtr Remove(int AIndex);
    bool Delete(int AIndex);
    void Clear();

    // The parent, for stepping back up while building a tree; null at a root.
    TkvYamlSeq* EndSeq() const;
    TkvYamlMap* EndMap() const;

    // Set by every reported change in or below the collection, cleared by Parse.
    bool Modified() const { return FModified; }
    void SetModified(bool AValue) { FModified = AValue; }

protected:
    struct TEntry
    {
        std::string Name; // empty in a sequence
        TkvYamlNodePtr Node;
    };

    using TkvYamlBase::TkvYamlBase;

    void Notify(TkvYamlBase& AValue, TkvYamlNotification AAction) override;
    TkvYamlBase& Append(std::string AName, TkvYamlValue AValue);
    std::vector<TEntry> TakeEntries();
    int FirstIndexOf(std::string_view AName) const;

private:
    friend class TkvYamlBase;

    void CheckIndex(int AIndex) const;
    void TakeParsed(TkvYamlNodePtr ANode);
    void HandOverSubscriptions(int AIndex);
    void DropNameIndex();

    std::vector<TEntry> FEntries;
    // Name to first position. It covers the first FIndexedCount entries and is completed by the next lookup.
    mutable std::unordered_map<std::string, int> FNameIndex;
    mutable int FIndexedCount = 0;
    bool FModified = false;
};

class TkvYamlSeq final : public TkvYamlColl
{
public:
    TkvYamlSeq() : TkvYamlColl(ytSeq) {}
    explicit TkvYamlSeq(std::string_view AYaml) : TkvYamlSeq() { Parse(AYaml); }
    explicit TkvYamlSeq(std::vector<TkvYamlValue> AItems);

    // These two return the sequence itself, for chaining.
    TkvYamlSeq& Add(TkvYamlValue AValue);
    TkvYamlSeq& AddUnique(TkvYamlValue AValue);
    // These two return the new child.
    TkvYamlSeq& AddSeq();
    TkvYamlMap& AddMap();

protected:
    TkvYamlBase* PathStep(std::string& APath) override;
};

// Names are case-sensitive and may repeat; a lookup finds the first entry of a name.
class TkvYamlMap final : public TkvYamlColl
{
public:
    using TOnChange = std::function<void(TkvYamlMap& ASender, const TkvYamlBase& AItem, TkvYamlNotification AAction)>;

    TkvYamlMap() : TkvYamlColl(ytMap) {}
    explicit TkvYamlMap(std::string_view AYaml) : TkvYamlMap() { Parse(AYaml); }

    using TkvYamlColl::Delete;
    using TkvYamlColl::Exists;
    using TkvYamlColl::IndexOf;
    using TkvYamlColl::Remove;
    int IndexOf(std::string_view AName) const { return FirstIndexOf(AName); }
    bool Exists(std::string_view AName) const { return IndexOf(AName) >= 0; }
    TkvYamlRec GetChild(std::string_view AName) const { return Item(IndexOf(AName)); }
    void SetChild(std::string AName, TkvYamlValue AValue);
    TkvYamlNodePtr Remove(std::string_view AName) { return Remove(IndexOf(AName)); }
    bool Delete(std::string_view AName) { return Delete(IndexOf(AName)); }

    // These return the map itself, for chaining.
    TkvYamlMap& Add(std::string AName, TkvYamlValue AValue, bool ACondition = true);
    TkvYamlMap& AddDateTime(std::string AName, TTimePoint AValue, bool AUTC);
    // Maps of the same name are merged in turn; any other entry of AMap wins.
    TkvYamlMap& Merge(std::unique_ptr<TkvYamlMap> AMap);
    TkvYamlMap& Merge(std::string_view AYaml);

    // These return the child; Seq and Map add it only when the name is missing.
    TkvYamlSeq& AddSeq(std::string AName);
    TkvYamlMap& AddMap(std::string AName);
    TkvYamlSeq& Seq(std::string AName);
    TkvYamlMap& Map(std::string AName);

    // Hears of every change in or below the map.
    TOnChange OnChange;

protected:
    TkvYamlBase* PathStep(std::string& APath) override;
    void Notify(TkvYamlBase& AValue, TkvYamlNotification AAction) override;

private:
    void MergeEntries(TkvYamlMap& ASource);
};

} // namespace Kelm::Yaml
