// Finds the parts of a Pascal source that tools rewrite in place: the header of a unit, program, library or package,
// its uses, requires and contains clauses, a class declaration with its published fields and methods, the bodies of
// methods and the initialization part. Comments of all three kinds, strings, directives and nested types are read as
// the compiler reads them; source that does not compile is read as far as it goes, so a half-typed unit still gives
// its clauses. All positions are byte offsets into the scanned text, which the caller keeps alive. Any thread.
#pragma once

#include "platform/pascal/Lexer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Pascal {

namespace Detail {
struct TRoutineTokens;
}

/// A piece of the text, [Begin, End).
struct TSpan
{
    std::size_t Begin = 0;
    std::size_t End = 0;

    std::size_t Length() const { return End - Begin; }
    bool operator==(const TSpan&) const = default;
};

enum class TSourceKind { skUnknown, skUnit, skProgram, skLibrary, skPackage };

/// The first statement of a source: `unit Name;`, `program Name;`, `library Name;` or `package Name;`.
struct THeader
{
    TSourceKind Kind = TSourceKind::skUnknown;
    std::string Name; ///< Dotted names joined without blanks or comments.
    TSpan Span;       ///< From the keyword to the `;`.
};

/// One entry of a uses, requires or contains clause: `Name in 'file' {Form}`.
struct TClauseEntry
{
    std::string Name;        ///< Dotted names joined without blanks or comments.
    TSpan NameSpan;          ///< From the first to the last part of the name.
    std::string FileName;    ///< The text of the `in` string, quotes resolved; empty without one.
    std::string FormComment; ///< Inside the first brace comment behind the file name, such as "Form1"; else empty.
    /// What lies between the separators before and behind it, comments and blanks included. Units that the branches
    /// of a conditional name between the same two separators (`{$IFDEF X} A {$ELSE} B {$ENDIF},`) share it.
    TSpan Span;
};

/// What a directive does to conditional compilation.
enum class TConditional {
    cdNone,   ///< Any other directive, such as `{$R *.res}`.
    cdOpen,   ///< `{$IFDEF}`, `{$IFNDEF}`, `{$IF}`, `{$IFOPT}`.
    cdBranch, ///< `{$ELSE}`, `{$ELSEIF}`.
    cdClose   ///< `{$ENDIF}`, `{$IFEND}`.
};
/// Of a directive token, `{$...}` or `(*$...*)`.
TConditional ConditionalOf(std::string_view ADirective);

struct TClause
{
    TSpan Keyword;   ///< `uses`, `requires` or `contains`.
    TSpan Semicolon; ///< The `;` that ends the clause.
    std::vector<TClauseEntry> Entries;
    /// The conditional directives from the keyword to the `;`, in text order. An entry that shares one with its
    /// neighbour, as in `A {$IFDEF X}, B {$ENDIF};`, is compiled under another condition than the separator beside it.
    std::vector<TSpan> Conditionals;
    /// The innermost `{$IF...}` of the source that is still open at the `;`: what goes in front of the `;` is compiled
    /// only under its condition. Absent where the `;` is compiled whatever the conditions.
    std::optional<TSpan> OpenAtEnd;

    /// The entry of that unit name, ignoring case.
    const TClauseEntry* Find(std::string_view AName) const;
    /// The first conditional directive of the clause inside [ABegin, AEnd); absent when there is none.
    std::optional<TSpan> ConditionalIn(std::size_t ABegin, std::size_t AEnd) const;
};

/// A field of a class: `Button1: TButton;`. In `A, B: T;` each name is a field of its own with the same `Span`.
struct TFieldDeclaration
{
    std::string Name;
    std::string TypeName;
    TSpan NameSpan;
    TSpan Span; ///< From the first name of its declaration to its `;`.
};

/// A routine declared in a class: `procedure Button1Click(Sender: TObject);` with its directives.
struct TMethodDeclaration
{
    std::string Name;
    std::string Kind; ///< `procedure`, `function`, `constructor`, `destructor`, in lower case.
    bool IsClassMethod = false;
    TSpan NameSpan;
    TSpan Span; ///< From `class` or the kind to the `;` of its last directive.
};

