#include "workbench/insight/Overloads.h"

#include "platform/pascal/Lexer.h"
#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <functional>

namespace Kelm::Workbench {

namespace {

using Pascal::TToken;
using Pascal::TTokenKind;

/// Types between which the compiler converts without a loss it would warn of, in Free Pascal's modes that the
/// workbench compiles in (`string` is an AnsiString there).
std::string_view FamilyOf(std::string_view AType)
{
    static constexpr std::pair<std::string_view, std::string_view> Families[] = {
        {"string", "ansi"},        {"AnsiString", "ansi"},   {"RawByteString", "ansi"},   {"UTF8String", "ansi"},
        {"UnicodeString", "wide"}, {"WideString", "wide"},   {"ShortString", "short"},    {"Char", "char"},
        {"AnsiChar", "char"},      {"WideChar", "widechar"}, {"UnicodeChar", "widechar"}, {"Integer", "integer"},
        {"LongInt", "integer"},    {"Int64", "integer"},     {"Byte", "integer"},         {"Word", "integer"},
        {"Cardinal", "integer"},   {"LongWord", "integer"},  {"QWord", "integer"},        {"SmallInt", "integer"},
        {"ShortInt", "integer"},   {"NativeInt", "integer"}, {"NativeUInt", "integer"},   {"PtrInt", "integer"},
        {"PtrUInt", "integer"},    {"SizeInt", "integer"},   {"SizeUInt", "integer"},     {"Double", "float"},
        {"Single", "float"},       {"Extended", "float"},    {"Real", "float"},           {"Currency", "float"},
        {"Comp", "float"},         {"Boolean", "boolean"},   {"ByteBool", "boolean"},     {"WordBool", "boolean"},
        {"LongBool", "boolean"},
    };
    const auto found =
        std::ranges::find_if(Families, [&](const auto& AEntry) { return SameText(AEntry.first, AType); });
    return found == std::end(Families) ? std::string_view() : found->second;
}

bool IsText(std::string_view AFamily)
{
    return AFamily == "ansi" || AFamily == "wide" || AFamily == "short";
}

/// How well an argument of that type fits a parameter: 0 not at all, 1 unknown, up to 4 for the same type.
int Fit(const std::string& AArgument, const std::string& AParameter)
{
    if (AArgument.empty() || AParameter.empty())
        return 1;
    if (SameText(AArgument, AParameter))
        return 4;
    const auto argument = FamilyOf(AArgument), parameter = FamilyOf(AParameter);
    if (!argument.empty() && argument == parameter)
        return 3;
    const bool isCharacter = argument == "char" || argument == "widechar";
    if ((IsText(argument) || isCharacter) && IsText(parameter))
        return 2;
    if (argument == "integer" && parameter == "float")
        return 2;
    return 0;
}

std::string TypeOfArgument(std::string_view AText, const std::vector<TToken>& ATokens)
{
    if (ATokens.size() == 1 && ATokens[0].Kind == TTokenKind::tkNumber)
        return Contains(ATokens[0].Text, ".") ? "Double" : "Integer";
    // `'a'` is a character, which a text parameter takes too; `'ab'` and `''` are texts.
    if (ATokens.size() == 1 && ATokens[0].Kind == TTokenKind::tkString)
        return ReplaceAll(ATokens[0].Text, "''", "'").size() == 3 ? "Char" : "string";
    if (ATokens.empty() || ATokens[0].Kind != TTokenKind::tkIdentifier)
        return {};
    const auto name = std::string(ATokens[0].Text);
    if (ATokens.size() == 1) {
        if (MatchText(name, {"True", "False"}))
            return "Boolean";
        const auto declared = Pascal::TUnitScanner(AText).DeclarationAt(name, ATokens[0].Offset);
        return declared ? declared->TypeName : std::string();
    }
    // `WideString(...)` is a typecast; a call gives a name that fits no parameter better than another.
    const bool wrapped = ATokens[1].Text == "(" && ATokens.back().Text == ")";
    return wrapped ? name : std::string();
}

/// The overload whose parameters the arguments fit best; 0 where none fits or the call has no arguments.
/// AParameters gives an overload's parameter types and how many of them have no default.
std::size_t BestFitting(std::size_t ACount, const TCall& ACall,
                        const std::function<std::pair<TStringArray, std::size_t>(std::size_t)>& AParameters)
{
    if (ACount <= 1 || !ACall.HasArguments)
        return 0;
    const auto& arguments = ACall.ArgumentTypes;
    std::size_t best = 0;
    int bestFit = -1;
    for (std::size_t overload = 0; overload < ACount; ++overload) {
        const auto [types, required] = AParameters(overload);
        if (arguments.size() > types.size() || arguments.size() < required)
            continue;
        int fit = 0;
        for (std::size_t index = 0; index < arguments.size(); ++index)
            fit += Fit(arguments[index], types[index]);
        if (fit > bestFit) {
            best = overload;
            bestFit = fit;
        }
    }
    return best;
}

} // namespace

TCall CallAt(std::string_view AText, std::size_t AOffset)
{
    TCall call;
    if (AOffset > AText.size())
        return call;
    Pascal::TLexer lexer(AText.substr(AOffset));
    const auto opening = lexer.Next();
    if (!opening || opening->Text != "(")
        return call;
    call.HasArguments = true;
    std::vector<TToken> argument;
    int depth = 1;
    while (const auto token = lexer.Next()) {
        if (token->Kind == TTokenKind::tkComment || token->Kind == TTokenKind::tkDirective)
            continue;
        const auto& text = token->Text;
        depth += text == "(" || text == "[" ? 1 : text == ")" || text == "]" ? -1 : 0;
        if (depth == 0 || (depth == 1 && text == ",")) {
            if (!argument.empty())
                call.ArgumentTypes.push_back(TypeOfArgument(AText, argument));
            argument.clear();
            if (depth == 0)
                break;
            continue;
        }
        argument.push_back({token->Kind, token->Offset + AOffset, text});
    }
    return call;
}

TDeclarationPlace ChooseOverload(const std::vector<TDeclarationPlace>& AOverloads, const TCall& ACall,
                                 const std::string& ACompiledUnit)
{
    return AOverloads[BestFitting(AOverloads.size(), ACall, [&](std::size_t AIndex) {
        const auto& overload = AOverloads[AIndex];
        TStringArray types;
        for (const auto& type : overload.ParameterTypes)
            types.push_back(TypeName(ACompiledUnit, type));
        return std::pair{types, overload.RequiredParameters};
    })];
}

std::size_t ChooseOverload(const std::vector<TStringArray>& AParameterTypes, const TCall& ACall)
{
    // A heading does not tell here which parameters have a default, so any of them may be left out.
    return BestFitting(AParameterTypes.size(), ACall, [&](std::size_t AIndex) {
        return std::pair{AParameterTypes[AIndex], std::size_t(0)};
    });
}

} // namespace Kelm::Workbench
