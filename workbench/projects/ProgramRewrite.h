// How the workbench writes the program source of a project anew when the project gains, loses or renames a unit: the
// uses clause (the contains clause of a package) gets one `Name in 'path' {Form}` a line, and the comments and blank
// lines that stood in it are gone, but for a line comment of its last entry, which goes behind the ";". The lines
// between the program line and the clause are written without their comments. Add-ons that keep the comments of a
// clause have to put them back themselves. Works on UTF-8 bytes with CR LF breaks; any thread.
#pragma once

#include "platform/pascal/UnitEdits.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Workbench {

/// One entry of the clause, as the workbench writes it: `Name in 'path' {Form}`, the path and form being optional.
struct TClauseEntry
{
    std::string Name;
    std::string Path;
    std::string Form;

    std::string Text() const;
};

/// The entries of the source's clause; nothing without a clause.
std::optional<std::vector<TClauseEntry>> ReadClause(std::string_view ASource, bool AIsPackage);

/// The source with its clause written anew from the entries that AChange leaves. Unchanged without a clause.
std::string RewriteClause(std::string_view ASource, bool AIsPackage,
                          const std::function<void(std::vector<TClauseEntry>&)>& AChange);

/// Where the name of the `unit` line stands: its offset and length in bytes, dots included.
struct TNamePlace
{
    std::size_t Offset = 0;
    std::size_t Length = 0;
};
std::optional<TNamePlace> FindUnitName(std::string_view ASource);

/// Adds `Application.CreateForm(TClass, Form);` before `Application.Run;`, if the program has that line; the main
/// form goes before the first form that is created already.
std::string AddFormCreation(std::string_view ASource, const Pascal::TFormNames& AForm, bool AAsMainForm = false);
/// Removes the `Application.CreateForm` line of the form of that name, whatever its class, if there is one.
std::string RemoveFormCreation(std::string_view ASource, std::string_view AFormName);

/// `Application.CreateForm(TOld, Old);` as `Application.CreateForm(TNew, New);`, if the program has that line.
std::string RenameFormCreation(std::string_view ASource, const Pascal::TFormNames& AOld,
                               const Pascal::TFormNames& ANew);

/// A package source as it is, or with an empty contains clause in front of its `end.` if it has none.
std::string WithContainsClause(std::string_view ASource);

/// Adds `{$R 'name.res' 'name.rc'}` in front of the clause.
std::string AddResourceDirective(std::string_view ASource, bool AIsPackage, std::string_view AResFile,
                                 std::string_view AScript);
/// Removes the `{$R}` directive that names the script.
std::string RemoveResourceDirective(std::string_view ASource, std::string_view AScript);
/// Lets the `{$R}` directive that names the old script name the new one and its `.res`.
std::string RenameResourceDirective(std::string_view ASource, std::string_view AOldScript, std::string_view AResFile,
                                    std::string_view ANewScript);

} // namespace Kelm::Workbench