/// A visibility section of a class. The first is the one that opens with the declaration and has no keyword; the
/// form designer keeps its components and handlers there.
struct TClassSection
{
    std::string Visibility; ///< "published", "public", "strict private"...; empty for the leading section.
    TSpan Span;             ///< From behind the keyword (or the heading) to the next section or the `end`.
    std::vector<TFieldDeclaration> Fields;
    std::vector<TMethodDeclaration> Methods;
};

struct TClassDeclaration
{
    std::string Name;
    std::string Ancestor; ///< The first name inside the parentheses; empty without.
    TSpan NameSpan;
    TSpan Heading; ///< From the name to the `)` of the ancestors, or to `class` without.
    TSpan End;     ///< The `end` keyword that closes the declaration.
    std::vector<TClassSection> Sections;

    /// Where a new field of the leading section goes: behind its last field, or at its start.
    std::size_t FieldInsertPoint() const;
    /// Where a new method declaration of the leading section goes: behind its last field or method.
    std::size_t MethodInsertPoint() const;
    /// The method of that name in any section, ignoring case; null when none.
    const TMethodDeclaration* FindMethod(std::string_view AName) const;
};

/// A routine of the implementation part with its local declarations and its block.
struct TRoutineImplementation
{
    std::string ClassName; ///< `TForm1` of `procedure TForm1.Button1Click`; empty for a plain routine.
    std::string Name;
    TSpan NameSpan; ///< The routine's own name, behind the class and the dot.
    TSpan Span;     ///< From `class` or the kind to the `;` behind the block's `end`.
    TSpan Heading;  ///< From `class` or the kind to the `;` of its last directive.
    TSpan Block;    ///< From `begin` (or `asm`) to its `end`, without the `;`.
};

/// A name that the source declares: a type, constant, variable, field, property, routine or parameter.
struct TDeclaredName
{
    std::string Name;
    TSpan NameSpan;
    /// Where the name is known by itself: the whole text; a routine of the implementation with its heading, for its
    /// parameters and locals; the parameter list of a heading that has no block; the body of a class or record, for
    /// its members.
    TSpan Scope;
    /// The class or record whose member it is, also for the implementation of a method (`TFoo.Bar`); empty for any
    /// other name.
    std::string Owner;
    /// `TFoo = class;`, which a declaration with its body follows.
    bool IsForward = false;
    /// The type behind `Name:` where that is a single name (`string`, `TStream`); else empty.
    std::string TypeName;
    /// Of a routine, from its kind to the `;` behind its parameters and result, which tells its overloads apart; else
    /// empty.
    TSpan Heading;
};

/// The structure of one source text. Scanning never throws; what cannot be found is empty or absent.
class TUnitScanner
{
public:
    explicit TUnitScanner(std::string_view AText);

    std::string_view Text() const { return FText; }
    const THeader& Header() const { return FHeader; }
    /// The tokens without comments and directives, offsets into the whole text.
    const std::vector<TToken>& CodeTokens() const { return FCode; }

    /// `uses` of a unit's interface part, or of a program or library.
    std::optional<TClause> InterfaceUses() const;
    /// `uses` of a unit's implementation part.
    std::optional<TClause> ImplementationUses() const;
    /// `requires` and `contains` of a package.
    std::optional<TClause> Requires() const;
    std::optional<TClause> Contains() const;

    /// The keywords `interface` and `implementation` of a unit.
    std::optional<TSpan> InterfaceKeyword() const;
    std::optional<TSpan> ImplementationKeyword() const;

    /// A class of the interface's type sections, else of the implementation's outside its routines, ignoring case;
    /// nested classes are not looked into.
    std::optional<TClassDeclaration> FindClass(std::string_view AName) const;

