// How values leave and enter a YAML tree: TkvYamlRec is a handle on a node or on nothing, TkvYamlValue owns a new node
// on its way into a collection. One thread at a time.
#pragma once

#include "common/yaml/uKvYaml.Nodes.h"
#include "platform/runtime/DateTime.h"

#include <concepts>
#include <optional>

namespace Kelm::Yaml {

class TkvYamlSeq;

// Valid as long as its node. Reads that need a node raise "YAML value not found" on an empty handle.
class TkvYamlRec
{
public:
    TkvYamlRec() = default;
    explicit TkvYamlRec(TkvYamlBase* AElement) : FValue(AElement) {}

    bool Exists() const { return FValue != nullptr; }
    bool HasChildren() const { return FValue && FValue->ChildCount() > 0; }
    TkvYamlBase& Value() const;
    TkvYamlType YamlType() const { return Value().YamlType(); }
    TkvYamlRec GetByPath(std::string_view APath) const { return Value().GetByPath(APath); }

    // Never raises. T is bool, int, std::int64_t, double, std::string or TTimePoint. Nothing is turned into text or
    // read from it, but an integer serves as a double, its low 32 bits as an int, and ISO 8601 text as a time.
    template <class T>
    std::optional<T> TryGet() const;
    TkvYamlSeq* TryGetSeq() const;
    TkvYamlMap* TryGetMap() const;

    // Like TryGet, but another kind raises EInvalidCast.
    template <class T>
    T As() const
    {
        if (auto value = TkvYamlRec(&Value()).TryGet<T>())
            return *std::move(value);
        RaiseInvalidCast();
    }
    // The zero time for a string that is no date.
    TTimePoint AsDateTime() const;
    // Null for an empty handle; another kind raises EInvalidCast.
    TkvYamlSeq* AsSeq() const;
    TkvYamlMap* AsMap() const;
    TkvYamlVariant AsVariant() const { return Value().GetAsVariant(); }
    // Like AsVariant, but empty for a collection and an empty handle.
    TkvYamlVariant AsTValue() const;

    std::string ToString() const { return Value().ToString(); }
    std::string ToDebugString() const { return "Rec " + Value().ToDebugString(); }
    std::string ToYamlString() const { return Value().ToYamlString(); }

    // Scalars only. Values of different kinds are unequal and cannot be ordered.
    bool operator==(const TkvYamlRec& AOther) const;
    std::partial_ordering operator<=>(const TkvYamlRec& AOther) const;

private:
    TkvYamlBase* FValue = nullptr;
};

// Converts implicitly from plain values, so that map.Add("port", 8080) reads naturally.
class TkvYamlValue
{
public:
    TkvYamlValue(TkvYamlVariant AValue) : FNode(TkvYamlValueBase::Create(std::move(AValue))) {}
    TkvYamlValue(std::nullptr_t) : TkvYamlValue(TkvYamlVariant()) {}
    TkvYamlValue(bool AValue) : TkvYamlValue(TkvYamlVariant(AValue)) {}
    TkvYamlValue(std::integral auto AValue) : TkvYamlValue(TkvYamlVariant(static_cast<std::int64_t>(AValue))) {}
    TkvYamlValue(double AValue) : TkvYamlValue(TkvYamlVariant(AValue)) {}
    TkvYamlValue(std::string AValue) : TkvYamlValue(TkvYamlVariant(std::move(AValue))) {}
    TkvYamlValue(const char* AValue) : TkvYamlValue(std::string(AValue)) {}
    // ISO 8601 text in local time.
    TkvYamlValue(TTimePoint AValue);
    // No node stands for null.
    template <std::derived_from<TkvYamlBase> TNode>
    TkvYamlValue(std::unique_ptr<TNode> ANode) : FNode(std::move(ANode))
    {
        CheckAdoptable();
    }

    TkvYamlBase& Node() const { return *FNode; }
    TkvYamlNodePtr Release() { return std::move(FNode); }

private:
    void CheckAdoptable();

    TkvYamlNodePtr FNode;
};

// One child of a collection, as its iterator gives it.
struct TkvYamlPair
{
    int Index = 0;
    std::string Name;
    TkvYamlRec Value;

    std::string ToString(std::string_view ASeparator) const;
    std::string ToDebugString() const { return "Pair " + Value.Value().ToDebugString(); }
    std::string ToYamlString() const { return Name + ": " + Value.ToYamlString(); }
};

} // namespace Kelm::Yaml
