/*
 * Turns a requested change to a Pascal unit into text edits, each an offset, a length to take out
 * and the text to put there. The routines that query or edit a unit scan it afresh, look up the
 * class or method by name and work from the spans that the scanner reports. Offsets refer to the
 * unit as passed in, even where several edits are answered, so a caller applies a list as a whole
 * and gives the new text to the next call. The helpers take indentation and line breaks from the
 * surrounding text.
 */
#include "platform/pascal/UnitEdits.h"

#include "platform/pascal/SourceLines.h"
#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelm::Pascal {

namespace {

// One CR LF anywhere decides for CR LF, even in a unit with mixed breaks. A text without any LF
// gets CR LF too.
std::string_view LineBreakOf(std::string_view AText)
{
    if (AText.find("\r\n") != std::string_view::npos)
        return "\r\n";
    return AText.find('\n') != std::string_view::npos ? "\n" : "\r\n";
}

/// The blanks in front of `AOffset` on its line, or nothing when other text stands there.
std::string IndentOf(std::string_view AText, std::size_t AOffset)
{
    const auto start = LineStart(AText, AOffset);
    const auto indent = AText.substr(start, AOffset - start);
    return std::ranges::all_of(indent, IsInlineBlank) ? std::string(indent) : std::string();
}

/// The span grown to its whole lines with their break, when nothing else stands on them.
TSpan WholeLines(std::string_view AText, TSpan ASpan)
{
    return WholeLinesOf(AText, ASpan).value_or(ASpan);
}

/// The span with one blank line that follows it, so that removing a routine leaves one blank line between others.
TSpan WithFollowingBlankLine(std::string_view AText, TSpan ASpan)
{
    // For a span that already ends behind its line break, this looks at the next line. If that
    // holds more than blanks, or the text ends there, the span stays as it was.
    auto end = ASpan.End;
    while (end < AText.size() && IsInlineBlank(AText[end]))
        ++end;
    if (AText.substr(end).starts_with("\r\n"))
        return {ASpan.Begin, end + 2};
    if (end < AText.size() && AText[end] == '\n')
        return {ASpan.Begin, end + 1};
    return ASpan;
}

TTextEdit Removal(TSpan ASpan)
{
    return {ASpan.Begin, ASpan.Length(), {}};
}

/// The indentation of the class's members: as its first member has it, else two more than the class.
std::string MemberIndent(std::string_view AText, const TClassDeclaration& AClass)
{
    // Sections without fields and methods are passed over. Within a section the first field is
    // asked before the first method, wherever they stand. A member that shares its line with text
    // before it gives no indentation.
    for (const auto& section : AClass.Sections) {
        if (!section.Fields.empty())
            return IndentOf(AText, section.Fields.front().Span.Begin);
        if (!section.Methods.empty())
            return IndentOf(AText, section.Methods.front().Span.Begin);
    }
    return IndentOf(AText, AClass.NameSpan.Begin) + "  ";
}

bool IsBlankText(std::string_view AText)
{
    return std::ranges::all_of(AText, IsBlank);
}

/// A place in front of a keyword moves to the start of its line when only blanks stand before it there.
std::size_t RoutineInsertPoint(std::string_view AText, std::size_t APoint)
{
    const auto start = LineStart(AText, APoint);
    // Inserting at the line's start leaves the keyword's own indentation in front of the keyword,
    // not in front of the new routine.
    return std::ranges::all_of(AText.substr(start, APoint - start), IsInlineBlank) ? start : APoint;
}

/// How many line breaks end the text, blanks on its last line aside.
std::size_t TrailingLineBreaks(std::string_view AText)
{
    // Walks back from the end, taking CR LF as one break and passing over blanks between breaks:
    // "end;\r\n  \r\n" counts 2.
    std::size_t count = 0;
    auto end = AText.size();
    while (end > 0) {
        if (IsInlineBlank(AText[end - 1])) {
            --end;
        } else if (AText[end - 1] == '\n') {
            ++count;
            end -= end > 1 && AText[end - 2] == '\r' ? 2 : 1;
        } else {
            break;
        }
    }
    return count;
}

bool IsNamed(const TToken& AToken, std::string_view AName)
{
    return AToken.Kind == TTokenKind::tkIdentifier && SameText(AToken.Text, AName);
}

bool IsSymbol(const TToken& AToken, std::string_view ASymbol)
{
    return AToken.Kind == TTokenKind::tkSymbol && AToken.Text == ASymbol;
}

/// The token of the variable's name in `AVariable: AClass;` of the interface, outside any parameter list.
const TToken* FindFormVariable(const TUnitScanner& AScanner, const TFormNames& AOld)
{
    // Without an implementation keyword the whole text is searched. The pointer leads into the
    // scanner's own tokens, so it is good while the scanner lives, and RenameForm can recognise
    // the token by its address.
    const auto& code = AScanner.CodeTokens();
    const auto implementation = AScanner.ImplementationKeyword();
    const auto end = implementation ? implementation->Begin : AScanner.Text().size();
    int depth = 0;
    for (std::size_t i = 0; i + 3 < code.size() && code[i].Offset < end; ++i) {
        // Inside parentheses the depth is above 0, so a parameter `Form1: TForm1;` of a method is
        // not taken for the variable.
        depth += IsSymbol(code[i], "(") ? 1 : IsSymbol(code[i], ")") ? -1 : 0;
        if (depth == 0 && IsNamed(code[i], AOld.Variable) && IsSymbol(code[i + 1], ":") &&
            IsNamed(code[i + 2], AOld.Class) && IsSymbol(code[i + 3], ";"))
            return &code[i];
    }
    return nullptr;
}

} // namespace