    /// The routines of the implementation part (of the main block of a program), in text order.
    std::vector<TRoutineImplementation> Routines() const;
    /// The implementation of `AClass.AMethod`, ignoring case.
    std::optional<TRoutineImplementation> FindMethod(std::string_view AClass, std::string_view AMethod) const;

    /// Every name declared in a type, var, const or resourcestring section, every routine heading's name (the
    /// method's own name behind its class) and every property, in text order; names of parameters and locals too.
    std::vector<TDeclaredName> Declarations() const;
    /// The declaration that a use of the name at that offset means, by scope: the name itself where it is declared,
    /// else the parameters and locals of the routine around it, the members of the class of that routine (or of the
    /// class body around it), then the names of the whole text, and last the members of other classes, as a use through
    /// an object or an inherited member reaches them. A class is its declaration with the body rather than
    /// its forward declaration. The implementation of a method counts as a use of the method's declaration, that of
    /// an overload as a use of the declaration with its parameters. A use behind a dot names a member of AOwner where
    /// the text before the dot tells that class (`Shape.Draw` with `Shape: TShape`); such a member comes first.
    std::optional<TDeclaredName> DeclarationAt(std::string_view AName, std::size_t AOffset,
                                               std::string_view AOwner = {}) const;
    /// The same, with each overload that is as near: the routines of that name that the use may mean, in text order.
    std::vector<TDeclaredName> DeclarationsAt(std::string_view AName, std::size_t AOffset,
                                              std::string_view AOwner = {}) const;

    /// The `initialization` or `finalization` keyword, or the `begin` of a unit's old-style initialization.
    std::optional<TSpan> InitializationPart() const;
    /// The `end` of the final `end.`.
    std::optional<TSpan> FinalEnd() const;
    /// Where a new routine of the implementation part goes: in front of the initialization part, else of `end.`,
    /// else the end of the text.
    std::size_t RoutineInsertPoint() const;

private:
    std::string_view FText;
    std::vector<TToken> FTokens;
    /// The tokens without comments and directives, which is what the structure is read from.
    std::vector<TToken> FCode;
    THeader FHeader;
    /// Indexes into `FCode`.
    std::optional<std::size_t> FInterface, FImplementation, FInitialization, FFinalEnd;
    /// The first code token of the declarations that follow the header, the interface or the implementation keyword.
    std::size_t FDeclarationsStart = 0;

    std::optional<TClause> ClauseAt(std::size_t AToken, std::string_view AKeyword) const;
    std::string FormCommentIn(TSpan AEntry, std::size_t AAfter) const;
    /// A conditional directive starts in [ABegin, AEnd).
    bool HasConditionalIn(std::size_t ABegin, std::size_t AEnd) const;
    void ReadConditionals(TClause& AClause) const;
    /// Walks declarations from `AFrom` over routines and types; the index of the block or `end.` that ends them.
    std::size_t WalkDeclarations(std::size_t AFrom, std::vector<TRoutineImplementation>& ARoutines) const;
    TRoutineImplementation RoutineOf(const Detail::TRoutineTokens& ATokens) const;
    /// Whether the name at the offset follows `inherited`.
    bool IsInheritedAt(std::size_t AOffset) const;
    /// The ancestors of the class that the text declares, nearest first, as far as the text declares them.
    std::vector<std::string> AncestorsOf(const std::string& AClass) const;
    /// A class declared between the two code tokens; ARoutines: skipping the routines there and what they declare.
    std::optional<TClassDeclaration> FindClassIn(std::size_t AFrom, std::size_t AEnd, std::string_view AName,
                                                 bool ARoutines) const;
    std::optional<TClassDeclaration> ReadClass(std::size_t AName, std::size_t AClass) const;
    std::size_t ReadFields(std::size_t AFirst, std::vector<TFieldDeclaration>& AFields) const;
    std::string JoinedWords(std::size_t AFirst, std::size_t ACount) const;
    TSpan SpanOf(std::size_t AFirst, std::size_t ALast) const;
};

} // namespace Kelm::Pascal
