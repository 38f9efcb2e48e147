#include "platform/runtime/Json.h"

#include "platform/runtime/Json.Children.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace Kelm {

namespace {

const TJson& NullValue()
{
    static const TJson null;
    return null;
}

constexpr std::hash<std::string_view> HashName;

} // namespace

const TJsonMember* TJson::TChildren::Find(std::string_view AName) const
{
    if (!Index) {
        const auto found = std::ranges::find(Members, AName, &TJsonMember::Name);
        return found == Members.end() ? nullptr : &*found;
    }
    for (auto [entry, end] = Index->equal_range(HashName(AName)); entry != end; ++entry)
        if (Members[entry->second].Name == AName)
            return &Members[entry->second];
    return nullptr;
}

void TJson::TChildren::Add(TJsonMember AMember)
{
    Members.push_back(std::move(AMember));
    if (Index)
        AddToIndex(Members.size() - 1);
    else
        Reindex();
}

void TJson::TChildren::Reindex()
{
    Index.reset();
    if (Members.size() <= LargestUnindexed)
        return;
    Index = std::make_unique<std::unordered_multimap<size_t, size_t>>(Members.size());
    for (size_t position = 0; position < Members.size(); ++position)
        AddToIndex(position);
}

void TJson::TChildren::AddToIndex(size_t APosition)
{
    if (const auto& name = Members[APosition].Name; !Find(name))
        Index->emplace(HashName(name), APosition);
}

TJson::TJson() noexcept = default;
TJson::TJson(std::nullptr_t) noexcept {}
TJson::TJson(TJsonKind AKind, std::string AText) noexcept : FText(std::move(AText)), FKind(AKind) {}
TJson::TJson(double AValue) : TJson(std::isfinite(AValue) ? TJson(jkNumber, fmt::format("{}", AValue)) : TJson()) {}
TJson::TJson(std::string AValue) noexcept : TJson(jkString, std::move(AValue)) {}
TJson::TJson(std::string_view AValue) : TJson(std::string(AValue)) {}
TJson::TJson(const char* AValue) : TJson(std::string(AValue)) {}
TJson::TJson(TJson&& AOther) noexcept = default;
TJson::~TJson() = default;

TJson::TJson(const TJson& AOther) : FText(AOther.FText), FKind(AOther.FKind)
{
    if (!AOther.FChildren)
        return;
    FChildren = std::make_unique<TChildren>();
    FChildren->Items = AOther.FChildren->Items;
    FChildren->Members = AOther.FChildren->Members;
    FChildren->Reindex();
}

TJson& TJson::operator=(TJson AOther) noexcept
{
    FText = std::move(AOther.FText);
    FChildren = std::move(AOther.FChildren);
    FKind = AOther.FKind;
    return *this;
}

TJson TJson::Object()
{
    return {jkObject, {}};
}

TJson TJson::Object(std::initializer_list<TJsonMember> AMembers)
{
    TJson object = Object();
    object.EditMembers([&](auto& AAll) { AAll = AMembers; });
    return object;
}

TJson TJson::Array(std::initializer_list<TJson> AItems)
{
    TJson array(jkArray, {});
    if (AItems.size() > 0)
        array.EditItems() = AItems;
    return array;
}

TJson TJson::Number(std::string_view AText)
{
    auto number = TryParse(AText);
    if (!number || !number->IsNumber())
        throw EJSONException(fmt::format("\"{}\" is not a JSON number", AText));
    return std::move(*number);
}

const std::string& TJson::AsString() const
{
    return IsString() ? FText : NullValue().FText;
}

bool TJson::AsBool(bool ADefault) const
{
    return IsBool() ? FText == "true" : ADefault;
}

int TJson::AsInt(int ADefault) const
{
    const auto value = ToInt64();
    return value && std::in_range<int>(*value) ? static_cast<int>(*value) : ADefault;
}

int64_t TJson::AsInt64(int64_t ADefault) const
{
    return ToInt64().value_or(ADefault);
}

std::optional<int64_t> TJson::ToInt64() const
{
    if (!IsNumber())
        return std::nullopt;
    if (const auto exact = TryStrToInt64(FText))
        return exact;
    const auto value = TryStrToFloat(FText);
    if (value && std::trunc(*value) == *value && std::abs(*value) < 0x1p63)
        return static_cast<int64_t>(*value);
    return std::nullopt;
}

size_t TJson::Count() const
{
    return IsArray() ? Items().size() : Members().size();
}

const std::vector<TJson>& TJson::Items() const
{
    static const std::vector<TJson> none;
    return FChildren ? FChildren->Items : none;
}

const std::vector<TJsonMember>& TJson::Members() const
{
    static const std::vector<TJsonMember> none;
    return FChildren ? FChildren->Members : none;
}

const TJson* TJson::Find(std::string_view AName) const
{
    const TJsonMember* member = FChildren ? FChildren->Find(AName) : nullptr;
    return member ? &member->Value : nullptr;
}

TJson* TJson::Find(std::string_view AName)
{
    return const_cast<TJson*>(std::as_const(*this).Find(AName));
}

const TJson* TJson::FindText(std::string_view AName) const
{
    for (const auto& member : Members())
        if (SameText(member.Name, AName))
            return &member.Value;
    return nullptr;
}

const TJson& TJson::operator[](std::string_view AName) const
{
    const TJson* value = Find(AName);
    return value ? *value : NullValue();
}

const TJson& TJson::operator[](size_t AIndex) const
{
    return AIndex < Items().size() ? Items()[AIndex] : NullValue();
}

TJson::TChildren& TJson::Children(TJsonKind ARequired)
{
    if (FKind != ARequired)
        throw EJSONException(ARequired == jkArray ? "The JSON value is not an array"
                                                  : "The JSON value is not an object");
    if (!FChildren)
        FChildren = std::make_unique<TChildren>();
    return *FChildren;
}

TJson& TJson::Add(std::string AName, TJson AValue)
{
    Children(jkObject).Add({std::move(AName), std::move(AValue)});
    return *this;
}

TJson& TJson::Set(std::string_view AName, TJson AValue)
{
    TJson* existing = Find(AName);
    if (!existing)
        return Add(std::string(AName), std::move(AValue));
    *existing = std::move(AValue);
    return *this;
}

TJson& TJson::Replace(std::string_view AName, TJson AValue)
{
    std::string name(AName);
    Remove(name);
    return Add(std::move(name), std::move(AValue));
}

bool TJson::Remove(std::string_view AName)
{
    if (!Children(jkObject).Find(AName))
        return false;
    // AName may point into a member that the removal overwrites.
    EditMembers([name = std::string(AName)](auto& AAll) {
        std::erase_if(AAll, [&](const TJsonMember& AMember) { return AMember.Name == name; });
    });
    return true;
}

void TJson::EditMembers(const std::function<void(std::vector<TJsonMember>&)>& AEdit)
{
    auto& children = Children(jkObject);
    children.Index.reset();
    const TScopeGuard reindex([&] { children.Reindex(); });
    AEdit(children.Members);
}

TJson& TJson::Append(TJson AValue)
{
    EditItems().push_back(std::move(AValue));
    return *this;
}

std::vector<TJson>& TJson::EditItems()
{
    return Children(jkArray).Items;
}

bool TJson::operator==(const TJson& AOther) const
{
    return FKind == AOther.FKind && FText == AOther.FText && Items() == AOther.Items() && Members() == AOther.Members();
}

} // namespace Kelm