TTextEdits AddField(std::string_view AUnit, std::string_view AClass, std::string_view AName, std::string_view AType)
{
    // No check is made for a field of that name; HasField answers that.
    const TUnitScanner scanner(AUnit);
    const auto declaration = scanner.FindClass(AClass);
    if (!declaration)
        return {};
    // The break comes first and none follows the ";", so the text behind the insert point keeps
    // the break it has.
    const auto text = fmt::format("{}{}{}: {};", LineBreakOf(AUnit), MemberIndent(AUnit, *declaration), AName, AType);
    return {{declaration->FieldInsertPoint(), 0, text}};
}

TTextEdits RenameField(std::string_view AUnit, std::string_view AClass, std::string_view AOldName,
                       std::string_view ANewName)
{
    const TUnitScanner scanner(AUnit);
    const auto declaration = scanner.FindClass(AClass);
    if (!declaration)
        return {};
    // The edit covers the name in the declaration alone; code that uses the field keeps the old
    // name. The first match ends the search.
    for (const auto& section : declaration->Sections)
        for (const auto& field : section.Fields)
            if (SameText(field.Name, AOldName))
                return {{field.NameSpan.Begin, field.NameSpan.Length(), std::string(ANewName)}};
    return {};
}

bool HasField(std::string_view AUnit, std::string_view AClass, std::string_view AName)
{
    const TUnitScanner scanner(AUnit);
    const auto declaration = scanner.FindClass(AClass);
    return declaration && std::ranges::any_of(declaration->Sections, [&](const auto& ASection) {
               return std::ranges::any_of(ASection.Fields,
                                          [&](const auto& AField) { return SameText(AField.Name, AName); });
           });
}

TTextEdits RemoveField(std::string_view AUnit, std::string_view AClass, std::string_view AName)
{
    const TUnitScanner scanner(AUnit);
    const auto declaration = scanner.FindClass(AClass);
    if (!declaration)
        return {};
    for (const auto& section : declaration->Sections) {
        const auto& fields = section.Fields;
        const auto found =
            std::ranges::find_if(fields, [&](const auto& AField) { return SameText(AField.Name, AName); });
        if (found == fields.end())
            continue;
        // Fields declared together, as in `A, B, C: T`, are separate entries with the same span,
        // and that is how they are told from fields with a declaration of their own.
        std::vector<const TFieldDeclaration*> siblings;
        for (const auto& field : fields)
            if (field.Span == found->Span)
                siblings.push_back(&field);
        // A sole name takes its whole declaration along, and the line too if nothing else stands
        // on it.
        if (siblings.size() == 1)
            return {Removal(WholeLines(AUnit, found->Span))};
        const auto place = std::ranges::find(siblings, &*found) - siblings.begin();
        if (place == 0) // `A, B: T` loses "A, "
            return {Removal({found->NameSpan.Begin, siblings[1]->NameSpan.Begin})};
        // A later name goes with the comma before it: removing B from `A, B, C: T` cuts from the
        // end of A to the end of B and leaves `A, C: T`.
        return {Removal({siblings[place - 1]->NameSpan.End, found->NameSpan.End})};
    }
    return {};
}

