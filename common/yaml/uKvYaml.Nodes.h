// The base of all YAML nodes, and the scalars. A node belongs to its parent collection or, as a root, to whoever holds
// it. One thread at a time.
//
// A path is a run of ".name" and "[index]" steps; the first point may be left out. A path that leads nowhere gives an
// empty handle, a malformed one raises EkvYamlPathException.
#pragma once

#include "common/yaml/uKvYaml.Notify.h"

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace Kelm::Yaml {

class TkvYamlColl;
class TkvYamlMap;
class TkvYamlValue;

enum TkvYamlType { ytNull, ytInteger, ytFloat, ytString, ytBoolean, ytSeq, ytMap };

// The value of a scalar; the alternatives stand in the order of TkvYamlType.
using TkvYamlVariant = std::variant<std::monostate, std::int64_t, double, std::string, bool>;
using TkvYamlNodePtr = std::unique_ptr<TkvYamlBase>;

[[noreturn]] void RaiseInvalidCast();

class TkvYamlBase
{
public:
    TkvYamlBase(const TkvYamlBase&) = delete;
    TkvYamlBase& operator=(const TkvYamlBase&) = delete;
    virtual ~TkvYamlBase() = default;

    // Reads exactly one scalar or flow collection.
    static TkvYamlNodePtr ParseNew(std::string_view AYaml);

    TkvYamlType YamlType() const { return FType; }
    std::string_view ClassName() const;
    // -1 for a scalar.
    virtual int ChildCount() const { return -1; }
    // Raises for a collection.
    virtual TkvYamlVariant GetAsVariant() const = 0;
    // Takes the value of a scalar of the same kind; anything else raises.
    virtual void Assign(const TkvYamlBase& ASource);
    // A collection is copied through its flow text, so the kinds of its scalars are detected anew.
    virtual TkvYamlNodePtr Clone() const = 0;

    template <class TNode>
    TNode& As()
    {
        auto* node = dynamic_cast<TNode*>(this);
        if (!node)
            RaiseInvalidCast();
        return *node;
    }

    const std::string& Tag() const { return FTag; }
    void SetTag(std::string ATag) { FTag = std::move(ATag); }
    const std::string& Anchor() const { return FAnchor; }
    void SetAnchor(std::string AAnchor) { FAnchor = std::move(AAnchor); }

    TkvYamlColl* Parent() const { return FParent; }
    TkvYamlMap& Root();
    int Index() const;
    std::string Name() const;
    void SetName(std::string AName);
    std::string Path() const;

    TkvYamlRec AsRec() const;
    TkvYamlRec GetByPath(std::string_view APath) const;
    // Assigns to a scalar that exists already.
    void SetByPath(std::string_view APath, TkvYamlValue AValue);
    // The deepest node that exists along the path; APath keeps what is left.
    TkvYamlBase& ResolvePath(std::string& APath);

    // These three act through the parent. A root has none and stays with its holder: Remove gives null, Delete does
    // nothing and MoveTo raises.
    TkvYamlNodePtr Remove();
    void Delete();
    TkvYamlBase& MoveTo(TkvYamlColl& ANewParent);

    // Subscribes to the node at APath, which need not exist yet.
    [[nodiscard]] std::unique_ptr<TkvYamlNotify> AddNotify(std::string APath, TkvYamlNotifyProc ANotifyProc);

    // The bare value of a scalar; the debug text of a collection.
    std::string ToString() const;
    std::string ToDebugString() const;
    std::string ToYamlString(int AIndent = 0) const;
    std::string ToYamlFlow() const;

protected:
    explicit TkvYamlBase(TkvYamlType AType) : FType(AType) {}

    // Consumes the leading step of APath and returns the child it names, or null.
    virtual TkvYamlBase* PathStep(std::string& APath);
    virtual void Notify(TkvYamlBase& AValue, TkvYamlNotification AAction);
    void NotifyChange(TkvYamlNotification AAction) { Notify(*this, AAction); }
    bool IsParsing() const { return FParsing; }

private:
    friend class TkvYamlColl;
    friend class TkvYamlNotifyList;

    const TkvYamlType FType;
    bool FParsing = false;
    TkvYamlColl* FParent = nullptr;
    std::string FTag;
    std::string FAnchor;
    TkvYamlNotifyList FNotifies{*this};
};

// A scalar of any kind.
class TkvYamlValueBase : public TkvYamlBase
{
public:
    static TkvYamlNodePtr Create(TkvYamlVariant AValue);

    TkvYamlVariant GetAsVariant() const override { return FValue; }
    void Assign(const TkvYamlBase& ASource) override;
    TkvYamlNodePtr Clone() const override { return Create(FValue); }

    // Same kind and same value.
    bool Equals(const TkvYamlValueBase& AOther) const { return FValue == AOther.FValue; }
    // How the value of AOther stands to this one. Raises for null and across kinds.
    std::partial_ordering CompareTo(const TkvYamlValueBase& AOther) const;

protected:
    explicit TkvYamlValueBase(TkvYamlVariant AValue);

    const TkvYamlVariant& Stored() const { return FValue; }
    void Store(TkvYamlVariant AValue);

private:
    TkvYamlVariant FValue;
};

template <class T>
class TkvYamlScalar final : public TkvYamlValueBase
{
public:
    explicit TkvYamlScalar(T AValue = {}) : TkvYamlValueBase(std::move(AValue)) {}

    const T& Value() const { return std::get<T>(Stored()); }
    // Reports ynValueChanged when the value differs.
    void SetValue(T AValue) { Store(std::move(AValue)); }
};

using TkvYamlNull = TkvYamlScalar<std::monostate>;
using TkvYamlInt = TkvYamlScalar<std::int64_t>;
using TkvYamlFloat = TkvYamlScalar<double>;
using TkvYamlStr = TkvYamlScalar<std::string>;
using TkvYamlBool = TkvYamlScalar<bool>;

} // namespace Kelm::Yaml
