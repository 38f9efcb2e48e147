/*
 * Turns the names that agents give into the IDE's open modules, editors, components and
 * collections. A file name goes through FindOpenModule, which relies on the search order in
 * TryFindOpenModule, and the editor look-ups then pick the source or form editor of the module
 * found. Functions that must deliver throw EToolRefusal with a text for the agent, while the
 * searching ones return null or an empty list. Component and collection look-ups start from a
 * form's designer and follow published properties by name.
 */
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Wordings.h"
#include "platform/ide/EditView.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/Path.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Collection.h"
#include "platform/ui/core/Component.h"
#include "platform/ui/core/FormDocument.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

TRef<IOTAModule> FindInActiveProject(const IOTAModuleServices& AServices, const std::string& AName)
{
    // Several units may match, and only the first in the project's order is looked up.
    const auto files = ActiveProjectFilesNamed(AName);
    return files.empty() ? nullptr : AServices.FindModule(files.front());
}

TRef<IOTAModule> FirstOpenModule(const std::function<bool(const std::string& AFileName)>& AMatches)
{
    for (const auto& module : GetOpenModules())
        if (AMatches(module->GetFileName()))
            return module;
    return nullptr;
}

TPersistent& ObjectProperty(TPersistent& AObject, const std::string& AName)
{
    // Blanks around a name are ignored, so a path may be written with spaces beside its dots.
    const TPropertyInfo* property = AObject.ClassInfo().FindProperty(TrimView(AName));
    if (!property)
        throw EToolRefusal("Property not found: " + AName);
    // The kind is checked before the value is read, because only a class property can be followed
    // as an object.
    if (property->Type.Kind != tkClass)
        throw EToolRefusal(Format(IdeErrors::NotObjectProperty, AName));
    TPersistent* value = GetObjectProp(AObject, property->Name);
    if (!value)
        throw EToolRefusal(Format(IdeErrors::PropertyIsNil, AName));
    return *value;
}

} // namespace

std::vector<std::string> ModuleFileNames(const TRef<IOTAModule>& AModule)
{
    // The module's own name comes first and the editors' names follow. A name can occur twice, as
    // when an editor shows the module's own file, so callers must not count these as distinct
    // files.
    std::vector names{AModule->GetFileName()};
    for (const auto& editor : ModuleEditors(AModule))
        names.push_back(editor->GetFileName());
    return names;
}

TRef<IOTAFormEditor> FormEditorOf(const TRef<IOTAModule>& AModule)
{
    return FindModuleEditor<IOTAFormEditor>(AModule);
}

TRef<IOTASourceEditor> FormTextEditorOf(const TRef<IOTAModule>& AModule)
{
    // Only .dfm counts here; an .fmx text is not found.
    return FindModuleEditor<IOTASourceEditor>(
        AModule, [](IOTASourceEditor& AEditor) { return HasExtension(AEditor.GetFileName(), ".dfm"); });
}

TRef<IOTAModuleServices> RequireModuleServices()
{
    if (auto services = IdeService<IOTAModuleServices>())
        return services;
    throw EToolRefusal(Format(IdeErrors::ModuleServices));
}

TModules GetOpenModules()
{
    return OpenModules(RequireModuleServices());
}

TRef<IOTAEditor> FindModifiedEditor(const TRef<IOTAModule>& AModule)
{
    for (const auto& editor : ModuleEditors(AModule))
        if (editor->GetModified())
            return editor;
    return nullptr;
}

bool ModuleHasModifiedEditor(const TRef<IOTAModule>& AModule)
{
    return FindModifiedEditor(AModule) != nullptr;
}

std::vector<std::string> ActiveProjectFilesNamed(std::string_view AName)
{
    std::vector<std::string> files;
    const auto project = GetActiveProject();
    if (!project)
        return files;
    // A unit matches by its file name with extension or by its unit name, ignoring case. For
    // C:\App\Main.pas with the unit name Main, both "Main.pas" and "Main" match, but the full path
    // does not.
    for (auto unit : ProjectModules(*project))
        if (UnicodeSameText(ExtractFileName(unit.FileName), AName) || UnicodeSameText(unit.Name, AName))
            files.push_back(std::move(unit.FileName));
    return files;
}

TRef<IOTAModule> TryFindOpenModule(const std::string& AFile)
{
    const auto services = RequireModuleServices();
    // Only an absolute path is put to the IDE directly; a bare name has no folder to resolve it
    // against and goes on to the searches by name.
    if (auto module = IsAbsolutePath(AFile) ? services->FindModule(ExpandFileNameCase(AFile)) : nullptr)
        return module;
    // The active project goes before the other open modules, so that of two open files with the
    // same name the one being worked on wins.
    if (auto module = FindInActiveProject(*services, AFile))
        return module;
    // Open modules outside the active project match by file name or by stem: "Main" finds an open
    // D:\Lib\Main.pas.
    if (auto module = FirstOpenModule([&](const std::string& AOpen) {
            return UnicodeSameText(ExtractFileName(AOpen), AFile) || UnicodeSameText(ExtractFileStem(AOpen), AFile);
        }))
        return module;
    // While a form is shown as text, its module bears the form file's name.
    return FirstOpenModule([&](const std::string& AOpen) {
        // This comes last because it compares stems alone: "Main.pas" finds the module named
        // Main.dfm only after no module answered to the name itself.
        return HasExtension(AOpen, ".dfm") && UnicodeSameText(ExtractFileStem(AOpen), ExtractFileStem(AFile));
    });
}

