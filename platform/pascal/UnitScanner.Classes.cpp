/*
 * Turns the tokens of one class declaration into sections of fields and methods, and gives the
 * text offsets where new members can go. FindClass picks the part of the source to search,
 * FindClassIn walks it until a class body opens under the wanted name, and ReadClass splits that
 * body at its visibility keywords, passing field lists to ReadFields. Token indices count in
 * FCode, but the spans handed out are offsets in FText; SpanOf converts between them.
 */
#include "platform/pascal/UnitScanner.h"
#include "platform/pascal/CodeTokens.h"
#include "platform/runtime/Text.h"

namespace Kelm::Pascal {

using namespace Detail;

namespace {

/// The visibility keyword at `AIndex` and how many tokens it takes; 0 for none.
std::size_t VisibilityLength(TCode ACode, std::size_t AIndex)
{
    if (Is(ACode, AIndex, "strict") && IsAnyOf(ACode, AIndex + 1, {"private", "protected"}))
        return 2;
    return IsAnyOf(ACode, AIndex, {"private", "protected", "public", "published", "automated"}) ? 1 : 0;
}

// Whether a plain name in the body starts a field; after "type", "const" or "class var" it does
// not.
enum class TMemberMode { mmFields, mmOther };

} // namespace

std::size_t TClassDeclaration::FieldInsertPoint() const
{
    if (Sections.empty())
        return Heading.End;
    // ReadClass puts the members in front of the first visibility keyword here. Without fields
    // among them, the point is right behind the heading, as after the bracket of "class(TBar)".
    const auto& leading = Sections.front();
    return leading.Fields.empty() ? leading.Span.Begin : leading.Fields.back().Span.End;
}

std::size_t TClassDeclaration::MethodInsertPoint() const
{
    if (!Sections.empty() && !Sections.front().Methods.empty())
        return Sections.front().Methods.back().Span.End;
    return FieldInsertPoint();
}

// Of overloads this gives the first in the text. The pointer goes into Sections and lasts only
// while they stay unchanged.
const TMethodDeclaration* TClassDeclaration::FindMethod(std::string_view AName) const
{
    for (const auto& section : Sections)
        for (const auto& method : section.Methods)
            if (SameText(method.Name, AName))
                return &method;
    return nullptr;
}

std::optional<TClassDeclaration> TUnitScanner::FindClass(std::string_view AName) const
{
    const TCode code(FCode);
    if (auto found = FindClassIn(FInterface ? *FInterface + 1 : FDeclarationsStart,
                                 FImplementation.value_or(code.size()), AName, false))
        return found;
    // A form class that only its own unit uses may be declared in the implementation part, and is designed as well.
    if (!FImplementation)
        return std::nullopt;
    return FindClassIn(*FImplementation + 1, FInitialization.value_or(FFinalEnd.value_or(code.size())), AName, true);
}

std::optional<TClassDeclaration> TUnitScanner::FindClassIn(std::size_t AFrom, std::size_t AEnd, std::string_view AName,
                                                           bool ARoutines) const
{
    const TCode code(FCode);
    for (auto index = AFrom; index < AEnd;) {
        if (IsName(code, index) && Is(code, index + 1, "=")) {
            const auto opener = Is(code, index + 2, "packed") ? index + 3 : index + 2;
            // A class of another name is not skipped here: the walk steps on to its "class" and
            // skips the body from there, so classes nested in it are not found.
            if (Is(code, opener, "class") && OpensTypeBody(code, opener) && SameText(code[index].Text, AName))
                return ReadClass(index, opener);
        }
        // The classes that a routine declares for itself are not the unit's.
        if (ARoutines && StartsRoutine(code, index))
            index = ScanRoutine(code, index).Last + 1;
        else
            index = OpensTypeBody(code, index) ? SkipTypeBody(code, index) + 1 : index + 1;
    }
    return std::nullopt;
}

std::optional<TClassDeclaration> TUnitScanner::ReadClass(std::size_t AName, std::size_t AClass) const
{
    const TCode code(FCode);
    TClassDeclaration declaration;
    declaration.Name = std::string(code[AName].Text);
    declaration.NameSpan = SpanOf(AName, AName);

    auto index = AClass + 1;
    while (IsAnyOf(code, index, {"abstract", "sealed"}))
        ++index;
    auto headingLast = index - 1;
    if (Is(code, index, "(")) {
        if (IsName(code, index + 1)) {
            // Only the first name in the brackets is the ancestor: "class(TBar, IFoo)" gives TBar.
            const auto nameLast = DottedNameEnd(code, index + 1);
            for (auto part = index + 1; part <= nameLast; ++part)
                declaration.Ancestor += code[part].Text;
        }
        index = SkipBracketed(code, index);
        headingLast = index - 1;
    }
    declaration.Heading = SpanOf(AName, headingLast);
    const auto end = SkipTypeBody(code, AClass);
    declaration.End = SpanOf(end, end);

    TClassSection section;
    // The leading section has no keyword, so its Visibility stays empty; it exists even for a
    // class without members.
    section.Span.Begin = declaration.Heading.End;
    auto mode = TMemberMode::mmFields;
    const auto closeSection = [&](std::size_t AAt) {
        section.Span.End = AAt;
        declaration.Sections.push_back(std::move(section));
        section = {};
    };

    while (index < end) {
        // For "strict private" the length is 2: the old section ends in front of "strict", the new
        // one begins behind "private", and fields are expected again.
        if (const auto length = VisibilityLength(code, index)) {
            closeSection(code[index].Offset);
            section.Visibility = LowerCase(JoinedWords(index, length));
            section.Span.Begin = SpanOf(index, index + length - 1).End;
            mode = TMemberMode::mmFields;
            index += length;
        } else if (Is(code, index, "[")) {
            // Names inside an attribute must not reach ReadFields.
            index = SkipBracketed(code, index);
        } else if (IsAnyOf(code, index, {"type", "const"}) ||
                   (Is(code, index, "class") && Is(code, index + 1, "var"))) {
            // In "class var Count: Integer;" Count is no field of the instance, so names are
            // passed over until "var" or a visibility keyword.
            mode = TMemberMode::mmOther;
            index += Is(code, index, "class") ? 2 : 1;
        } else if (Is(code, index, "var")) {
            mode = TMemberMode::mmFields;
            ++index;
        } else if (IsRoutineKind(code, index) || (Is(code, index, "class") && IsRoutineKind(code, index + 1))) {
            const auto routine = ScanRoutineHeading(code, index);
            // In "class function Make: TFoo;" the kind is "function", one token further on, and
            // that shift sets the flag below.
            const auto kind = Is(code, index, "class") ? index + 1 : index;
            section.Methods.push_back({std::string(code[routine.NameLast].Text), LowerCase(code[kind].Text),
                                       kind != index, SpanOf(routine.NameLast, routine.NameLast),
                                       SpanOf(routine.First, routine.Last)});
            index = routine.Last + 1;
        } else if (Is(code, index, "property") || (Is(code, index, "class") && Is(code, index + 1, "property"))) {
            // The "default;" of an array property stands behind a semicolon of its own but still
            // belongs to the property.
            auto semicolon = FindSemicolon(code, index);
            if (Is(code, semicolon + 1, "default") && Is(code, semicolon + 2, ";"))
                semicolon += 2;
            index = semicolon + 1;
        } else if (mode == TMemberMode::mmFields && IsName(code, index)) {
            index = ReadFields(index, section.Fields);
        } else {
            index = OpensTypeBody(code, index) ? SkipTypeBody(code, index) + 1 : index + 1;
        }
    }
    closeSection(end < code.size() ? code[end].Offset : FText.size());
    return declaration;
}

// "A, B: Integer;" gives two entries that share the type and the whole span, each with its own
// name span. Without a colon nothing is added, and the result still lies behind AFirst, so
// ReadClass moves on.
std::size_t TUnitScanner::ReadFields(std::size_t AFirst, std::vector<TFieldDeclaration>& AFields) const
{
    const TCode code(FCode);
    std::vector<std::size_t> names{AFirst};
    auto index = AFirst + 1;
    while (Is(code, index, ",") && IsName(code, index + 1)) {
        names.push_back(index + 1);
        index += 2;
    }
    if (!Is(code, index, ":"))
        return index;
    const auto semicolon = FindSemicolon(code, index + 1);
    const auto typeEnd = semicolon < code.size() ? code[semicolon].Offset : FText.size();
    const auto typeBegin = SpanOf(index, index).End;
    const auto typeName = Trim(FText.substr(typeBegin, typeEnd - typeBegin));
    const auto span = Is(code, semicolon, ";") ? SpanOf(AFirst, semicolon) : SpanOf(AFirst, semicolon - 1);
    for (const auto name : names)
        AFields.push_back({std::string(code[name].Text), typeName, SpanOf(name, name), span});
    return Is(code, semicolon, ";") ? semicolon + 1 : semicolon;
}

std::string TUnitScanner::JoinedWords(std::size_t AFirst, std::size_t ACount) const
{
    std::string words;
    for (auto index = AFirst; index < AFirst + ACount && index < FCode.size(); ++index)
        words += (words.empty() ? "" : " ") + std::string(FCode[index].Text);
    return words;
}

} // namespace Kelm::Pascal
