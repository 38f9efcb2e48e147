// The changes that a form designer makes to the unit of its form: a field for each component, a declaration and a
// body for each event handler, the units that declare the classes in the interface's uses clause. Each routine reads
// the unit as it is and answers the edits, which leave every other byte in place: comments, blank lines and the
// line breaks that the unit uses. Nothing is changed when the class or member is not found. Any thread.
#pragma once

#include "platform/runtime/TextEdits.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Pascal {

/// `AName: AType;` behind the last field of the class's leading section.
TTextEdits AddField(std::string_view AUnit, std::string_view AClass, std::string_view AName, std::string_view AType);
TTextEdits RenameField(std::string_view AUnit, std::string_view AClass, std::string_view AOldName,
                       std::string_view ANewName);
/// Whether a section of the class declares a field of that name.
bool HasField(std::string_view AUnit, std::string_view AClass, std::string_view AName);
/// Removes the field's name; a declaration of only that name goes with its line.
TTextEdits RemoveField(std::string_view AUnit, std::string_view AClass, std::string_view AName);

/// A method of the form class, as the designer writes a new event handler.
struct TMethodText
{
    std::string Name;
    /// "procedure Button1Click(Sender: TObject)", without the class and the `;`.
    std::string Declaration;
    /// "procedure TForm1.Button1Click(Sender: TObject)".
    std::string Implementation;
    /// The body calls the ancestor's method, as in an inherited form.
    bool CallsInherited = false;
};

/// The declaration behind the leading section's last method and an empty body in front of the initialization part
/// (or of `end.`). Nothing when the class already declares a method of that name.
TTextEdits AddMethod(std::string_view AUnit, std::string_view AClass, const TMethodText& AMethod);
/// Removes the declaration and the body with their lines.
TTextEdits RemoveMethod(std::string_view AUnit, std::string_view AClass, std::string_view AName);
/// Whether the class has that method, declared or implemented.
bool HasMethod(std::string_view AUnit, std::string_view AClass, std::string_view AName);
/// The body has nothing but `begin end`, or `inherited;` alone: no statement, comment or local declaration.
bool IsEmptyMethod(std::string_view AUnit, std::string_view AClass, std::string_view AName);

/// The form's class and its variable under new names: the class wherever the code names it, the variable where the
/// interface declares it as `AOldVariable: AOldClass;`.
struct TFormNames
{
    std::string Class;
    std::string Variable;
};
TTextEdits RenameForm(std::string_view AUnit, const TFormNames& AOld, const TFormNames& ANew);

/// A unit of the class library without its scope: "StdCtrls" for "Vcl.StdCtrls", "Classes" for "System.Classes";
/// any other name as it is.
std::string_view UnscopedUnitName(std::string_view AName);
/// Two names of one unit, with its scope or without.
bool SameUnit(std::string_view A, std::string_view B);

/// Adds to the interface's uses clause the units that neither clause names yet in any spelling, scoped or not (nor
/// the unit itself), or begins a clause behind `interface`. A unit whose clauses name the class library's units
/// without their scope gets the new ones without it, as the compiler that builds it finds them.
TTextEdits AddUses(std::string_view AUnit, const std::vector<std::string>& AUnits);

} // namespace Kelm::Pascal
