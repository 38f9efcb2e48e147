// Walking the code tokens of a Pascal source (comments and directives left out) over nested blocks and types. Every
// walk stops at the end of the tokens, so that source which does not compile ends a walk instead of running past it.
#pragma once

#include "platform/pascal/Lexer.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Kelm::Pascal::Detail {

using TCode = std::span<const TToken>;

/// The token at `AIndex` is that word or symbol, ignoring case.
bool Is(TCode ACode, std::size_t AIndex, std::string_view AWord);
bool IsAnyOf(TCode ACode, std::size_t AIndex, std::initializer_list<std::string_view> AWords);
bool IsName(TCode ACode, std::size_t AIndex);

/// `procedure`, `function`, `constructor`, `destructor` or `operator`.
bool IsRoutineKind(TCode ACode, std::size_t AIndex);

/// How far the angle brackets of a generic may reach: a `<` that meets a stop before its `>` is a comparison, or
/// source that does not compile.
enum class TAngleRule {
    /// A type as it is used, `TBox<Integer>`: a `;` or an `=` ends it.
    arUse,
    /// Type parameters as they are declared, `TPair<K; V: class>`, whose groups a `;` parts: an `=`, a bracket,
    /// `begin` or `end` ends them.
    arDeclaration
};
struct TAngleWalk
{
    /// The partner, else the stop or the end of the code where the walk ended.
    std::size_t Index;
    bool Matched;
};
/// From a `<` forward, or from a `>` backward, over nested pairs to its partner.
TAngleWalk WalkAngleBrackets(TCode ACode, std::size_t AIndex, TAngleRule ARule);

/// From an opening `(`, `[` or `<`, the index behind its partner; of a `<` by the rule for types as they are used.
std::size_t SkipBracketed(TCode ACode, std::size_t AIndex);
/// Behind a generic's type parameters as they are declared, `TBox<T>` or `Map<T; U: record>`; behind the name
/// elsewhere.
std::size_t BehindTypeParameters(TCode ACode, std::size_t AName);
/// The index of the next `;` outside brackets, from `AIndex` on.
std::size_t FindSemicolon(TCode ACode, std::size_t AIndex);

/// `record`, `object`, `class`, `interface` or `dispinterface` that opens a body closed by `end`.
bool OpensTypeBody(TCode ACode, std::size_t AIndex);
/// From an opener of a type body, the index of its `end`.
std::size_t SkipTypeBody(TCode ACode, std::size_t AIndex);
/// From `begin`, `asm`, `try` or `case` of a statement, the index of its `end`.
std::size_t SkipStatementBlock(TCode ACode, std::size_t AIndex);

/// From behind a routine heading's `;`, the index behind its directives (`overload; virtual;`...).
std::size_t SkipDirectives(TCode ACode, std::size_t AIndex, bool& AHasNoBody);

/// The tokens from AFirst to ALast without what lies between them, as a dotted name is written without blanks.
std::string JoinedText(TCode ACode, std::size_t AFirst, std::size_t ALast);

/// The dotted name starting at `AIndex`: the index of its last part.
std::size_t DottedNameEnd(TCode ACode, std::size_t AIndex);

/// A routine from `class` or its kind to its end: a declaration ends at the heading's directives, an implementation
/// behind the `;` of its block.
struct TRoutineTokens
{
    std::size_t First = 0;
    std::size_t NameFirst = 0, NameLast = 0;
    std::size_t HeadingLast = 0; ///< The `;` of the heading or of its last directive.
    std::size_t Last = 0;        ///< The last token that belongs to it.
    std::size_t BlockBegin = 0, BlockEnd = 0;
    bool HasBlock = false;
};
TRoutineTokens ScanRoutineHeading(TCode ACode, std::size_t AIndex);
/// A heading as above, then its local declarations and its block.
TRoutineTokens ScanRoutine(TCode ACode, std::size_t AIndex);

/// A routine heading at this place, not a procedural type (`TEvent = procedure of object`).
bool StartsRoutine(TCode ACode, std::size_t AIndex);

} // namespace Kelm::Pascal::Detail
