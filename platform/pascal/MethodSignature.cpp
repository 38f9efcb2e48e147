/*
 * Reduces a method's heading to parameter modifiers, parameter types and result type, so that two
 * signatures can be compared. The heading is scanned into tokens without comments, its brackets
 * are split into groups, and each group adds one parameter for each of its names.
 * FindMethodSignatures locates the headings with TUnitScanner and has each read in the same way.
 * Types are kept as text in the source's own spelling, so comparing them minds letter case.
 */
#include "platform/pascal/MethodSignature.h"

#include "platform/pascal/CodeTokens.h"
#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm::Pascal {

using namespace Detail;

namespace {

// The tokens are views into AText, which must outlive them.
std::vector<TToken> CodeOf(std::string_view AText)
{
    auto state = TLexState::lsCode;
    auto tokens = ScanPascal(AText, state);
    std::erase_if(tokens, [](const TToken& AToken) {
        return AToken.Kind == TTokenKind::tkComment || AToken.Kind == TTokenKind::tkDirective;
    });
    return tokens;
}

/// The tokens [AFrom, ATo) as one type: words apart by a blank, the parts of a dotted name together.
std::string TypeText(TCode ACode, std::size_t AFrom, std::size_t ATo)
{
    std::string text;
    for (auto index = AFrom; index < ATo; ++index) {
        // The blank is left out on both sides of a point, so "array of System.TObject" comes back
        // in just that form.
        const bool joined = Is(ACode, index, ".") || (index > AFrom && Is(ACode, index - 1, "."));
        if (!text.empty() && !joined)
            text += ' ';
        text += ACode[index].Text;
    }
    return text;
}

/// `var` and its kind in front of the names; a parameter may itself be called `out`.
bool IsModifier(TCode ACode, std::size_t AIndex)
{
    return IsAnyOf(ACode, AIndex, {"var", "const", "constref", "out"}) &&
           !IsAnyOf(ACode, AIndex + 1, {":", ",", ";", ")"});
}

/// One group `const A, B: T = Default`, from its first token to its `;` or the closing bracket.
void ReadGroup(TCode ACode, std::size_t AIndex, std::size_t AEnd, std::vector<TParameter>& AParams)
{
    std::string modifier;
    if (IsModifier(ACode, AIndex))
        modifier = LowerCase(ACode[AIndex++].Text);
    // Names matter only by their number: "const A, B: string = 'x'" adds two equal parameters,
    // const and string, and the default is dropped.
    std::size_t names = 0;
    for (; AIndex < AEnd && !Is(ACode, AIndex, ":"); ++AIndex)
        if (!Is(ACode, AIndex, ","))
            ++names;
    std::string type;
    // An untyped group has no colon, so the loop above ends at AEnd and the type stays empty.
    if (AIndex < AEnd) {
        auto typeEnd = AIndex + 1;
        while (typeEnd < AEnd && !Is(ACode, typeEnd, "="))
            ++typeEnd;
        type = TypeText(ACode, AIndex + 1, typeEnd);
    }
    AParams.insert(AParams.end(), names, TParameter{modifier, type});
}

/// The groups between the brackets at AOpen and AClose, split at the semicolons outside nested brackets.
std::vector<TParameter> ReadParameters(TCode ACode, std::size_t AOpen, std::size_t AClose)
{
    std::vector<TParameter> params;
    int depth = 0;
    auto groupStart = AOpen + 1;
    // Runs up to and including AClose, because the last group ends at the bracket and not at a
    // semicolon. The closing bracket itself does not count towards depth.
    for (auto index = AOpen + 1; index <= AClose; ++index) {
        if (IsAnyOf(ACode, index, {"(", "["}))
            ++depth;
        else if (index < AClose && IsAnyOf(ACode, index, {")", "]"}))
            --depth;
        else if (index == AClose || (depth == 0 && Is(ACode, index, ";"))) {
            // Empty brackets hold no group, so "()" gives no parameters.
            if (index > groupStart)
                ReadGroup(ACode, groupStart, index, params);
            groupStart = index + 1;
        }
    }
    return params;
}

} // namespace

TMethodSignature ReadMethodSignature(std::string_view AHeading)
{
    const auto tokens = CodeOf(AHeading);
    const TCode code(tokens);
    TMethodSignature signature;
    // The name follows the routine's kind: at 1 in "procedure Go", at 2 in "class procedure Go".
    std::size_t index = Is(code, 0, "class") ? 2 : 1;
    // Without a name the result is an empty signature, which equals that of a procedure without
    // parameters.
    if (!IsName(code, index))
        return signature;
    index = BehindTypeParameters(code, DottedNameEnd(code, index));
    if (Is(code, index, "(")) {
        const auto behind = SkipBracketed(code, index);
        // The limit keeps the closing index within the tokens even if the bracket is never closed.
        signature.Params = ReadParameters(code, index, std::min(behind, code.size()) - 1);
        index = behind;
    }
    if (Is(code, index, ":")) {
        auto end = index + 1;
        // Stopping at the first semicolon keeps directives such as "override" out of the result
        // type.
        while (end < code.size() && !Is(code, end, ";"))
            ++end;
        signature.ResultType = TypeText(code, index + 1, end);
    }
    return signature;
}

std::vector<TMethodSignature> FindMethodSignatures(std::string_view AUnit, std::string_view AClass,
                                                   std::string_view AName)
{
    std::vector<TMethodSignature> found;
    // The spans count from the start of AUnit, so the heading is cut from the same text that the
    // scanner was given.
    const auto read = [&](TSpan AHeading) {
        found.push_back(ReadMethodSignature(AUnit.substr(AHeading.Begin, AHeading.Length())));
    };
    const TUnitScanner scanner(AUnit);
    if (const auto declaration = scanner.FindClass(AClass))
        for (const auto& section : declaration->Sections)
            for (const auto& method : section.Methods)
                if (SameText(method.Name, AName))
                    read(method.Span);
    // Consulted only when the declarations gave nothing, as a method found in both places would
    // otherwise be listed twice.
    if (found.empty())
        for (const auto& routine : scanner.Routines())
            if (SameText(routine.ClassName, AClass) && SameText(routine.Name, AName))
                read(routine.Heading);
    return found;
}

} // namespace Kelm::Pascal
