/*
 * Gives all nodes their navigation, path lookup, removal and change reports, and stores and
 * compares the values of scalars. A node knows only its parent, so its index, name and path are
 * found by asking the parent to search its entries. ResolvePath walks down by calling PathStep on
 * one node after another, and the other path methods build on it. A new scalar value goes through
 * Store, whose report climbs the parent links in Notify.
 */
#include "common/yaml/uKvYaml.Nodes.h"

#include "common/yaml/uKvYaml.Collections.h"
#include "common/yaml/uKvYaml.Errors.h"
#include "platform/runtime/Unicode.h"

#include <fmt/core.h>

#include <array>

namespace Kelm::Yaml {

void RaiseInvalidCast()
{
    throw EInvalidCast("Invalid class typecast");
}

TkvYamlNodePtr TkvYamlBase::ParseNew(std::string_view AYaml)
{
    // The brackets make the text the content of a flow sequence, so counting the items shows
    // whether it held exactly one value: "1, 2" gives two and raises.
    TkvYamlSeq values(fmt::format("[{}]", AYaml));
    if (values.ChildCount() != 1)
        throw EkvYamlException("Invalid YAML value");
    return values.Remove(0);
}

std::string_view TkvYamlBase::ClassName() const
{
    // Indexed by FType, so the order must follow TkvYamlType.
    static constexpr std::array Names{"TkvYamlNull", "TkvYamlInt", "TkvYamlFloat", "TkvYamlStr",
                                      "TkvYamlBool", "TkvYamlSeq", "TkvYamlMap"};
    return Names[FType];
}

void TkvYamlBase::Assign(const TkvYamlBase& ASource)
{
    throw EConvertError(fmt::format("Cannot assign a {} to a {}", ASource.ClassName(), ClassName()));
}

TkvYamlMap& TkvYamlBase::Root()
{
    // Raises EInvalidCast when the topmost node is not a map.
    return FParent ? FParent->Root() : As<TkvYamlMap>();
}

int TkvYamlBase::Index() const
{
    return FParent ? FParent->IndexOf(*this) : -1;
}

std::string TkvYamlBase::Name() const
{
    return FParent ? FParent->ChildName(Index()) : std::string();
}

void TkvYamlBase::SetName(std::string AName)
{
    if (!FParent)
        throw EkvYamlPathException("cannot set name of root", "");
    FParent->SetChildName(Index(), std::move(AName));
}

std::string TkvYamlBase::Path() const
{
    return FParent ? FParent->Path() + FParent->PathOfChild(Index()) : std::string();
}

TkvYamlRec TkvYamlBase::AsRec() const
{
    // Handles are shallow, like pointers: one type serves readers and writers.
    return TkvYamlRec(const_cast<TkvYamlBase*>(this));
}

TkvYamlRec TkvYamlBase::GetByPath(std::string_view APath) const
{
    std::string rest(APath);
    auto& node = AsRec().Value().ResolvePath(rest);
    // Anything left in rest is a step that found no child, so the node reached is not the one
    // asked for.
    return TkvYamlRec(rest.empty() ? &node : nullptr);
}

void TkvYamlBase::SetByPath(std::string_view APath, TkvYamlValue AValue)
{
    const auto target = GetByPath(APath);
    if (!target.Exists())
        throw EkvYamlPathException("path not found (SetByPath requires existing child)", APath);
    target.Value().Assign(AValue.Node());
}

TkvYamlBase& TkvYamlBase::ResolvePath(std::string& APath)
{
    auto* node = this;
    while (!APath.empty()) {
        auto* child = node->PathStep(APath);
        // The failed step stays in APath, which is how callers learn that the path was not fully
        // resolved.
        if (!child)
            break;
        node = child;
    }
    return *node;
}

TkvYamlBase* TkvYamlBase::PathStep(std::string& APath)
{
    // A lone point means the node itself. Any other step below a scalar raises, so .a.b raises if
    // a is a scalar but gives an empty handle if a is missing.
    if (APath != ".")
        throw EkvYamlPathException("simple YAML value cannot have children", APath);
    APath.clear();
    return this;
}

TkvYamlNodePtr TkvYamlBase::Remove()
{
    return FParent ? FParent->Remove(Index()) : nullptr;
}

void TkvYamlBase::Delete()
{
    if (FParent)
        FParent->Delete(Index());
}

TkvYamlBase& TkvYamlBase::MoveTo(TkvYamlColl& ANewParent)
{
    if (!FParent)
        throw EkvYamlException("Cannot move a YAML root; add it instead");
    // Moving a node below itself would make it its own owner, so the new parent and all its
    // ancestors are checked before anything is detached.
    for (const TkvYamlBase* node = &ANewParent; node; node = node->FParent)
        if (node == this)
            throw EkvYamlException("Cannot move a YAML object into itself");
    // The name must be read before Remove, because a detached node has none.
    auto name = Name();
    ANewParent.Append(std::move(name), Remove());
    return *this;
}

std::unique_ptr<TkvYamlNotify> TkvYamlBase::AddNotify(std::string APath, TkvYamlNotifyProc ANotifyProc)
{
    // The subscription is kept at the deepest existing node, together with the rest of the path.
    // An empty rest means the target exists.
    auto& node = ResolvePath(APath);
    return node.FNotifies.CreateNotify(std::move(APath), std::move(ANotifyProc));
}

void TkvYamlBase::Notify(TkvYamlBase& AValue, TkvYamlNotification AAction)
{
    // When .a.b changes, b fires the action itself, while a and the root fire ynSubChanged. A
    // deletion is left out there because TkvYamlColl::Delete sends ynSubChanged once the child is
    // gone.
    if (&AValue == this)
        FNotifies.Fire(AAction);
    else if (!FParsing && AAction != ynValueDeleted)
        FNotifies.Fire(ynSubChanged);
    if (FParent && !FParsing)
        static_cast<TkvYamlBase*>(FParent)->Notify(AValue, AAction);
}

TkvYamlValueBase::TkvYamlValueBase(TkvYamlVariant AValue)
    : TkvYamlBase(static_cast<TkvYamlType>(AValue.index())), FValue(std::move(AValue))
{}

TkvYamlNodePtr TkvYamlValueBase::Create(TkvYamlVariant AValue)
{
    const auto create = []<class T>(T& AHeld) -> TkvYamlNodePtr {
        return std::make_unique<TkvYamlScalar<T>>(std::move(AHeld));
    };
    // visit picks the node class from the alternative held: an int64_t becomes a TkvYamlInt.
    return std::visit(create, AValue);
}

void TkvYamlValueBase::Assign(const TkvYamlBase& ASource)
{
    // Kinds are not converted: assigning an integer to a float raises EConvertError in the base.
    if (ASource.YamlType() == YamlType())
        Store(ASource.GetAsVariant());
    else
        TkvYamlBase::Assign(ASource);
}

std::partial_ordering TkvYamlValueBase::CompareTo(const TkvYamlValueBase& AOther) const
{
    if (YamlType() == ytNull)
        throw EkvYamlException("Cannot compare null");
    if (AOther.YamlType() != YamlType())
        RaiseInvalidCast();
    if (YamlType() == ytString)
        return CompareOrdinal(std::get<std::string>(AOther.FValue), std::get<std::string>(FValue)) <=> 0;
    // The other value stands on the left: if this is 3 and AOther is 5, the result is greater. A
    // NaN on either side gives unordered.
    return AOther.FValue <=> FValue;
}

void TkvYamlValueBase::Store(TkvYamlVariant AValue)
{
    // An equal value is not reported. NaN differs from itself, so storing it again does report a
    // change.
    if (AValue == FValue)
        return;
    FValue = std::move(AValue);
    NotifyChange(ynValueChanged);
}

} // namespace Kelm::Yaml
