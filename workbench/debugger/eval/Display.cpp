/*
 * Turns values into Pascal-like text. One `TDisplay` serves one value: its writers append to a
 * shared text, descending through arrays and records, and the finished text is cut to the limit.
 * Parts are fetched inside `WritePart`, so an unreadable element or field spoils its own place and
 * not the rest. `DisplayValue` lets a failure of the outermost value through, while
 * `DisplayArguments` shows it as a failed part.
 */
#include "workbench/debugger/eval/Display.h"

#include "platform/runtime/Unicode.h"
#include "workbench/core/Texts.h"

#include <fmt/format.h>

#include <set>

namespace Kelm::Debug {

namespace {

constexpr size_t MaxValueLength = 4000;
constexpr size_t MaxArgumentLength = 60;
constexpr char Ellipsis[] = "...";

// Opens or closes the quotes whenever printable and blank characters alternate, and writes the
// blank ones as codes between them. A, line feed, B becomes 'A'#10'B', and it's becomes 'it''s'.
std::string Quoted(std::string_view AText)
{
    std::string literal;
    bool open = false;
    for (const char next : AText) {
        const bool printable = !IsBlank(next) || next == ' ';
        if (std::exchange(open, printable) != printable)
            literal += '\'';
        literal += printable ? std::string(next == '\'' ? 2 : 1, next) : fmt::format("#{}", int(next));
    }
    return AText.empty() ? "''" : open ? literal + '\'' : literal;
}

// Counts UTF-16 units, not bytes. The ellipsis comes on top, so a cut text is three units longer
// than ALimit.
std::string Cut(const std::string& AText, size_t ALimit)
{
    return Utf16Length(AText) > ALimit ? Utf16Left(AText, ALimit) + Ellipsis : AText;
}

std::string RealText(const TType& AType, long double AValue)
{
    if (AType.Kind == tyCurrency)
        return fmt::format("{:.19g}", AValue);
    // A single is formatted as a float to get its shortest exact form: 0.1 stays 0.1, where 15
    // digits of the widened value would give 0.100000001490116. Upper case turns 1e+20 into 1E+20.
    return UpperCase(AType.Size == sizeof(float) ? fmt::format("{}", static_cast<float>(AValue))
                                                 : fmt::format("{:.15g}", AValue));
}

class TDisplay
{
public:
    TDisplay(const TScope& AScope, size_t ALimit) : FScope(AScope), FReader(AScope.Reader()), FLimit(ALimit) {}

    /// Only the outermost object shows its fields, since objects refer to each other.
    std::string Whole(const TValue& AValue)
    {
        Write(AValue);
        if (AValue.Type->Kind == tyObject && FReader.Ordinal(AValue) != 0) {
            FText += ' ';
            WriteFields(FScope.InstanceOf(AValue), true);
        }
        return Cut(FText, FLimit);
    }

    std::string Brief(const std::function<TValue()>& AFetch)
    {
        WritePart(AFetch);
        return Cut(FText, FLimit);
    }

private:
    /// A character takes up to three bytes for each unit that the limit counts.
    bool IsFull() const { return FText.size() > 3 * FLimit; }

    // Takes a function rather than a value, because finding the part can fail as well as reading
    // it. Text written before the failure stays in front of the question marks.
    void WritePart(const std::function<TValue()>& AFetch)
    {
        try {
            Write(AFetch());
        } catch (const EEvaluationError&) {
            FText += "???";
        }
    }

    void Write(const TValue& AValue)
    {
        if (IsArray(*AValue.Type))
            WriteElements(AValue);
        else if (AValue.Type->Kind == tyRecord && AValue.Address)
            WriteFields(AValue, false);
        else
            FText += Simple(AValue);
    }

    std::string Simple(const TValue& AValue) const
    {
        const TType& type = *AValue.Type;
        switch (type.Kind) {
        case tyInteger:
            return fmt::format("{:.0f}", FReader.Number(AValue));
        case tyFloat:
        case tyCurrency:
            return RealText(type, FReader.Number(AValue));
        case tyBoolean:
            return FReader.Truth(AValue) ? "True" : "False";
        case tyChar:
        case tyString:
        case tyShortString:
            return Quoted(FReader.Text(AValue, 3 * FLimit));
        case tyEnum:
            return Enumerator(type, FReader.Ordinal(AValue));
        case tySet:
            return SetText(AValue);
        case tyPointer:
        case tyObject:
            return Reference(type, FReader.Ordinal(AValue));
        default:
            throw Workbench::TrError<EEvaluationError>(
                "A value of %s cannot be shown", "Ein Wert vom Typ %s kann nicht angezeigt werden", TypeName(type));
        }
    }