TRef<IOTAModule> FindOpenModule(const std::string& AFile)
{
    // A blank name is refused before the search, so the agent is told to name a file and not that
    // a nameless file is not open.
    if (TrimView(AFile).empty())
        throw EToolRefusal(Format(IdeErrors::FileRequired));
    if (auto module = TryFindOpenModule(AFile))
        return module;
    throw EToolRefusal(Format(IdeErrors::FileNotOpen, AFile));
}

TRef<IOTASourceEditor> FindFileSourceEditor(const std::string& AFile, bool AShow)
{
    // Form files are turned away by extension before any look-up, whether or not they are open.
    if (const auto refusal = FormFileRefusal(AFile); !refusal.empty())
        throw EToolRefusal(refusal);
    auto editor = FindSourceEditor(FindOpenModule(AFile));
    if (!editor)
        throw EToolRefusal(Format(IdeErrors::NoSourceEditor, AFile));
    // The check uses the editor's file name, since AFile may be a bare name that says nothing
    // about where the file lies. It precedes Show and the return, so a refused file is neither
    // brought to the front nor handed out.
    if (auto refusal = SecretFileRefusal(editor->GetFileName()); !refusal.empty())
        throw EToolRefusal(refusal);
    if (AShow)
        editor->Show();
    return editor;
}

TRef<IOTAFormEditor> FindFormEditor(const std::string& AFile, bool AShow)
{
    const auto module = FindOpenModule(AFile);
    auto editor = FormEditorOf(module);
    // A module that bears the .dfm name and has no form editor is a form shown as text, which gets
    // its own message; other modules without a form editor fall to the next check.
    if (!editor && HasExtension(module->GetFileName(), ".dfm"))
        throw EToolRefusal(Format(IdeErrors::FormShowsText, AFile));
    if (!editor)
        throw EToolRefusal(Format(IdeErrors::NoForm, AFile));
    if (AShow)
        editor->Show();
    return editor;
}

std::string FormFileRefusal(std::string_view AFile)
{
    // Only the extension decides, with blanks around the name ignored; the file need not exist.
    if (!MatchText(ExtractFileExt(TrimView(AFile)), {".dfm", ".fmx"}))
        return "";
    return Format(IdeErrors::FormFile, AFile);
}

void ShowEditorLine(int ALine)
{
    const auto editor = FindSourceEditor(RequireModuleServices()->CurrentModule());
    // Without a source editor or a view of it, the call does nothing.
    if (const auto view = editor ? editor->GetEditView(0) : nullptr) {
        view->Center(ALine, 1);
        view->Paint();
    }
}

std::string ReadFormText(IOTAFormEditor& AFormEditor)
{
    const auto native = Supports<INTAFormEditor>(&AFormEditor);
    if (!native)
        throw EToolRefusal("INTAFormEditor not available");
    const auto resource = native->GetFormResource();
    if (resource.empty())
        throw EToolRefusal(Format(IdeErrors::EmptyFormResource));
    // Agents read ASCII with CR LF line breaks and every other character as #code, whatever the file's format,
    // encoding, line breaks and spelling.
    return WriteFormText(WithWritersSpelling(ReadForm(resource).Root));
}

TRef<IOTAComponent> FindDesignerComponent(const IOTAFormEditor& AFormEditor, const std::string& AName)
{
    auto root = AFormEditor.GetRootComponent();
    // A blank name stands for the form itself.
    if (TrimView(AName).empty())
        return root;
    if (auto owned = AFormEditor.FindComponent(AName))
        return owned;
    const TComponent* native = root ? root->GetComponentHandle() : nullptr;
    // The root's own name is compared last, ignoring case. Null means that no component has the
    // name, and the caller must handle it.
    return native && SameText(native->Name(), AName) ? root : nullptr;
}

TCollection& ResolveCollectionProperty(TPersistent* AObject, const std::string& APath)
{
    if (!AObject)
        throw EToolRefusal(fmt::format(R"(No component to resolve "{}" on)", APath));
    // Each step replaces the object with the value of the named property, so every part of the
    // path, the last included, must be an object property that is not nil. For "Grid.Columns",
    // Grid is read from the component and Columns from the grid.
    for (const auto& name : Split(APath, '.'))
        AObject = &ObjectProperty(*AObject, name);
    // The type is tested only at the end of the path; the objects on the way may be of any
    // persistent class. The result is the live collection and not a copy, so changes to it reach
    // the component.
    if (auto* collection = dynamic_cast<TCollection*>(AObject))
        return *collection;
    throw EToolRefusal(Format(IdeErrors::NotCollection, APath, AObject->ClassName()));
}

} // namespace Kelm::Mcp
