// The names that a source declares, for going to a declaration in a unit that has not been compiled yet.
#include "platform/pascal/UnitScanner.h"
#include "platform/pascal/CodeTokens.h"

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

/// `Name =`, `Name:` and `Name,` (one of several names of one type).
bool IsDeclaredHere(TCode ACode, std::size_t AIndex)
{
    return IsName(ACode, AIndex) && AIndex + 1 < ACode.size() && IsAnyOf(ACode, AIndex + 1, {"=", ":", ","}) &&
           StartsDeclaration(ACode, AIndex);
}

} // namespace

std::vector<TDeclaredName> TUnitScanner::Declarations() const
{
    const TCode code(FCode);
    std::vector<TDeclaredName> names;
    const auto add = [&](std::size_t AIndex) {
        names.push_back({std::string(code[AIndex].Text), SpanOf(AIndex, AIndex)});
    };
    bool inSection = false;
    for (std::size_t index = 0; index < code.size(); ++index) {
        if (OpensSection(code, index))
            inSection = true;
        else if (IsAnyOf(code, index, {"begin", "implementation", "initialization"}))
            inSection = false;
        if ((IsRoutineKind(code, index) || Is(code, index, "property")) && IsName(code, index + 1)) {
            auto name = index + 1;
            while (name + 2 < code.size() && Is(code, name + 1, ".") && IsName(code, name + 2))
                name += 2;
            add(name);
            index = name;
            if (Is(code, name + 1, "(")) {
                const auto end = SkipBracketed(code, name + 1);
                for (index = name + 2; index < end && index < code.size(); ++index)
                    if (IsDeclaredHere(code, index))
                        add(index);
                --index;
            }
        } else if (inSection && IsDeclaredHere(code, index)) {
            add(index);
        }
    }
    return names;
}

} // namespace Kelm::Pascal