    // A variable may hold an ordinal without a name, for instance before it is initialised. It is
    // shown as a cast, such as TColor(7).
    static std::string Enumerator(const TType& AType, int64_t AOrdinal)
    {
        const auto found = AType.Enumerators.find(AOrdinal);
        return found != AType.Enumerators.end() ? found->second : fmt::format("{}({})", AType.Name, AOrdinal);
    }

    std::string SetText(const TValue& AValue) const
    {
        // Without a known element type the members are shown as plain numbers. Neighbours are not
        // joined to ranges, so 1..3 appears as [1, 2, 3].
        const TType& element = AValue.Type->Target ? *AValue.Type->Target : BuiltInType("Byte");
        const auto bits = FReader.SetBits(AValue);
        TStringArray members;
        for (size_t bit = 0; bit < bits.size(); ++bit)
            if (bits[bit])
                members.push_back(Simple(OrdinalValue(element, bit)));
        return "[" + Join(members, ", ") + "]";
    }

    std::string Reference(const TType& AType, uint64_t AAddress) const
    {
        // Must come first: the class name and the characters below are read from the address, and
        // nil points to nothing.
        if (AAddress == 0)
            return "nil";
        if (AType.Kind == tyObject)
            return fmt::format("{}(${:X})", FReader.ClassNames(AAddress).front(), AAddress);
        if (AType.Target && AType.Target->Kind == tyChar)
            return Quoted(FReader.ZeroTerminated(AAddress, AType.Target->Size, FLimit));
        return fmt::format("${:X}", AAddress);
    }

    void WriteElements(const TValue& AArray)
    {
        const auto span = FReader.Span(AArray);
        FText += '(';
        // Stopping early cannot pass for a complete value. At a limit of 4000 it takes more than
        // 12000 bytes, which is more than 4000 units at three bytes each, so `Cut` adds the
        // ellipsis.
        for (int64_t index = 0; index < span.Length && !IsFull(); ++index) {
            FText += index > 0 ? ", " : "";
            WritePart([&] { return FReader.Element(AArray, span.Low + index); });
        }
        FText += ')';
    }

    void WriteFields(const TValue& ARecord, bool AIsInstance)
    {
        // Each ancestor is put in front of its descendant, so inherited fields come first, in the
        // order of declaration.
        std::vector<const TType*> ancestry;
        for (const TType* type = ARecord.Type; type; type = type->Parent)
            ancestry.insert(ancestry.begin(), type);

        std::set<uint64_t> offsets;
        const char* separator = "";
        FText += '(';
        for (const TType* type : ancestry)
            for (const auto& field : type->Fields) {
                // In an instance, a second entry at an offset already seen is taken for a property
                // that reads that field, and is left out. In a record overlapping fields are
                // legitimate, as in a variant part, so there the offsets are not even collected.
                const bool isProperty = AIsInstance && !offsets.insert(field.Offset).second;
                if (isProperty || Contains(field.Name, "$") || IsFull())
                    continue;
                FText += std::exchange(separator, "; ") + field.Name + ": ";
                WritePart([&] { return VariableAt(*field.Type, *ARecord.Address + field.Offset); });
            }
        FText += ')';
    }

    const TScope& FScope;
    const TValueReader& FReader;
    const size_t FLimit;
    std::string FText;
};

} // namespace

std::string DisplayValue(const TScope& AScope, const TValue& AValue)
{
    return TDisplay(AScope, MaxValueLength).Whole(AValue);
}

std::string DisplayArguments(const TScope& AScope, const TRoutine& ARoutine)
{
    TStringArray arguments;
    // Each argument gets its own `TDisplay`, so a long one uses up its own limit and leaves the
    // others readable.
    for (const auto& variable : ARoutine.Variables)
        if (IsDeclaredParameter(variable))
            arguments.push_back(TDisplay(AScope, MaxArgumentLength).Brief([&] { return AScope.Local(variable); }));
    return arguments.empty() ? "" : "(" + Join(arguments, ", ") + ")";
}

} // namespace Kelm::Debug
