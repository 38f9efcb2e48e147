// The names that a source declares, for going to a declaration in a unit that has not been compiled yet.
#include "platform/pascal/UnitScanner.h"
#include "platform/pascal/CodeTokens.h"
#include "platform/pascal/MethodSignature.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <tuple>

namespace Kelm::Pascal {

using namespace Detail;

namespace {

bool OpensSection(TCode ACode, std::size_t AIndex)
{
    return IsAnyOf(ACode, AIndex,
                   {"type", "var", "const", "threadvar", "resourcestring", "private", "protected", "public",
                    "published", "strict"});
}

bool OpensHeritage(TCode ACode, std::size_t AIndex)
{
    return Is(ACode, AIndex, "(") && AIndex > 0 && IsAnyOf(ACode, AIndex - 1, {"class", "object", "interface"});
}

/// Whether the `)` at AIndex closes the ancestors of a class.
bool ClosesHeritage(TCode ACode, std::size_t AIndex)
{
    int depth = 0;
    for (auto index = AIndex + 1; index-- > 0;) {
        depth += Is(ACode, index, ")") ? 1 : Is(ACode, index, "(") ? -1 : 0;
        if (depth == 0)
            return OpensHeritage(ACode, index);
    }
    return false;
}

/// Where a declaration may start: behind a `;`, a section keyword, the opening of a type body or its ancestors, or
/// a bracket of variant parts.
bool StartsDeclaration(TCode ACode, std::size_t AIndex)
{
    if (AIndex == 0)
        return false;
    const auto before = AIndex - 1;
    if (Is(ACode, before, "("))
        return !OpensHeritage(ACode, before);
    if (Is(ACode, before, ")"))
        return ClosesHeritage(ACode, before);
    return IsAnyOf(ACode, before, {";", ",", "out"}) || OpensSection(ACode, before) || OpensTypeBody(ACode, before);
}

/// `Name =`, `Name<T> =`, `Name:` and `Name,` (one of several names of one type).
bool IsDeclaredHere(TCode ACode, std::size_t AIndex)
{
    if (!IsName(ACode, AIndex) || !StartsDeclaration(ACode, AIndex))
        return false;
    return IsAnyOf(ACode, AIndex + 1, {"=", ":", ","}) || Is(ACode, BehindTypeParameters(ACode, AIndex), "=");
}

/// `TFoo = class;`, `TBox<T> = class;` and the like, which only announce the type.
bool IsForwardType(TCode ACode, std::size_t AName)
{
    const auto equals = BehindTypeParameters(ACode, AName);
    return Is(ACode, equals, "=") && IsAnyOf(ACode, equals + 1, {"class", "interface", "dispinterface"}) &&
           Is(ACode, equals + 2, ";");
}

/// The type that the `=` in front of AIndex declares, `TFoo =` or `TBox<T> =`.
std::optional<std::size_t> TypeDeclaredBefore(TCode ACode, std::size_t AIndex)
{
    if (AIndex < 2 || !Is(ACode, AIndex - 1, "="))
        return std::nullopt;
    auto name = AIndex - 2;
    if (Is(ACode, name, ">")) {
        const auto open = WalkAngleBrackets(ACode, name, TAngleRule::arDeclaration);
        if (!open.Matched || open.Index == 0)
            return std::nullopt;
        name = open.Index - 1;
    }
    return IsName(ACode, name) && BehindTypeParameters(ACode, name) == AIndex - 1 ? std::optional(name) : std::nullopt;
}

/// The type of `Name: T` and `A, B: T`, where it is one name followed by the end of the declaration.
std::string TypeNameBehind(TCode ACode, std::size_t AName)
{
    auto index = AName + 1;
    while (Is(ACode, index, ",") && IsName(ACode, index + 1))
        index += 2;
    if (!Is(ACode, index, ":") || index + 1 >= ACode.size())
        return {};
    const auto type = index + 1;
    if (!IsName(ACode, type) && !Is(ACode, type, "string"))
        return {};
    const auto last = DottedNameEnd(ACode, type);
    return IsAnyOf(ACode, last + 1, {";", ")", "=", "read"}) ? JoinedText(ACode, type, last) : std::string();
}

/// A class, object or record body that the walk is inside.
struct TOpenBody
{
    std::string Owner;
    TSpan Span;
    std::size_t End;
};

bool Covers(TSpan ASpan, std::size_t AOffset)
{
    return AOffset >= ASpan.Begin && AOffset <= ASpan.End;
}

/// Whether two headings take the same parameters, as an overload's implementation repeats those of its declaration.
bool TakesTheSameParameters(std::string_view AHeading, std::string_view AOther)
{
    const auto ours = ReadMethodSignature(AHeading).Params;
    const auto theirs = ReadMethodSignature(AOther).Params;
    return std::ranges::equal(ours, theirs, [](const TParameter& AOne, const TParameter& ATwo) {
        return AOne.Modifier == ATwo.Modifier && SameText(AOne.TypeName, ATwo.TypeName);
    });
}

} // namespace

std::vector<TDeclaredName> TUnitScanner::Declarations() const
{
    const TCode code(FCode);
    const TSpan whole{0, FText.size()};
    std::vector<TDeclaredName> names;
    std::vector<TOpenBody> bodies;
    const auto add = [&](std::size_t AIndex, TSpan AScope, std::string AOwner) {
        names.push_back({.Name = std::string(code[AIndex].Text),
                         .NameSpan = SpanOf(AIndex, AIndex),
                         .Scope = AScope,
                         .Owner = std::move(AOwner),
                         .IsForward = IsForwardType(code, AIndex),
                         .TypeName = TypeNameBehind(code, AIndex)});
    };
    const auto addHere = [&](std::size_t AIndex) {
        if (bodies.empty())
            add(AIndex, whole, {});
        else
            add(AIndex, bodies.back().Span, bodies.back().Owner);
    };
    bool inSection = false;
    for (std::size_t index = 0; index < code.size(); ++index) {
        while (!bodies.empty() && index > bodies.back().End)
            bodies.pop_back();
        if (const auto type = OpensTypeBody(code, index) ? TypeDeclaredBefore(code, index) : std::nullopt) {
            const auto end = SkipTypeBody(code, index);
            bodies.push_back({std::string(code[*type].Text), SpanOf(index, end), end});
        }
        if (OpensSection(code, index))
            inSection = true;
        else if (IsAnyOf(code, index, {"begin", "implementation", "initialization"}))
            inSection = false;
        if ((IsRoutineKind(code, index) || Is(code, index, "property")) && IsName(code, index + 1)) {
            auto name = index + 1;
            std::optional<std::size_t> owner;
            for (auto behind = BehindTypeParameters(code, name); Is(code, behind, ".") && IsName(code, behind + 1);
                 behind = BehindTypeParameters(code, name)) {
                owner = name;
                name = behind + 1;
            }
            // `TFoo.Bar` and `TBox<T>.Bar` implement a member of their class, which is known where its members are.
            if (owner)
                add(name, whole, std::string(code[*owner].Text));
            else
                addHere(name);
            if (IsRoutineKind(code, index))
                names.back().Heading = SpanOf(index, std::min(FindSemicolon(code, name), code.size() - 1));
            index = name;
            if (const auto open = BehindTypeParameters(code, name); Is(code, open, "(")) {
                const auto end = SkipBracketed(code, open);
                const auto parameters = SpanOf(open, end - 1);
                for (index = open + 1; index < end && index < code.size(); ++index)
                    if (IsDeclaredHere(code, index))
                        add(index, parameters, {});
                --index;
            }
        } else if (inSection && IsDeclaredHere(code, index)) {
            addHere(index);
        }
    }
    // Parameters and locals of an implementation are known throughout the routine.
    for (const auto& routine : Routines())
        for (auto& declared : names)
            if (Covers(routine.Span, declared.NameSpan.Begin) && declared.NameSpan != routine.NameSpan &&
                declared.Owner.empty())
                declared.Scope = routine.Span;
    return names;
}

bool TUnitScanner::IsInheritedAt(std::size_t AOffset) const
{
    const auto at = std::ranges::find_if(FCode, [&](const TToken& AToken) {
        return AOffset >= AToken.Offset && AOffset <= AToken.Offset + AToken.Text.size();
    });
    return at != FCode.begin() && at != FCode.end() && SameText((at - 1)->Text, "inherited");
}

std::vector<std::string> TUnitScanner::AncestorsOf(const std::string& AClass) const
{
    std::vector<std::string> ancestors;
    for (auto declared = FindClass(AClass); declared && !declared->Ancestor.empty();
         declared = FindClass(declared->Ancestor)) {
        // A text may name a class as its own ancestor, which the compiler refuses.
        if (std::ranges::find_if(ancestors, [&](const auto& AKnown) { return SameText(AKnown, declared->Ancestor); }) !=
            ancestors.end())
            break;
        ancestors.push_back(declared->Ancestor);
    }
    return ancestors;
}

std::optional<TDeclaredName> TUnitScanner::DeclarationAt(std::string_view AName, std::size_t AOffset,
                                                         std::string_view AOwner) const
{
    auto found = DeclarationsAt(AName, AOffset, AOwner);
    return found.empty() ? std::nullopt : std::optional(std::move(found.front()));
}

std::vector<TDeclaredName> TUnitScanner::DeclarationsAt(std::string_view AName, std::size_t AOffset,
                                                        std::string_view AOwner) const
{
    const auto routines = Routines();
    const auto around = std::ranges::find_if(routines, [&](const auto& AR) { return Covers(AR.Span, AOffset); });
    const bool isImplementationName =
        around != routines.end() && Covers(around->NameSpan, AOffset) && SameText(around->Name, AName);
    const std::string methodClass = around != routines.end() ? around->ClassName : std::string();
    // `inherited Create` means the member of the nearest ancestor that has one, and nothing else of that name.
    const auto ancestors =
        IsInheritedAt(AOffset) ? std::optional(AncestorsOf(methodClass)) : std::optional<std::vector<std::string>>();
    const auto distance = [&](const TDeclaredName& ADeclared) {
        return ancestors ? std::ranges::find_if(*ancestors,
                                                [&](const auto& AClass) { return SameText(AClass, ADeclared.Owner); }) -
                               ancestors->begin()
                         : 0;
    };

    // Lower ranks are nearer: the name itself, a member of the class that the use names, a routine's or a heading's
    // own, a class's members, the text's, and last the members of other classes, which a use reaches through an
    // object or as inherited ones. A method's implementation is a member known in the whole text; its declaration,
    // nearer, is in the class body.
    const TSpan whole{0, FText.size()};
    const auto rank = [&](const TDeclaredName& ADeclared) -> std::optional<int> {
        if (ancestors)
            return distance(ADeclared) < std::ssize(*ancestors) ? std::optional(1) : std::nullopt;
        if (Covers(ADeclared.NameSpan, AOffset) && !isImplementationName && !ADeclared.IsForward)
            return 0;
        if (!ADeclared.Owner.empty()) {
            if (!AOwner.empty() && SameText(ADeclared.Owner, AOwner))
                return 1;
            const bool inBody = ADeclared.Scope != whole && Covers(ADeclared.Scope, AOffset);
            return inBody || SameText(ADeclared.Owner, methodClass) ? 3 : 5;
        }
        if (!Covers(ADeclared.Scope, AOffset))
            return std::nullopt;
        return ADeclared.Scope == whole ? 4 : 2;
    };
    const auto headingOf = [&](TSpan AHeading) { return FText.substr(AHeading.Begin, AHeading.Length()); };
    // Of an overload's implementation, the declaration with other parameters is another routine's.
    const auto otherOverload = [&](const TDeclaredName& ADeclared) {
        return isImplementationName && ADeclared.Heading.Length() > 0 &&
               !TakesTheSameParameters(headingOf(around->Heading), headingOf(ADeclared.Heading));
    };
    // Overloads are as near as each other.
    std::vector<TDeclaredName> best;
    std::tuple<int, std::ptrdiff_t, bool, std::size_t, bool> bestKey{};
    for (auto& declared : Declarations()) {
        if (!SameText(declared.Name, AName))
            continue;
        const auto level = rank(declared);
        if (!level)
            continue;
        // The members of other classes are as near as each other, the first in the text first.
        const auto scope = *level == 5 ? 0 : declared.Scope.Length();
        const std::tuple key{*level, distance(declared), otherOverload(declared), scope, declared.IsForward};
        if (best.empty() || key < bestKey)
            best.clear();
        if (best.empty() || key == bestKey) {
            best.push_back(std::move(declared));
            bestKey = key;
        }
    }
    return best;
}

} // namespace Kelm::Pascal
