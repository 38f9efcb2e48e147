#include "platform/ui/core/FormDocument.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <limits>

namespace Kelm {

TFormValue TFormValue::OfInteger(std::int64_t AValue)
{
    const auto fits = [AValue]<typename T>(T) {
        return AValue >= std::numeric_limits<T>::min() && AValue <= std::numeric_limits<T>::max();
    };
    TFormValue value;
    value.Type = fits(std::int8_t{})    ? TFormValueType::Int8
                 : fits(std::int16_t{}) ? TFormValueType::Int16
                 : fits(std::int32_t{}) ? TFormValueType::Int32
                                        : TFormValueType::Int64;
    value.Integer = AValue;
    return value;
}

TFormValue TFormValue::OfBoolean(bool AValue)
{
    TFormValue value;
    value.Type = AValue ? TFormValueType::True : TFormValueType::False;
    return value;
}

TFormValue TFormValue::OfString(std::string AText)
{
    TFormValue value;
    value.Type = !IsAscii(AText)      ? TFormValueType::WString
                 : AText.size() < 256 ? TFormValueType::String
                                      : TFormValueType::LString;
    value.Text = std::move(AText);
    return value;
}

TFormValue TFormValue::OfIdent(std::string AName)
{
    TFormValue value;
    value.Type = TFormValueType::Ident;
    value.Text = std::move(AName);
    return value;
}

bool TFormValue::IsInteger() const
{
    using enum TFormValueType;
    return Type == Int8 || Type == Int16 || Type == Int32 || Type == Int64;
}

bool TFormValue::IsString() const
{
    using enum TFormValueType;
    return Type == String || Type == LString || Type == WString || Type == Utf8String;
}

bool TFormValue::IsFloat() const
{
    using enum TFormValueType;
    return Type == Extended || Type == Double || Type == Single || Type == Date;
}

const TFormProperty* TFormObject::FindProperty(std::string_view AName) const
{
    const auto found =
        std::ranges::find_if(Properties, [AName](const auto& AProperty) { return SameText(AProperty.Name, AName); });
    return found == Properties.end() ? nullptr : &*found;
}

const TFormObject* TFormObject::FindChild(std::string_view AName) const
{
    const auto found =
        std::ranges::find_if(Children, [AName](const auto& AChild) { return SameText(AChild.Name, AName); });
    return found == Children.end() ? nullptr : &*found;
}

TFormDocument ReadForm(std::string_view AData)
{
    if (AData.starts_with("TPF0"))
        return {ffBinary, ReadBinaryForm(AData)};
    return {ffText, ReadFormText(WithoutUtf8Bom(AData))};
}

std::string WriteForm(const TFormDocument& ADocument)
{
    return ADocument.Format == ffBinary ? WriteBinaryForm(ADocument.Root) : WriteFormText(ADocument.Root);
}

} // namespace Kelm
