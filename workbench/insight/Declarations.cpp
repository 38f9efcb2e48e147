#include "workbench/insight/Declarations.h"

#include "workbench/insight/Overloads.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/IncludeFiles.h"
#include "platform/pascal/Lexer.h"
#include "platform/pascal/MethodSignature.h"
#include "platform/pascal/UnitFiles.h"
#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TextPlace.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

namespace Kelm::Workbench {

namespace {

/// Line and column, both from 1, of a byte offset.
std::pair<int, int> PlaceOf(std::string_view AText, std::size_t AOffset)
{
    return {static_cast<int>(LineAtOffset(AText, AOffset)), static_cast<int>(Utf16ColumnAtOffset(AText, AOffset))};
}

/// The byte offset of the name as a whole identifier in a line of code; npos when it is not there.
std::size_t FindIdentifier(std::string_view ALine, std::string_view AName)
{
    Pascal::TLexer lexer(ALine);
    while (const auto token = lexer.Next())
        if (token->Kind == Pascal::TTokenKind::tkIdentifier && SameText(token->Text, AName))
            return token->Offset;
    return std::string_view::npos;
}

/// The declaration that the name means at that offset of the text; at its end, as another unit sees the text. The
/// files that the text includes are read at their places, and a declaration in one of them is placed there.
std::optional<TDeclarationPlace> InSource(std::string_view AText, const std::string& AFileName,
                                          const std::string& AName, std::size_t AOffset, const TStringArray& AFolders,
                                          const std::string& AOwner, const TCall& ACall)
{
    const Pascal::TIncludedText included(AFileName, AText, AFolders);
    const std::string_view expanded = included.Text();
    const auto found = Pascal::TUnitScanner(expanded).DeclarationsAt(AName, included.OffsetOf(AOffset), AOwner);
    if (found.empty())
        return std::nullopt;
    std::vector<TStringArray> overloads;
    for (const auto& declared : found) {
        const auto heading = expanded.substr(declared.Heading.Begin, declared.Heading.Length());
        auto& types = overloads.emplace_back();
        for (const auto& parameter : Pascal::ReadMethodSignature(heading).Params)
            types.push_back(parameter.TypeName);
    }
    const auto& declared = found[ChooseOverload(overloads, ACall)];
    const auto [file, offset] = included.Origin(declared.NameSpan.Begin);
    const auto text = file == AFileName ? std::string(AText) : DecodeAnyText(TryReadFileBytes(file).value_or(""));
    const auto [line, column] = PlaceOf(text, offset);
    return TDeclarationPlace{declared.Name, file, line, column};
}

std::optional<TDeclarationPlace> InOtherSource(const std::string& AFileName, const std::string& AName,
                                               const TStringArray& AFolders, const std::string& AOwner,
                                               const TCall& ACall)
{
    const auto bytes = TryReadFileBytes(AFileName);
    if (!bytes)
        return std::nullopt;
    const auto text = DecodeAnyText(*bytes);
    return InSource(text, AFileName, AName, text.size(), AFolders, AOwner, ACall);
}

/// The class whose member a use behind a dot names, as far as the text tells: the type of the variable, field or
/// parameter before the dot (`Shape: TShape`), else the name before the dot itself (`TPoint2.Make`). Empty for a use
/// that stands alone.
std::string QualifyingClass(std::string_view AText, std::size_t AOffset)
{
    auto before = AOffset;
    while (before > 0 && IsBlank(AText[before - 1]))
        --before;
    if (before == 0 || AText[before - 1] != '.')
        return {};
    --before;
    while (before > 0 && IsBlank(AText[before - 1]))
        --before;
    auto start = before;
    while (start > 0 && IsIdentifierByte(AText[start - 1]))
        --start;
    if (start == before || IsAsciiDigit(AText[start]))
        return {};
    const std::string qualifier(AText.substr(start, before - start));
    const auto declared = Pascal::TUnitScanner(AText).DeclarationAt(qualifier, start);
    if (!declared || declared->TypeName.empty())
        return qualifier;
    const auto& type = declared->TypeName;
    return type.substr(type.rfind('.') == std::string::npos ? 0 : type.rfind('.') + 1);
}

TStringArray UsedUnits(std::string_view AText)
{
    const Pascal::TUnitScanner scanner(AText);
    TStringArray units{"System", "ObjPas"};
    for (const auto& clause : {scanner.InterfaceUses(), scanner.ImplementationUses()})
        if (clause)
            for (const auto& entry : clause->Entries)
                units.push_back(entry.Name);
    return units;
}

// A compiled unit gives the compiler's columns, which count bytes, a byte-order mark in the first line included.
TDeclarationPlace InCharacters(TDeclarationPlace APlace)
{
    const auto bytes = APlace.FileName.empty() ? std::nullopt : TryReadFileBytes(APlace.FileName);
    if (!bytes)
        return APlace;
    const auto lines = SplitLineViews(WithoutUtf8Bom(*bytes));
    if (APlace.Line >= 1 && APlace.Line <= static_cast<int>(lines.size())) {
        const auto line = lines[static_cast<std::size_t>(APlace.Line - 1)];
        APlace.Column =
            static_cast<int>(Utf16ColumnAtOffset(line, BytesBeforeColumn(*bytes, APlace.Line, APlace.Column)));
    }
    return APlace;
}

/// The compiler places a class at its forward declaration where it has one; the user wants its body.
TDeclarationPlace WithClassBody(TDeclarationPlace APlace)
{
    const auto bytes = APlace.FileName.empty() ? std::nullopt : TryReadFileBytes(APlace.FileName);
    if (!bytes)
        return APlace;
    const auto text = DecodeAnyText(*bytes);
    const auto lines = SplitLineViews(text);
    if (APlace.Line < 1 || APlace.Line > static_cast<int>(lines.size()))
        return APlace;
    const auto line = lines[static_cast<std::size_t>(APlace.Line - 1)];
    const auto offset = static_cast<std::size_t>(line.data() - text.data());
    const Pascal::TUnitScanner scanner(text);
    const auto declarations = scanner.Declarations();
    const auto announced = std::ranges::find_if(declarations, [&](const Pascal::TDeclaredName& ADeclared) {
        return ADeclared.IsForward && SameText(ADeclared.Name, APlace.Name) && ADeclared.NameSpan.Begin >= offset &&
               ADeclared.NameSpan.Begin <= offset + line.size();
    });
    if (announced == declarations.end())
        return APlace;
    const auto body = scanner.DeclarationAt(APlace.Name, announced->NameSpan.Begin);
    if (!body)
        return APlace;
    const auto [bodyLine, column] = PlaceOf(text, body->NameSpan.Begin);
    return {APlace.Name, APlace.FileName, bodyLine, column};
}

/// An overload's own line, where the compiler names only its parameters' place: the name on it or just above.
TDeclarationPlace WithColumnOfName(TDeclarationPlace APlace)
{
    if (APlace.Column > 0)
        return InCharacters(APlace);
    const auto bytes = APlace.FileName.empty() ? std::nullopt : TryReadFileBytes(APlace.FileName);
    const auto lines = bytes ? SplitLineViews(WithoutUtf8Bom(*bytes)) : std::vector<std::string_view>();
    for (int line = APlace.Line; line >= 1 && line > APlace.Line - 3 && line <= static_cast<int>(lines.size());
         --line) {
        const auto text = lines[static_cast<std::size_t>(line - 1)];
        if (const auto found = FindIdentifier(text, APlace.Name); found != text.npos) {
            APlace.Line = line;
            APlace.Column = static_cast<int>(Utf16ColumnAtOffset(text, found));
            return APlace;
        }
    }
    APlace.Column = 1;
    return APlace;
}

std::optional<TDeclarationPlace> InUnit(const std::string& AUnit, const std::string& AName, const TCall& ACall,
                                        const std::string& AOwner, const TLookupContext& AContext)
{
    if (const auto compiled = FindCompiledUnit(AUnit, AContext.UnitFolders); !compiled.empty()) {
        std::vector<TDeclarationPlace> overloads;
        for (const auto& declared : UnitDeclarations(compiled, AContext.SearchFolders))
            if (SameText(declared.Name, AName))
                overloads.push_back(declared);
        if (!overloads.empty())
            return WithClassBody(WithColumnOfName(ChooseOverload(overloads, ACall, compiled)));
        // The compiled unit lists what it declares outside its classes: a member (`Shape.Draw`) of a class of the
        // project's own units is in their source.
        if (const auto source = Pascal::FindUnitSource(AUnit, AContext.SearchFolders); !source.empty())
            return InOtherSource(source, AName, AContext.SearchFolders, AOwner, ACall);
        return std::nullopt;
    }
    // A unit that has not been compiled yet: its own text tells.
    if (const auto source = Pascal::FindUnitSource(AUnit, AContext.SearchFolders); !source.empty())
        return InOtherSource(source, AName, AContext.SearchFolders, AOwner, ACall);
    return std::nullopt;
}

/// The line and the byte offset of the place within it; nothing beyond the text.
std::optional<std::pair<std::string_view, std::size_t>> PlaceIn(std::string_view AText, int ALine, int ACharIndex)
{
    const auto lines = SplitLineViews(AText);
    if (ALine < 1 || ALine > static_cast<int>(lines.size()) || ACharIndex < 0)
        return std::nullopt;
    const auto line = lines[static_cast<std::size_t>(ALine - 1)];
    return std::pair{line, std::min(Utf16ToByteOffset(line, static_cast<std::size_t>(ACharIndex)), line.size())};
}

/// The identifier that covers the place, and its offset in the text; an empty word when there is none.
std::pair<std::size_t, std::string_view> WordAround(std::string_view AText, int ALine, int ACharIndex)
{
    const auto place = PlaceIn(AText, ALine, ACharIndex);
    if (!place)
        return {};
    const auto line = place->first;
    auto start = place->second;
    if (start == line.size() || !IsIdentifierByte(line[start])) {
        if (start == 0 || !IsIdentifierByte(line[start - 1]))
            return {};
        --start;
    }
    auto end = start;
    while (start > 0 && IsIdentifierByte(line[start - 1]))
        --start;
    while (end < line.size() && IsIdentifierByte(line[end]))
        ++end;
    const auto word = line.substr(start, end - start);
    if (IsAsciiDigit(word.front()))
        return {};
    return {static_cast<std::size_t>(line.data() - AText.data()) + start, word};
}

/// Where a unit begins: its header, or the first line of the file when it has none.
TDeclarationPlace UnitBeginning(const std::string& AUnit, const std::string& AFileName)
{
    const auto text = DecodeAnyText(TryReadFileBytes(AFileName).value_or(""));
    const auto header = Pascal::TUnitScanner(text).Header().Span;
    const auto [line, column] = header.Length() > 0 ? PlaceOf(text, header.Begin) : std::pair{1, 1};
    return {AUnit, AFileName, line, column};
}

/// The file of a unit that a clause names: its `in` path, a source on the search path, else the source that its
/// compiled form names.
std::optional<TDeclarationPlace> UnitOfEntry(const Pascal::TClauseEntry& AEntry, const TLookupContext& AContext)
{
    if (!AEntry.FileName.empty())
        if (const auto file = LocateFile(ExpandFileName(ToSlashes(AEntry.FileName), ExtractFileDir(AContext.FileName))))
            return UnitBeginning(AEntry.Name, *file);
    if (const auto source = Pascal::FindUnitSource(AEntry.Name, AContext.SearchFolders); !source.empty())
        return UnitBeginning(AEntry.Name, source);
    if (const auto compiled = FindCompiledUnit(AEntry.Name, AContext.UnitFolders); !compiled.empty())
        if (const auto source = CompiledUnitSource(compiled, AContext.SearchFolders); !source.empty())
            return UnitBeginning(AEntry.Name, source);
    return std::nullopt;
}

/// The entry of a uses or contains clause whose name covers the byte offset.
const Pascal::TClauseEntry* ClauseEntryAt(const std::vector<Pascal::TClause>& AClauses, std::size_t AOffset)
{
    for (const auto& clause : AClauses)
        for (const auto& entry : clause.Entries)
            if (AOffset >= entry.NameSpan.Begin && AOffset <= entry.NameSpan.End)
                return &entry;
    return nullptr;
}

std::optional<TDeclarationPlace> UnitNamedAt(std::string_view AText, int ALine, int ACharIndex,
                                             const TLookupContext& AContext)
{
    const auto place = PlaceIn(AText, ALine, ACharIndex);
    if (!place)
        return std::nullopt;
    const auto offset = static_cast<std::size_t>(place->first.data() - AText.data()) + place->second;
    const Pascal::TUnitScanner scanner(AText);
    std::vector<Pascal::TClause> clauses;
    for (auto clause : {scanner.InterfaceUses(), scanner.ImplementationUses(), scanner.Contains()})
        if (clause)
            clauses.push_back(std::move(*clause));
    const auto* entry = ClauseEntryAt(clauses, offset);
    return entry ? UnitOfEntry(*entry, AContext) : std::nullopt;
}

} // namespace

std::string WordAt(std::string_view ABytes, int ALine, int ACharIndex)
{
    return std::string(WordAround(ABytes, ALine, ACharIndex).second);
}

std::optional<TDeclarationPlace> FindDeclaration(const TLookupContext& AContext, int ALine, int ACharIndex)
{
    const auto text = DecodeAnyText(AContext.Bytes);
    const auto [offset, found] = WordAround(text, ALine, ACharIndex);
    const std::string word(found);
    if (word.empty())
        return std::nullopt;
    if (auto unit = UnitNamedAt(text, ALine, ACharIndex, AContext))
        return unit;
    const auto owner = QualifyingClass(text, offset);
    const auto call = CallAt(text, offset + word.size());
    if (auto own = InSource(text, AContext.FileName, word, offset, AContext.SearchFolders, owner, call))
        return own;
    // A later unit hides what an earlier one declares.
    const auto units = UsedUnits(text);
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit)
        if (auto declared = InUnit(*unit, word, call, owner, AContext))
            return declared;
    return std::nullopt;
}

std::string HintFor(const TDeclarationPlace& APlace, const TLookupContext& AContext)
{
    const auto bytes =
        APlace.FileName == AContext.FileName ? std::optional(AContext.Bytes) : TryReadFileBytes(APlace.FileName);
    const auto decoded = bytes ? DecodeAnyText(*bytes) : std::string();
    const auto lines = SplitLineViews(decoded);
    const auto text = APlace.Line >= 1 && APlace.Line <= static_cast<int>(lines.size())
                          ? Trim(lines[static_cast<std::size_t>(APlace.Line - 1)])
                          : APlace.Name;
    return fmt::format("{}\n{} ({})", text, ExtractFileName(APlace.FileName), APlace.Line);
}

} // namespace Kelm::Workbench