// Answers two edits, the declaration in the class and the body further on. Only a declared method
// stops it; HasMethod also finds a body without a declaration.
TTextEdits AddMethod(std::string_view AUnit, std::string_view AClass, const TMethodText& AMethod)
{
    const TUnitScanner scanner(AUnit);
    const auto declaration = scanner.FindClass(AClass);
    if (!declaration || declaration->FindMethod(AMethod.Name))
        return {};
    const auto lineBreak = LineBreakOf(AUnit);
    TTextEdits edits;
    edits.push_back({declaration->MethodInsertPoint(), 0,
                     fmt::format("{}{}{};", lineBreak, MemberIndent(AUnit, *declaration), AMethod.Declaration)});

    const auto point = RoutineInsertPoint(AUnit, scanner.RoutineInsertPoint());
    const auto inside = AMethod.CallsInherited ? fmt::format("  inherited;{}", lineBreak) : std::string(lineBreak);
    // Two breaks in front of the body make one blank line. If the text before the point ends in
    // "end;" and one break, one is missing; if it ends in "end;" alone, two are.
    const auto missingBreaks = 2 - std::min<std::size_t>(2, TrailingLineBreaks(AUnit.substr(0, point)));
    // Without the inherited call an empty line stands between begin and end. The two breaks at the
    // end part the body from what follows.
    auto body = fmt::format("{};{}begin{}{}end;{}{}", AMethod.Implementation, lineBreak, lineBreak, inside, lineBreak,
                            lineBreak);
    for (std::size_t count = 0; count < missingBreaks; ++count)
        body.insert(0, lineBreak);
    edits.push_back({point, 0, std::move(body)});
    return edits;
}

TTextEdits RemoveMethod(std::string_view AUnit, std::string_view AClass, std::string_view AName)
{
    const TUnitScanner scanner(AUnit);
    TTextEdits edits;
    // Declaration and body are looked up independently, so a method that has just one of them
    // loses that one, and a method with neither gives no edits.
    if (const auto declaration = scanner.FindClass(AClass))
        if (const auto* method = declaration->FindMethod(AName))
            edits.push_back(Removal(WholeLines(AUnit, method->Span)));
    // The span is grown to whole lines first, so that the blank line looked for is the one below
    // the routine.
    if (const auto body = scanner.FindMethod(AClass, AName))
        edits.push_back(Removal(WithFollowingBlankLine(AUnit, WholeLines(AUnit, body->Span))));
    return edits;
}

bool HasMethod(std::string_view AUnit, std::string_view AClass, std::string_view AName)
{
    const TUnitScanner scanner(AUnit);
    const auto declaration = scanner.FindClass(AClass);
    return (declaration && declaration->FindMethod(AName)) || scanner.FindMethod(AClass, AName);
}

bool IsEmptyMethod(std::string_view AUnit, std::string_view AClass, std::string_view AName)
{
    const TUnitScanner scanner(AUnit);
    const auto routine = scanner.FindMethod(AClass, AName);
    // Anything but blanks between heading and block, such as a local variable or a comment, means
    // that the method is not empty.
    if (!routine || !IsBlankText(AUnit.substr(routine->Heading.End, routine->Block.Begin - routine->Heading.End)))
        return false;
    auto state = TLexState::lsCode;
    std::string words;
    // Joining the lower-cased tokens with single blanks makes layout and letter case irrelevant.
    // `inherited Click;` gives "begin inherited click ; end " and so does not match, nor does any
    // other additional token.
    for (const auto& token : ScanPascal(AUnit.substr(routine->Block.Begin, routine->Block.Length()), state))
        words += LowerCase(token.Text) + " ";
    return words == "begin end " || words == "begin inherited ; end ";
}

