// Adding, removing and renaming the files of a project. The program source and the .dproj change in memory; a rename
// changes the disk at once, as the unit's file must have its new name before any project can refer to it.
#include "workbench/projects/Project.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/FormFileRoot.h"
#include "platform/pascal/ProjectFiles.h"
#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Format.h"
#include "workbench/core/Texts.h"
#include "workbench/modules/ModuleList.h"
#include "workbench/projects/FormFile.h"
#include "workbench/projects/ProgramRewrite.h"

#include <algorithm>

namespace Kelm::Workbench {

namespace {

bool IsUnitFile(std::string_view APath)
{
    return HasExtension(APath, ".pas");
}

bool IsResourceScript(std::string_view APath)
{
    return HasExtension(APath, ".rc");
}

/// The items of the .dproj that name files.
constexpr std::string_view FileItemKinds[] = {"DCCReference", "RcCompile", "None"};

/// The form of a unit, and the class it is designed as when that is a frame: a frame is embedded in forms, never
/// created by the program itself.
struct TUnitForm
{
    // Empty when the unit has no form file or its header cannot be parsed.
    std::string Name;
    std::string Class;
    // "TFrame" for a frame, else empty. IncludeUnit decides by it whether the program creates the
    // form.
    std::string DesignClass;
};

bool IsFrameClass(std::string_view AAncestor)
{
    // The second test accepts a qualified name such as Vcl.Forms.TFrame. The dot in it keeps out
    // classes whose names merely end in TFrame.
    return SameText(AAncestor, "TFrame") || EndsWithText(AAncestor, ".TFrame");
}

// Nothing comes back both when there is no form file and when its header cannot be parsed, so
// callers need not tell the two apart.
std::optional<Pascal::TFormFileRoot> RootOfFormFile(const std::optional<std::string>& AFormFile)
{
    return AFormFile ? Pascal::ParseDfmHeader(ReadAllText(*AFormFile)) : std::nullopt;
}

std::optional<Pascal::TFormFileRoot> FormRootOf(std::string_view AUnit)
{
    return RootOfFormFile(FormFileOf(AUnit));
}

struct TDesignedUnit
{
    // The unit's file name, not its Pascal name: IsFrame reads the source from it.
    std::string Unit;
    Pascal::TFormFileRoot Root;
};

/// The unit of the project whose form is of that class.
std::optional<TDesignedUnit> FindFormClass(const std::vector<TOTAModuleInfo>& AProjectUnits, std::string_view AClass)
{
    // Units without a form name are passed over before the disk is touched; for the others the
    // form file is read. The first match wins.
    for (const auto& unit : AProjectUnits)
        if (!unit.FormName.empty())
            if (auto root = FormRootOf(unit.FileName); root && SameText(root->ClassName, AClass))
                return TDesignedUnit{unit.FileName, std::move(*root)};
    return std::nullopt;
}

/// Whether the form's class descends from TFrame, also through the forms of the project that it inherits.
bool IsFrame(TDesignedUnit AForm, const std::vector<TOTAModuleInfo>& AProjectUnits)
{
    // Each step goes to the ancestor's unit; in source that inherits in a circle the steps run out.
    for (std::size_t step = 0; step <= AProjectUnits.size(); ++step) {
        // The ancestor stands in the unit's source, not in the form file. If TChild is
        // class(TBase) and TBase is class(TFrame), the first step finds TBase and moves to its
        // unit, and the second finds TFrame and returns true.
        const auto declared = Pascal::TUnitScanner(ReadAllText(AForm.Unit)).FindClass(AForm.Root.ClassName);
        if (!declared)
            return false;
        if (IsFrameClass(declared->Ancestor))
            return true;
        // Only a form that inherits the stored form of another one has an ancestor among the project's units.
        auto ancestor =
            AForm.Root.Kind == "inherited" ? FindFormClass(AProjectUnits, declared->Ancestor) : std::nullopt;
        if (!ancestor)
            return false;
        AForm = std::move(*ancestor);
    }
    return false;
}

TUnitForm FormOf(const std::string& AUnit, const std::optional<std::string>& AFormFile,
                 const std::vector<TOTAModuleInfo>& AProjectUnits)
{
    auto root = RootOfFormFile(AFormFile);
    if (!root)
        return {};
    // Both are copied out first, because the root is moved into the call to IsFrame.
    auto name = root->Name;
    auto className = root->ClassName;
    return {std::move(name), std::move(className), IsFrame({AUnit, std::move(*root)}, AProjectUnits) ? "TFrame" : ""};
}

/// `unit Old;` as `unit New;`, wherever the first unit line of the text stands.
std::string WithUnitName(std::string_view ASource, std::string_view ANewName)
{
    // Text without a unit line, an included fragment for example, is returned unchanged.
    const auto name = FindUnitName(ASource);
    if (!name)
        return std::string(ASource);
    return std::string(ASource.substr(0, name->Offset)) + std::string(ANewName) +
           std::string(ASource.substr(name->Offset + name->Length));
}

/// One undo step, which covers only what changed.
void ReplaceText(TTextBuffer& ABuffer, std::string ABytes)
{
    ABuffer.Apply({{0, ABuffer.Bytes().size(), std::move(ABytes)}});
}

void MoveOnDisk(const std::string& AFrom, const std::string& ATo)
{
    // Tested first, so that a file already at the target is reported and not written over. Rename
    // uses this function in both directions, forward and to put the form file back.
    if (PathExists(ATo))
        throw TrError<EInvalidOpException>("%s cannot be renamed: %s exists already.",
                                           "%s kann nicht umbenannt werden: %s existiert bereits.", AFrom, ATo);
    MoveFile(AFrom, ATo);
}

/// The form of a clause entry's comment, "Form1" or "Frame1: TFrame", under its new name.
std::string RenamedFormComment(const std::string& AComment, std::string_view AOldName, std::string_view ANewName)
{
    // With "Frame1: TFrame" and the new name Frame2, the part from the colon on is kept and the
    // result is "Frame2: TFrame". A comment that names something else stays as it is.
    const auto colon = AComment.find(':');
    const auto name = Trim(std::string_view(AComment).substr(0, colon));
    if (!SameText(name, AOldName))
        return AComment;
    return std::string(ANewName) + (colon == std::string::npos ? std::string() : AComment.substr(colon));
}

[[noreturn]] void RefuseRename(const std::string& AOldFile, const std::string& ANewFile)
{
    throw TrError<EInvalidOpException>("%s cannot be renamed to %s.", "%s kann nicht in %s umbenannt werden.", AOldFile,
                                       ANewFile);
}

/// Moves the unit and declares it under its new name. A failure leaves the unit and its editor as they were.
void MoveUnit(TIdeModule* AModule, const std::string& AOldFile, const std::string& ANewFile)
{
    // The unit line is changed when both names end in .pas. Any other file keeps its content and
    // just changes its name.
    const auto renamesUnit = IsUnitFile(AOldFile) && IsUnitFile(ANewFile);
    // An open file is renamed through its editor, whose text may differ from the disk. One that is
    // not open is copied byte for byte apart from the unit's name.
    if (AModule && AModule->Editor()) {
        auto& buffer = AModule->Editor()->Buffer();
        if (renamesUnit)
            ReplaceText(buffer, WithUnitName(buffer.Bytes(), ExtractFileStem(ANewFile)));
        try {
            AModule->MoveTo(ANewFile);
        } catch (...) {
            if (renamesUnit)
                buffer.Undo();
            throw;
        }
        return;
    }
    const auto bytes = ReadFileBytes(AOldFile);
    // Another program may have made the new file since the check above; then the old one must stay.
    if (!CreateFileExclusive(ANewFile, renamesUnit ? WithUnitName(bytes, ExtractFileStem(ANewFile)) : bytes))
        RefuseRename(AOldFile, ANewFile);
    // The old file goes last, when the new one is complete, so an error before this point leaves
    // the unit in place.
    DeleteFile(AOldFile);
}

} // namespace

// Decides throughout whether the units stand in a contains clause or in a uses clause.
bool TProject::IsPackage() const
{
    return HasExtension(Editor()->File().Path(), ".dpk");
}

std::string TProject::StoredPath(std::string_view AFileName) const
{
    // The form in which the .dproj and the program source name a file: relative to the project's
    // folder, with backslashes. units/Main.pas below that folder is stored as units\Main.pas.
    return ToBackslashes(ExtractRelativePath(Folder(), AFileName));
}

std::optional<TXmlElement> TProject::FindFileItem(std::string_view AFileName) const
{
    const auto key = TDiskFile::KeyOf(AFileName);
    // Shared by all comparisons of this search, so that what was looked up for one item can serve
    // the next.
    TPathLookups lookups;
    for (const auto kind : FileItemKinds)
        for (const auto& item : Items(kind))
            if (TDiskFile::KeyOf(Resolve(item.Attribute("Include"), lookups.Names), lookups) == key)
                return item;
    return std::nullopt;
}

std::string TProject::FormOfItem(const TXmlElement& AItem)
{
    auto form = Trim(AItem.Child("Form").Text());
    // Text that starts with a dollar sign is an MSBuild reference such as $(Name) and not the name
    // of a form.
    return form.starts_with('$') ? std::string() : form;
}

/// The items that name files, those that the file list reads included.
constexpr std::string_view ListedItemKinds[] = {"DCCReference", "RcCompile", "RcItem", "None"};

// Collects the different spellings under which the project refers to one file, for callers that
// later compare plain text. The stored names are resolved against the disk, so this has to run
// before the file is moved.
std::set<std::string> TProject::StoredNamesOf(const std::string& AFileName) const
{
    const auto key = TDiskFile::KeyOf(AFileName);
    TPathLookups lookups;
    std::set<std::string> names;
    const auto note = [&](const std::string& AStored) {
        // A spelling that is in the set already is not resolved again, which saves a lookup for
        // names that occur often.
        if (!AStored.empty() && !names.contains(AStored) &&
            TDiskFile::KeyOf(Resolve(AStored, lookups.Names), lookups) == key)
            names.insert(AStored);
    };
    for (const auto kind : ListedItemKinds)
        for (const auto& item : Items(kind)) {
            note(item.Attribute("Include"));
            // The parent named by a nested item counts as well, as it may be spelled otherwise
            // than the parent's own item.
            note(Trim(item.Child("DependentOn").Text()));
        }
    // Without an editor there is no program source to read, and the names of the .dproj are the
    // whole result.
    if (Editor())
        for (const auto& entry :
             ReadClause(Editor()->Buffer().Bytes(), IsPackage()).value_or(std::vector<TClauseEntry>()))
            note(entry.Path);
    return names;
}

// Compares the text of DependentOn exactly, so ANames should come from StoredNamesOf, which
// gathers these spellings too.
std::vector<TXmlElement> TProject::NestedItems(const std::set<std::string>& ANames) const
{
    std::vector<TXmlElement> nested;
    for (const auto kind : ListedItemKinds)
        for (const auto& item : Items(kind))
            if (const auto parent = item.Child("DependentOn"); parent && ANames.contains(Trim(parent.Text())))
                nested.push_back(item);
    return nested;
}

bool TProject::ContainsFile(std::string_view AFileName) const
{
    // The listed files carry their keys with them; for the project's own files the key is worked
    // out here.
    const auto key = TDiskFile::KeyOf(AFileName);
    return std::ranges::any_of(OwnFiles(),
                               [&key](const std::string& AFile) { return TDiskFile::KeyOf(AFile) == key; }) ||
           std::ranges::any_of(ListedFiles(), [&key](const TListedFile& AFile) { return AFile.Key == key; });
}

TXmlElement TProject::AddFileItem(std::string_view AKind, const std::string& AFileName, const std::string& AForm,
                                  const std::string& AParent)
{
    // The item goes into the first group that holds a file item, else into the first group of all.
    // A project without groups gets a new one.
    auto groups = Xml().Children("ItemGroup");
    const auto withFiles = std::ranges::find_if(groups, [](const TXmlElement& AGroup) {
        return std::ranges::any_of(FileItemKinds, [&](auto AKind) { return bool(AGroup.Child(AKind)); });
    });
    const auto group = withFiles != groups.end() ? *withFiles
                       : groups.empty()          ? Xml().AddChild("ItemGroup")
                                                 : groups.front();
    // Stays empty when the group has no file item. The new item follows the last file item, else
    // stands before the group's first child, else is its sole child, so the file items stay
    // together.
    TXmlElement last;
    for (const auto& child : group.Children())
        if (std::ranges::any_of(FileItemKinds, [&](auto AKind) { return SameText(child.Name(), AKind); }))
            last = child;
    const auto children = group.Children();
    const auto item = last               ? last.AddAfter(AKind)
                      : children.empty() ? group.AddChild(AKind)
                                         : children.front().AddBefore(AKind);
    item.SetAttribute("Include", StoredPath(AFileName));
    if (!AForm.empty())
        item.AddChild("Form").SetText(AForm);
    if (!AParent.empty())
        item.AddChild("DependentOn").SetText(AParent);
    return item;
}

// AChange gets a view of the buffer's bytes and must return a string of its own, since the buffer
// is replaced by the result.
void TProject::ChangeProgramSource(const std::function<std::string(std::string_view)>& AChange)
{
    ReplaceText(Editor()->Buffer(), AChange(Editor()->Buffer().Bytes()));
}

void TProject::AddFile(const std::string& AFileName, bool AIsUnitOrForm)
{
    Include(AFileName, AIsUnitOrForm, {}, false);
}

void TProject::AddFileWithParent(const std::string& AFileName, bool AIsUnitOrForm, const std::string& AParent)
{
    Include(AFileName, AIsUnitOrForm, AParent, false);
}

// Of the three ways into Include, the one that can ask for the form to be made the main form.
void TProject::AddNewFile(const std::string& AFileName, bool AIsUnitOrForm, bool AAsMainForm)
{
    Include(AFileName, AIsUnitOrForm, {}, AAsMainForm);
}

void TProject::Include(const std::string& AFileName, bool AIsUnitOrForm, const std::string& AParent, bool AAsMainForm)
{
    // A relative name counts from the project's folder. It must be made absolute before the test
    // for a duplicate, which compares whole paths.
    const auto file = ExpandFileNameCase(AFileName, Folder());
    if (ContainsFile(file))
        throw TrError<EInvalidOpException>("The project already contains %s.", "Das Projekt enthält %s bereits.", file);
    const bool isPackage = IsPackage();
    ChangeInOneStep([&] {
        // A unit gets an entry in the clause and a script gets a resource directive. What is left
        // gets just an item in the .dproj, and so does a .pas file that the caller does not want
        // as a unit.
        if (AIsUnitOrForm && IsUnitFile(file))
            IncludeUnit(file, AParent, AAsMainForm);
        else if (AIsUnitOrForm && IsResourceScript(file)) {
            // The item's Form element names the compiled resource: icons.rc is entered with
            // icons.res.
            const auto resource = ChangeFileExt(ExtractFileName(file), ".res");
            AddFileItem("RcCompile", file, resource, AParent);
            ChangeProgramSource([&](std::string_view ASource) {
                // The empty change is on purpose: no entry is added for a script, but the clause
                // is still written anew in the workbench's layout.
                return RewriteClause(AddResourceDirective(ASource, isPackage, resource, StoredPath(file)), isPackage,
                                     [](auto&) {});
            });
        } else {
            // Files that are linked into the program become DCCReference, the others None, which
            // the build leaves alone.
            AddFileItem(Pascal::IsLinkedProjectFile(file) ? "DCCReference" : "None", file, {}, AParent);
            ChangeProgramSource(
                [&](std::string_view ASource) { return RewriteClause(ASource, isPackage, [](auto&) {}); });
        }
        MarkModified();
    });
}

void TProject::IncludeUnit(const std::string& AFile, const std::string& AParent, bool AAsMainForm)
{
    const auto name = ExtractFileStem(AFile);
    // Unit names must be unique in a program, whatever the folder: a\Util.pas and b\Util.pas
    // cannot both be in it. ContainsFile compares paths and would let the second one pass.
    if (std::ranges::any_of(Units(), [&](const auto& AUnit) { return SameText(AUnit.Name, name); }))
        throw TrError<EInvalidOpException>("The project already contains a unit named %s.",
                                           "Das Projekt enthält bereits eine Unit namens %s.", name);
    const auto formFile = FormFileOf(AFile);
    // The question about the framework comes before the unit's item and entry are written.
    if (formFile)
        SettleFramework(*formFile);
    // Ancestors are looked up among the units that the project has at this point; the new one is
    // not yet one of them.
    const auto form = FormOf(AFile, formFile, Units());
    const bool isPackage = IsPackage();
    const auto item = AddFileItem("DCCReference", AFile, form.Name, AParent);
    // As the IDE writes it: the kind of the form file, `dfm` or `fmx`, behind the form's name.
    if (formFile && !form.Name.empty())
        item.AddChild("FormType").SetText(LowerCase(ExtractFileExt(*formFile).substr(1)));
    if (!form.DesignClass.empty())
        item.AddChild("DesignClass").SetText(form.DesignClass);
    // The comment behind the unit's entry: "Form1" for a form, "Frame1: TFrame" for a frame, empty
    // for a unit without either.
    const auto comment = form.DesignClass.empty() ? form.Name : form.Name + ": " + form.DesignClass;
    ChangeProgramSource([&](std::string_view ASource) {
        // A package may lack its contains clause, and RewriteClause would then drop the new entry
        // without a word. So the clause is added first.
        auto source = RewriteClause(isPackage ? WithContainsClause(ASource) : std::string(ASource), isPackage,
                                    [&](auto& AEntries) {
                                        AEntries.push_back({name, StoredPath(AFile), comment});
                                    });
        // Frames are embedded in forms and packages do not run on their own, so neither gets a
        // CreateForm line. Nor does a source without the Application lines, which AddFormCreation
        // leaves unchanged.
        const bool created = !form.Name.empty() && form.DesignClass.empty() && !isPackage;
        return created ? AddFormCreation(source, {form.Class, form.Name}, AAsMainForm) : source;
    });
}

void TProject::SettleFramework(const std::string& AFormFile)
{
    const auto current = GetFrameworkType();
    // A framework that is set is not questioned, even if the form file is of the other one. An
    // empty value and "None" count as not set.
    if (!current.empty() && !SameText(current, "None"))
        return;
    const auto framework = HasExtension(AFormFile, ".fmx") ? "FMX" : "VCL";
    // A refusal leaves the framework unset, and the unit is added all the same.
    if (List().Prompter().AskToEnableFramework(GetFileName(), framework))
        SetBaseProperty("FrameworkType", framework);
}

void TProject::SetBaseProperty(std::string_view AName, const std::string& AValue)
{
    // Expects a PropertyGroup in the .dproj and writes to the first one.
    Xml().Children("PropertyGroup").front().EnsureChild(AName).SetText(AValue);
    MarkModified();
}

void TProject::SetUpNew(std::string_view AKind, const std::string& AFramework, const TStringArray& APlatforms,
                        const std::string& APreferredPlatform)
{
    // A kind outside this list, "Application" included, is stored as "Application".
    SetBaseProperty("AppType",
                    MatchText(AKind, {"Console", "Library", "Package"}) ? std::string(AKind) : "Application");
    if (!AFramework.empty())
        SetBaseProperty("FrameworkType", AFramework);
    // Platforms are switched on, and none is switched off here. An empty list leaves the project's
    // own choice.
    for (const auto& platform : APlatforms)
        SetEnabled(platform, true);
    if (!APreferredPlatform.empty())
        SetCurrentPlatform(APreferredPlatform);
}

void TProject::RemoveFile(const std::string& AFileName)
{
    const auto file = ExpandFileNameCase(AFileName, Folder());
    // The .dproj and the program source count as files of the project but hold it together, so
    // they are refused like a foreign file.
    if (!ContainsFile(file) || TDiskFile::KeyOf(file) == TDiskFile::KeyOf(GetFileName()) ||
        TDiskFile::KeyOf(file) == Editor()->File().Key())
        throw TrError<EInvalidOpException>("%s is not a file of the project that can be removed.",
                                           "%s ist keine Datei des Projekts, die sich entfernen lässt.", file);
    const bool isPackage = IsPackage();
    ChangeInOneStep([&] {
        std::string form;
        if (const auto item = FindFileItem(file)) {
            // Read before the item is removed, because the CreateForm line is looked up by this
            // name further down.
            form = FormOfItem(*item);
            item->Remove();
        }
        const auto key = TDiskFile::KeyOf(file);
        // A file nested under it stays in the project, with no parent: a removal takes one file out.
        for (const auto& nested : NestedItems(StoredNamesOf(file))) {
            nested.Child("DependentOn").Remove();
            nested.DropLayout();
        }
        ChangeProgramSource([&](std::string_view ASource) {
            std::string source(ASource);
            // Done before the clause is rewritten, while the directive still stands as the user
            // left it.
            if (IsResourceScript(file))
                source = RemoveResourceDirective(source, StoredPath(file));
            source = RewriteClause(source, isPackage, [&](auto& AEntries) {
                TPathLookups lookups;
                std::erase_if(AEntries, [&](const TClauseEntry& AEntry) {
                    // An entry without a path names a unit that is found by the search path, so it
                    // cannot stand for this file.
                    const bool isThis =
                        !AEntry.Path.empty() && TDiskFile::KeyOf(Resolve(AEntry.Path, lookups.Names), lookups) == key;
                    // Where the .dproj names no form, the comment in the clause supplies the name,
                    // so the clause must be rewritten before the test below.
                    if (isThis && form.empty())
                        form = AEntry.Form;
                    return isThis;
                });
            });
            // For a resource script the item's Form holds the name of the .res, hence the test for
            // a unit.
            return form.empty() || !IsUnitFile(file) ? source : RemoveFormCreation(source, form);
        });
        MarkModified();
    });
}

// Rename calls this when the file has moved already. The old names no longer lead to it, so items
// and entries are matched by the spellings that were collected before.
void TProject::SwitchFile(const std::set<std::string>& AOldNames, const std::string& AOldFileName,
                          const std::string& ANewFileName)
{
    ChangeInOneStep([&] {
        const auto newName = StoredPath(ANewFileName);
        std::optional<TXmlElement> item;
        for (const auto kind : FileItemKinds)
            for (const auto& candidate : Items(kind))
                if (!item && AOldNames.contains(candidate.Attribute("Include")))
                    item = candidate;
        if (item)
            item->SetAttribute("Include", newName);
        // The files nested under it stay there.
        for (const auto& nested : NestedItems(AOldNames))
            nested.Child("DependentOn").SetText(newName);
        if (IsResourceScript(AOldFileName) && IsResourceScript(ANewFileName)) {
            // The program links what the script compiles to, so the directive and the item's .res follow the script.
            const auto resource = ChangeFileExt(ExtractFileName(ANewFileName), ".res");
            // Renaming icons.rc to art.rc sets this to art.res, the same name that the directive
            // gets below.
            if (item)
                item->EnsureChild("Form").SetText(resource);
            ChangeProgramSource([&](std::string_view ASource) {
                auto source = std::string(ASource);
                // It is not known which spelling the directive uses, so each is tried. Those that
                // do not occur leave the source unchanged.
                for (const auto& name : AOldNames)
                    source = RenameResourceDirective(source, name, resource, newName);
                return source;
            });
        } else if (IsUnitFile(AOldFileName)) {
            ChangeProgramSource([&](std::string_view ASource) {
                return RewriteClause(ASource, IsPackage(), [&](auto& AEntries) {
                    // Name and path change together, since Pascal expects the unit's name to match
                    // its file. The form's comment stays, as the form keeps its name.
                    for (auto& entry : AEntries)
                        if (AOldNames.contains(entry.Path)) {
                            entry.Name = ExtractFileStem(ANewFileName);
                            entry.Path = newName;
                        }
                });
            });
        }
        MarkModified();
    });
}

// Follows a form's new name through the item, the clause and the CreateForm line. The unit's file
// has not moved, so entries can be matched by resolving their paths, unlike in SwitchFile.
void TProject::FormRenamed(const std::string& AUnit, const Pascal::TFormNames& AOld, const Pascal::TFormNames& ANew)
{
    ChangeInOneStep([&] {
        if (const auto item = FindFileItem(AUnit))
            if (auto form = item->Child("Form"); form && SameText(Trim(form.Text()), AOld.Variable))
                form.SetText(ANew.Variable);
        const auto key = TDiskFile::KeyOf(AUnit);
        ChangeProgramSource([&](std::string_view ASource) {
            auto source = RewriteClause(ASource, IsPackage(), [&](auto& AEntries) {
                TPathLookups lookups;
                for (auto& entry : AEntries)
                    if (!entry.Path.empty() && TDiskFile::KeyOf(Resolve(entry.Path, lookups.Names), lookups) == key)
                        entry.Form = RenamedFormComment(entry.Form, AOld.Variable, ANew.Variable);
            });
            // Changes the line where both the old class and the old variable match; a line written
            // differently stays.
            return RenameFormCreation(source, AOld, ANew);
        });
        MarkModified();
    });
}

void TProject::Rename(const std::string& AOldFileName, const std::string& ANewFileName)
{
    const auto oldFile = ExpandFileNameCase(AOldFileName, Folder());
    // The old name is looked up in the spelling of the disk. The new one is just expanded, since
    // no such file should exist yet.
    const auto newFile = ExpandFileName(ANewFileName, Folder());
    if (!ContainsFile(oldFile))
        throw TrError<EInvalidOpException>("%s is not a file of the project.", "%s ist keine Datei des Projekts.",
                                           oldFile);
    if (PathExists(newFile) || !FileExists(oldFile))
        RefuseRename(oldFile, newFile);
    // Null when the file is not open; MoveUnit then works on the disk alone.
    auto* module = List().Find(oldFile);
    // The editor's copy goes to the new name, and the old file away with what another program put there.
    if (module && module->Editor() && module->Editor()->File().ChangedElsewhere())
        throw TrError<EInvalidOpException>("%s was changed by another program since it was read. Reload it before you "
                                           "rename it.",
                                           "%s wurde von einem anderen Programm geändert, seit es gelesen wurde. Laden "
                                           "Sie die Datei neu, bevor Sie sie umbenennen.",
                                           oldFile);
    // How each project names the file, while each of its names still leads to it.
    std::vector<std::pair<TRef<TIdeModule>, std::set<std::string>>> holders;
    for (const auto& other : TModuleRefs(List().All()))
        if (auto* project = dynamic_cast<TProject*>(other.Get()); project && project->ContainsFile(oldFile))
            holders.emplace_back(other, project->StoredNamesOf(oldFile));
    const auto formFile = IsUnitFile(oldFile) ? FormFileOf(oldFile) : std::nullopt;
    // The form file keeps its own extension: Main.pas to Start.pas takes Main.fmx to Start.fmx.
    const auto newFormFile = formFile ? ChangeFileExt(newFile, ExtractFileExt(*formFile)) : std::string();
    // The form goes first because putting it back takes one move, while the unit's text changes
    // along with its name. If the form's new name is taken, this throws before the unit has been
    // touched.
    if (formFile)
        MoveOnDisk(*formFile, newFormFile);
    // A rename that fails half-way, say where the unit cannot be written, leaves the form where it was.
    try {
        MoveUnit(module, oldFile, newFile);
    } catch (...) {
        // The form returns to its unit, and the error goes on to the caller. No project has been
        // changed at this point.
        if (formFile)
            MoveOnDisk(newFormFile, *formFile);
        throw;
    }

    // The projects follow last, when both files have their new names. The cast holds because
    // holders takes in a module only after the dynamic_cast to TProject succeeded.
    for (const auto& [project, names] : holders)
        static_cast<TProject*>(project.Get())->SwitchFile(names, oldFile, newFile);
}

} // namespace Kelm::Workbench
