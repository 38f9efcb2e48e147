/*
 * Reads typed values out of a node through a handle that may be empty, and prepares nodes for
 * adoption into a tree. The TryGet methods answer a missing node or another type with nothing,
 * while Value throws on an empty handle, and so does comparing one. Times are kept as ISO 8601
 * text and parsed when read.
 */
#include "common/yaml/uKvYaml.Rec.h"

#include "common/yaml/uKvYaml.Collections.h"
#include "common/yaml/uKvYaml.Errors.h"
#include "common/yaml/uKvYaml.Scalars.h"

namespace Kelm::Yaml {

namespace {

template <class T>
std::optional<T> ScalarValue(const TkvYamlBase* ANode)
{
    const auto* scalar = dynamic_cast<const TkvYamlScalar<T>*>(ANode);
    return scalar ? std::optional(scalar->Value()) : std::nullopt;
}

} // namespace

TkvYamlBase& TkvYamlRec::Value() const
{
    if (!FValue)
        throw EkvYamlException("YAML value not found");
    return *FValue;
}

template <class T>
std::optional<T> TkvYamlRec::TryGet() const
{
    if constexpr (std::same_as<T, TTimePoint>) {
        const auto text = ScalarValue<std::string>(FValue);
        return text ? TryISO8601ToDate(*text) : std::nullopt;
    } else if constexpr (std::same_as<T, int>) {
        const auto wide = ScalarValue<std::int64_t>(FValue);
        return wide ? std::optional(static_cast<int>(*wide)) : std::nullopt;
    } else if constexpr (std::same_as<T, double>) {
        // An integer node also serves as a double, so 3 reads as 3.0. A floating node gives
        // nothing when asked for an integer.
        const auto whole = ScalarValue<std::int64_t>(FValue);
        return whole ? std::optional(static_cast<double>(*whole)) : ScalarValue<double>(FValue);
    } else {
        return ScalarValue<T>(FValue);
    }
}

// The template's body stands in this source file, so other files can use just the types
// instantiated here; another type needs its own line.
template std::optional<bool> TkvYamlRec::TryGet() const;
template std::optional<int> TkvYamlRec::TryGet() const;
template std::optional<std::int64_t> TkvYamlRec::TryGet() const;
template std::optional<double> TkvYamlRec::TryGet() const;
template std::optional<std::string> TkvYamlRec::TryGet() const;
template std::optional<TTimePoint> TkvYamlRec::TryGet() const;

TkvYamlSeq* TkvYamlRec::TryGetSeq() const
{
    return dynamic_cast<TkvYamlSeq*>(FValue);
}

TkvYamlMap* TkvYamlRec::TryGetMap() const
{
    return dynamic_cast<TkvYamlMap*>(FValue);
}

TTimePoint TkvYamlRec::AsDateTime() const
{
    // Text that is no date gives the default time point, where TryGet gives nothing.
    return TryISO8601ToDate(As<std::string>()).value_or(TTimePoint());
}

TkvYamlSeq* TkvYamlRec::AsSeq() const
{
    return FValue ? &FValue->As<TkvYamlSeq>() : nullptr;
}

TkvYamlMap* TkvYamlRec::AsMap() const
{
    return FValue ? &FValue->As<TkvYamlMap>() : nullptr;
}

TkvYamlVariant TkvYamlRec::AsTValue() const
{
    // An empty handle, or a node that is no TkvYamlValueBase, gives a default variant.
    return dynamic_cast<TkvYamlValueBase*>(FValue) ? FValue->GetAsVariant() : TkvYamlVariant();
}

bool TkvYamlRec::operator==(const TkvYamlRec& AOther) const
{
    return Value().As<TkvYamlValueBase>().Equals(AOther.Value().As<TkvYamlValueBase>());
}

std::partial_ordering TkvYamlRec::operator<=>(const TkvYamlRec& AOther) const
{
    return AOther.Value().As<TkvYamlValueBase>().CompareTo(Value().As<TkvYamlValueBase>());
}

TkvYamlValue::TkvYamlValue(TTimePoint AValue) : TkvYamlValue(DateToISO8601(AValue, false)) {}

void TkvYamlValue::CheckAdoptable()
{
    // On return FNode is set and has no parent. Without the release below, this object and the
    // parent would both free the node when the exception unwinds.
    if (!FNode) {
        FNode = std::make_unique<TkvYamlNull>();
    } else if (FNode->Parent()) {
        static_cast<void>(FNode.release()); // its parent frees it
        throw EkvYamlException("Cannot add YAML object with existing owner");
    }
}

std::string TkvYamlPair::ToString(std::string_view ASeparator) const
{
    return Name + std::string(ASeparator) + Value.ToString();
}

} // namespace Kelm::Yaml