TTextEdits RenameForm(std::string_view AUnit, const TFormNames& AOld, const TFormNames& ANew)
{
    const TUnitScanner scanner(AUnit);
    // Null when the interface has no such declaration; then no token matches it and the class
    // alone is renamed.
    const auto* variable = FindFormVariable(scanner, AOld);
    TTextEdits edits;
    for (const auto& token : scanner.CodeTokens()) {
        // The variable is tested by address, so other identifiers with the same name are left
        // alone. The class is matched by name, without regard to letter case, at each identifier
        // token.
        if (&token == variable)
            edits.push_back({token.Offset, token.Text.size(), ANew.Variable});
        else if (AOld.Class != ANew.Class && IsNamed(token, AOld.Class))
            edits.push_back({token.Offset, token.Text.size(), ANew.Class});
    }
    return edits;
}

// The first part must be a known scope, but the cut is at the last point: "System.Win.Registry"
// gives "Registry", while "MyLib.Utils" stays whole. The result is a view into AName and must not
// outlive its text.
std::string_view UnscopedUnitName(std::string_view AName)
{
    static constexpr std::string_view scopes[] = {"System", "Vcl", "FMX", "Winapi", "Data", "Xml", "Soap", "Web"};
    const auto point = AName.find('.');
    if (point == AName.npos ||
        std::ranges::none_of(scopes, [&](std::string_view AScope) { return SameText(AScope, AName.substr(0, point)); }))
        return AName;
    return AName.substr(AName.rfind('.') + 1);
}

// Letter case is ignored. A scope that is not in the list above counts as part of the name.
bool SameUnit(std::string_view A, std::string_view B)
{
    return SameText(A, B) || SameText(UnscopedUnitName(A), UnscopedUnitName(B));
}

// Gathers the names that both clauses hold, settles whether new names go in with or without scope,
// filters out what is there already, and then extends the interface's clause or begins one. A unit
// named just in the implementation's clause counts as present and is not added to the interface.
TTextEdits AddUses(std::string_view AUnit, const std::vector<std::string>& AUnits)
{
    const TUnitScanner scanner(AUnit);
    const auto interfaceUses = scanner.InterfaceUses();
    const auto implementationUses = scanner.ImplementationUses();
    std::vector<std::string> named;
    for (const auto* clause : {&interfaceUses, &implementationUses})
        if (*clause)
            for (const auto& entry : (*clause)->Entries)
                named.push_back(entry.Name);
    // A clause that names the class library's units without their scope gets the new ones so too.
    static constexpr std::string_view plainLibraryUnits[] = {"Classes", "SysUtils", "Controls", "Forms",   "Graphics",
                                                             "Dialogs", "StdCtrls", "Windows",  "Messages"};
    const auto isPlainLibraryUnit = [](const std::string& AName) {
        return std::ranges::any_of(plainLibraryUnits,
                                   [&](std::string_view AUnitName) { return SameText(AUnitName, AName); });
    };
    // Takes one plain library name and no scoped name at all. With "Classes, Forms" a wanted
    // "Vcl.StdCtrls" is added as "StdCtrls"; with "Classes, Vcl.Forms" it keeps its scope.
    const bool unscoped =
        std::ranges::any_of(named, isPlainLibraryUnit) &&
        std::ranges::none_of(named, [](const auto& AName) { return UnscopedUnitName(AName) != AName; });
    // Added after the choice of spelling, so that the unit's own name has no say in it, but before
    // the filter, so that the unit is not made to use itself.
    named.push_back(scanner.Header().Name);
    std::vector<std::string> missing;
    for (const auto& scoped : AUnits) {
        const auto name = unscoped ? std::string(UnscopedUnitName(scoped)) : scoped;
        if (!name.empty() && !std::ranges::any_of(named, [&](const auto& AOther) { return SameUnit(AOther, name); })) {
            missing.push_back(name);
            // Recording the name at once keeps a unit that AUnits lists twice, or in both
            // spellings, from being added twice.
            named.push_back(name);
        }
    }
    if (missing.empty())
        return {};
    // The names go right before the semicolon: `uses A, B;` becomes `uses A, B, StdCtrls;`.
    if (interfaceUses)
        return {{interfaceUses->Semicolon.Begin, 0, ", " + Join(missing, ", ")}};
    const auto keyword = scanner.InterfaceKeyword();
    // A source without an interface keyword has no place for a new clause, so it gets no edits.
    if (!keyword)
        return {};
    const auto lineBreak = LineBreakOf(AUnit);
    return {{keyword->End, 0, fmt::format("{}{}uses{}  {};", lineBreak, lineBreak, lineBreak, Join(missing, ", "))}};
}

} // namespace Kelm::Pascal
