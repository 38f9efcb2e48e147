/*
 * Measures routines, type bodies and bracketed groups in a span of Pascal tokens, working on
 * indices alone with no state kept between calls. ScanRoutine takes the heading from
 * ScanRoutineHeading, then steps over local declarations, calling itself for nested routines and
 * SkipTypeBody for local types, until it meets the block that SkipStatementBlock measures.
 * FindSemicolon and the heading walks rest on SkipBracketed, so that separators within brackets do
 * not end them. The word tests compare the index with the size first, which lets callers look a
 * token ahead unchecked.
 */
#include "platform/pascal/CodeTokens.h"

#include "platform/runtime/Text.h"

namespace Kelm::Pascal::Detail {

namespace {

bool IsBracketOpener(TCode ACode, std::size_t AIndex)
{
    return IsAnyOf(ACode, AIndex, {"(", "["});
}

bool IsBracketCloser(TCode ACode, std::size_t AIndex)
{
    return IsAnyOf(ACode, AIndex, {")", "]"});
}

/// Words that cannot stand inside brackets, where a bracket that was never closed ends.
bool EndsUnclosedBracket(TCode ACode, std::size_t AIndex)
{
    return IsAnyOf(ACode, AIndex, {"begin", "end", "implementation", "initialization", "finalization"});
}

bool IsDirective(TCode ACode, std::size_t AIndex)
{
    // `public` and `library` are left out: behind a method they open a section, behind a routine they are rare.
    return IsAnyOf(ACode, AIndex,
                   {"abstract",      "assembler", "cdecl",    "deprecated",  "dispid",       "dynamic",  "experimental",
                    "export",        "external",  "far",      "final",       "forward",      "inline",   "interrupt",
                    "local",         "message",   "near",     "noreturn",    "nostackframe", "overload", "override",
                    "pascal",        "platform",  "register", "reintroduce", "safecall",     "static",   "stdcall",
                    "unimplemented", "varargs",   "virtual",  "winapi"});
}

// From `class`, passes its modifiers, a helper's `for` type and the ancestor list. For
// `class(TBase)` at 0 the bracket opens at 1 and closes at 3, so the result is 4, where the body
// or a `;` stands.
std::size_t SkipClassHeading(TCode ACode, std::size_t AIndex)
{
    auto index = AIndex + 1;
    while (IsAnyOf(ACode, index, {"abstract", "sealed"}))
        ++index;
    if (Is(ACode, index, "helper")) {
        index = Is(ACode, index + 1, "(") ? SkipBracketed(ACode, index + 1) : index + 1;
        if (Is(ACode, index, "for"))
            index = DottedNameEnd(ACode, index + 1) + 1;
    }
    return Is(ACode, index, "(") ? SkipBracketed(ACode, index) : index;
}

} // namespace

bool Is(TCode ACode, std::size_t AIndex, std::string_view AWord)
{
    return AIndex < ACode.size() && SameText(ACode[AIndex].Text, AWord);
}

bool IsAnyOf(TCode ACode, std::size_t AIndex, std::initializer_list<std::string_view> AWords)
{
    return AIndex < ACode.size() && MatchText(ACode[AIndex].Text, AWords);
}

bool IsName(TCode ACode, std::size_t AIndex)
{
    return AIndex < ACode.size() && ACode[AIndex].Kind == TTokenKind::tkIdentifier;
}

bool IsRoutineKind(TCode ACode, std::size_t AIndex)
{
    return IsAnyOf(ACode, AIndex, {"procedure", "function", "constructor", "destructor", "operator"});
}

TAngleWalk WalkAngleBrackets(TCode ACode, std::size_t AIndex, TAngleRule ARule)
{
    // The token at the start picks the direction: anything but `<` walks backward, so callers must
    // start on an angle bracket.
    const bool forward = Is(ACode, AIndex, "<");
    const auto stops = [&](std::size_t AAt) {
        return ARule == TAngleRule::arUse ? IsAnyOf(ACode, AAt, {";", "="})
                                          : IsAnyOf(ACode, AAt, {"=", "(", ")", "begin", "end"});
    };
    int depth = 0;
    // Stops are tested before the depth, so one inside a nested pair ends the walk too. In `TBox <
    // TList < T > >`, started at 1, the depth runs 1, 1, 2, 2, 1, 0 and the partner is token 6.
    for (auto index = AIndex; index < ACode.size(); forward ? ++index : --index) {
        if (stops(index))
            return {index, false};
        depth += Is(ACode, index, forward ? "<" : ">") ? 1 : Is(ACode, index, forward ? ">" : "<") ? -1 : 0;
        if (depth == 0)
            return {index, true};
        // Token 0 is the last one a backward walk can visit; the unsigned index must not step
        // below it.
        if (!forward && index == 0)
            break;
    }
    return {forward ? ACode.size() : 0, false};
}

std::size_t SkipBracketed(TCode ACode, std::size_t AIndex)
{
    // Without a partner the result is the stop itself, not the index behind it, so the caller
    // still sees the `;` or `=`.
    if (Is(ACode, AIndex, "<")) {
        const auto walk = WalkAngleBrackets(ACode, AIndex, TAngleRule::arUse);
        return walk.Matched ? walk.Index + 1 : walk.Index;
    }
    // Round and square brackets share one depth: `(a[1])` counts 1, 1, 2, 2, 1, 0 and gives 6. The
    // start must be an opener, since a closer met at zero would wrap the unsigned depth.
    std::size_t depth = 0;
    auto index = AIndex;
    for (; index < ACode.size(); ++index) {
        if (IsBracketOpener(ACode, index))
            ++depth;
        else if (IsBracketCloser(ACode, index) && --depth == 0)
            return index + 1;
        else if (EndsUnclosedBracket(ACode, index))
            return index;
    }
    return index;
}

std::size_t BehindTypeParameters(TCode ACode, std::size_t AName)
{
    if (!Is(ACode, AName + 1, "<"))
        return AName + 1;
    // The declaration rule is needed here because a `;` may part the groups. A `<` without a
    // partner counts as no parameters, and the result falls back to the token behind the name.
    const auto walk = WalkAngleBrackets(ACode, AName + 1, TAngleRule::arDeclaration);
    return walk.Matched ? walk.Index + 1 : AName + 1;
}

std::size_t FindSemicolon(TCode ACode, std::size_t AIndex)
{
    // An `end` stops the walk as well, as where the last declaration of a body lacks its `;`.
    // Callers therefore test which token they were given before stepping over it.
    auto index = AIndex;
    while (index < ACode.size() && !IsAnyOf(ACode, index, {";", "end"})) {
        // Parameter lists such as `(A: Integer; B: Byte)` are jumped whole, so their `;` does not
        // count. An opener always moves the index on by at least one.
        if (IsBracketOpener(ACode, index))
            index = SkipBracketed(ACode, index);
        else if (OpensTypeBody(ACode, index))
            index = SkipTypeBody(ACode, index) + 1;
        else
            ++index;
    }
    return index;
}

bool OpensTypeBody(TCode ACode, std::size_t AIndex)
{
    if (Is(ACode, AIndex, "record"))
        return !IsAnyOf(ACode, AIndex + 1, {">", ",", ";"}); // `<T: record>` only constrains a type parameter
    // In `procedure of object` the word belongs to a procedural type and has no `end`.
    if (Is(ACode, AIndex, "object"))
        return AIndex == 0 || !Is(ACode, AIndex - 1, "of");
    // These words open a body only as the right side of a declaration; `class function` inside a
    // body, or the section word `interface`, must not count as one.
    const bool declared = AIndex > 0 && IsAnyOf(ACode, AIndex - 1, {"=", "packed"});
    if (!declared || !IsAnyOf(ACode, AIndex, {"class", "interface", "dispinterface"}))
        return false;
    // `class of TFoo` is a class reference and `class;` a forward declaration, neither with an
    // `end`.
    if (IsAnyOf(ACode, AIndex + 1, {"of", ";"}))
        return false;
    const auto behindHeading = Is(ACode, AIndex, "class")
                                   ? SkipClassHeading(ACode, AIndex)
                                   : (Is(ACode, AIndex + 1, "(") ? SkipBracketed(ACode, AIndex + 1) : AIndex + 1);
    return !Is(ACode, behindHeading, ";"); // `TFoo = class(TBase);` has no body
}

std::size_t SkipTypeBody(TCode ACode, std::size_t AIndex)
{
    auto index = Is(ACode, AIndex, "class") ? SkipClassHeading(ACode, AIndex) : AIndex + 1;
    // Only nested type bodies are jumped, as a record's variant `case` shares the record's `end`.
    // In `record A: record B: Byte; end; end` the inner body ends at 8, the walk resumes at 9 and
    // the result is 10.
    while (index < ACode.size() && !Is(ACode, index, "end"))
        index = OpensTypeBody(ACode, index) ? SkipTypeBody(ACode, index) + 1 : index + 1;
    return index;
}

std::size_t SkipStatementBlock(TCode ACode, std::size_t AIndex)
{
    // The start must be one of the openers, or the first `end` would wrap the unsigned depth.
    // `repeat` is not counted because `until` closes it. A block that is never closed gives the
    // size of the code, from which ScanRoutine tells that it is unfinished.
    std::size_t depth = 0;
    auto index = AIndex;
    for (; index < ACode.size(); ++index) {
        if (IsAnyOf(ACode, index, {"begin", "try", "case", "asm"}))
            ++depth;
        else if (Is(ACode, index, "end") && --depth == 0)
            return index;
    }
    return index;
}

std::size_t SkipDirectives(TCode ACode, std::size_t AIndex, bool& AHasNoBody)
{
    auto index = AIndex;
    while (IsDirective(ACode, index)) {
        // The flag is only ever raised, so the caller has to clear it first.
        AHasNoBody = AHasNoBody || IsAnyOf(ACode, index, {"forward", "external"});
        // Directives may carry arguments, as in `message WM_PAINT;`, so the walk goes to the `;`
        // and not just one token on.
        index = FindSemicolon(ACode, index);
        if (Is(ACode, index, ";"))
            ++index;
    }
    return index;
}

std::string JoinedText(TCode ACode, std::size_t AFirst, std::size_t ALast)
{
    std::string text;
    for (auto index = AFirst; index <= ALast && index < ACode.size(); ++index)
        text += ACode[index].Text;
    return text;
}

std::size_t DottedNameEnd(TCode ACode, std::size_t AIndex)
{
    auto last = AIndex;
    // Type arguments are crossed only when a dot and a name follow: `TBox<T>.Run` ends at `Run`,
    // token 5, but `TBox<T>` alone ends at `TBox`.
    for (;;) {
        auto next = last + 1;
        if (Is(ACode, next, "<"))
            next = SkipBracketed(ACode, next);
        if (!Is(ACode, next, ".") || !IsName(ACode, next + 1))
            return last;
        last = next + 1;
    }
}

bool StartsRoutine(TCode ACode, std::size_t AIndex)
{
    auto first = AIndex;
    if (Is(ACode, first, "class")) {
        if (!IsRoutineKind(ACode, first + 1))
            return false;
    } else if (!IsRoutineKind(ACode, first)) {
        return false;
    } else if (first > 0 && Is(ACode, first - 1, "class")) {
        // `class function` is judged by what stands before `class`, whichever of the two words the
        // caller points at.
        --first;
    }
    return first == 0 || IsAnyOf(ACode, first - 1,
                                 {";", "]", "implementation", "interface", "private", "protected", "public",
                                  "published", "automated", "begin"});
}

TRoutineTokens ScanRoutineHeading(TCode ACode, std::size_t AIndex)
{
    TRoutineTokens routine;
    routine.First = AIndex;
    const auto kind = Is(ACode, AIndex, "class") ? AIndex + 1 : AIndex;
    routine.NameFirst = kind + 1;
    // Without an identifier, as for an operator written as a symbol, NameLast lies one before
    // NameFirst, so the name is an empty range.
    routine.NameLast = IsName(ACode, routine.NameFirst) ? DottedNameEnd(ACode, routine.NameFirst) : kind;
    // Type parameters go first, since the `;` in `Map<T; U>` would otherwise end the heading.
    auto semicolon = FindSemicolon(ACode, BehindTypeParameters(ACode, routine.NameLast));
    bool hasNoBody = false;
    const auto behind = Is(ACode, semicolon, ";") ? SkipDirectives(ACode, semicolon + 1, hasNoBody) : semicolon;
    routine.Last = behind > 0 ? behind - 1 : 0;
    routine.HeadingLast = routine.Last;
    routine.HasBlock = !hasNoBody; // still to be found by `ScanRoutine`
    return routine;
}

TRoutineTokens ScanRoutine(TCode ACode, std::size_t AIndex)
{
    auto routine = ScanRoutineHeading(ACode, AIndex);
    // The heading scan sets HasBlock to mean that a block may follow; from here on it says whether
    // a closed one was found.
    const bool mayHaveBlock = routine.HasBlock;
    routine.HasBlock = false;
    if (!mayHaveBlock)
        return routine;
    auto index = routine.Last + 1;
    while (index < ACode.size()) {
        if (IsAnyOf(ACode, index, {"begin", "asm"})) {
            routine.BlockBegin = index;
            routine.BlockEnd = SkipStatementBlock(ACode, index);
            routine.HasBlock = routine.BlockEnd < ACode.size();
            routine.Last = Is(ACode, routine.BlockEnd + 1, ";") ? routine.BlockEnd + 1 : routine.BlockEnd;
            // An unclosed block puts BlockEnd at the size of the code, so Last is pulled back to a
            // real token.
            if (routine.Last >= ACode.size())
                routine.Last = ACode.size() - 1;
            return routine;
        }
        if (IsAnyOf(ACode, index, {"implementation", "initialization", "finalization"}) ||
            (Is(ACode, index, "end") && Is(ACode, index + 1, ".")))
            break; // a heading without a block: the text is not finished
        // A nested routine is passed with its own block, or its `begin` would be taken for the
        // outer one's.
        if (StartsRoutine(ACode, index))
            index = ScanRoutine(ACode, index).Last + 1;
        else if (OpensTypeBody(ACode, index))
            index = SkipTypeBody(ACode, index) + 1;
        else
            ++index;
    }
    routine.Last = index > 0 ? index - 1 : 0;
    return routine;
}

} // namespace Kelm::Pascal::Detail
