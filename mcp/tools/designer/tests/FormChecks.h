// The checks that a form opened and changed through the tools keeps what it holds, each a test of a form in a folder
// and a format: it opens, every object is listed, a change taken back keeps its files, one caption changes one line,
// an added component adds its object and field alone, a deleted one takes its block and field alone, a save from
// the Design tab keeps the files, a drag moves one control alone and a font set on a control is written whole. Included
// once by each program that instantiates them over its folder of forms.
#pragma once

#include "mcp/tests/support/ProjectFixture.h"
#include "platform/ide/FormEditor.h"
#include "platform/os/Directory.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Control.h"
#include "platform/ui/SyntheticInput.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/FormDocument.h"
#include "platform/ui/core/UnknownClasses.h"
#include "platform/ui/testing/UiTest.h"
#include "workbench/designer/DesignGrid.h"
#include "workbench/designer/DesignSurface.h"
#include "workbench/designer/FormModule.h"
#include "workbench/editor/Editors.h"
#include "workbench/testing/Example.h"

#include <algorithm>
#include <fmt/format.h>
#include <iterator>
#include <map>
#include <set>
#include <span>

namespace Kelm::Testing {
namespace {

/// A form to check: its folder, its path below it and the format it is stored in for the test.
struct TStoredForm
{
    std::string Folder;
    std::string Form;
    TFormFormat Format = ffText;
};

void PrintTo(const TStoredForm& AForm, std::ostream* AStream)
{
    *AStream << AForm.Form << " (" << AForm.Format << ")";
}

/// Each form below AFolder in each of the formats.
std::vector<TStoredForm> StoredForms(const std::string& AFolder, std::initializer_list<TFormFormat> AFormats)
{
    std::vector<TStoredForm> forms;
    if (AFolder.empty() || !DirectoryExists(AFolder))
        return forms;
    auto files = ListFiles(AFolder, "*.dfm", TSearchDepth::sdRecursive);
    std::ranges::sort(files);
    for (const auto& file : files)
        for (const auto format : AFormats)
            forms.push_back({AFolder, file.substr(AFolder.size() + 1), format});
    return forms;
}

std::string StoredFormName(const testing::TestParamInfo<TStoredForm>& AInfo)
{
    constexpr const char* Suffixes[] = {"", "_binary", "_resource"};
    auto name = AInfo.param.Form;
    std::ranges::replace_if(
        name, [](char C) { return !std::isalnum(C); }, '_');
    return name + Suffixes[AInfo.param.Format];
}

using TNamed = std::set<std::pair<std::string, std::string>>;

void AddObjects(const TFormObject& AObject, TNamed& ANamed)
{
    ANamed.emplace(AObject.Name, AObject.ClassName);
    for (const auto& child : AObject.Children)
        AddObjects(child, ANamed);
}

void AddListed(const TJson& ANode, TNamed& ANamed)
{
    ANamed.emplace(ANode["name"].AsString(), ANode["type"].AsString());
    if (const auto* children = ANode.Find("children"))
        for (const auto& child : children->Items())
            AddListed(child, ANamed);
}

/// The lines that one text has and the other lacks, where the two differ in one run of lines at most: what B has
/// in place of A's run.
struct TOneRun
{
    std::vector<std::string> Removed;
    std::vector<std::string> Added;
};

std::ostream& operator<<(std::ostream& AStream, const TOneRun& ARun)
{
    constexpr std::size_t Shown = 6;
    const auto show = [&](const char* ASign, const std::vector<std::string>& ALines) {
        for (std::size_t i = 0; i < std::min(ALines.size(), Shown); ++i)
            AStream << "\n" << ASign << ALines[i];
        if (ALines.size() > Shown)
            AStream << "\n" << ASign << "... " << ALines.size() - Shown << " more";
    };
    show("- ", ARun.Removed);
    show("+ ", ARun.Added);
    return AStream;
}

TOneRun DifferingRun(const std::string& A, const std::string& B)
{
    const auto before = SplitLines(A);
    const auto after = SplitLines(B);
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {{before.begin() + static_cast<std::ptrdiff_t>(head), before.end() - static_cast<std::ptrdiff_t>(tail)},
            {after.begin() + static_cast<std::ptrdiff_t>(head), after.end() - static_cast<std::ptrdiff_t>(tail)}};
}

/// The names that objects of the text give as their Action.
void AddActionsNamed(const TFormObject& AObject, std::set<std::string, TTextLess>& ANames)
{
    for (const auto& property : AObject.Properties)
        if (SameText(property.Name, "Action") && property.Value.Type == TFormValueType::Ident)
            ANames.insert(property.Value.Text);
    for (const auto& child : AObject.Children)
        AddActionsNamed(child, ANames);
}

/// A component that the form's own text declares, outside any embedded frame, that its unit declares a field for
/// and that nests nothing: the last such, the deepest first, to delete. Not an action that others show: they keep
/// what they showed of it, which they then store as their own.
const TFormObject* LeafToDelete(const TFormObject& AObject, const std::string& AUnit,
                                const std::set<std::string, TTextLess>& AShown)
{
    const TFormObject* found = nullptr;
    for (const auto& child : AObject.Children) {
        if (IsInline(child.Kind))
            continue;
        if (const auto* deeper = LeafToDelete(child, AUnit, AShown))
            found = deeper;
        else if (child.Kind == okObject && child.Children.empty() && !child.Name.empty() &&
                 ContainsText(AUnit, " " + child.Name + ": ") && !AShown.contains(child.Name))
            found = &child;
    }
    return found;
}

class FormCorpus : public TProjectToolTest, public testing::WithParamInterface<TStoredForm>
{
protected:
    FormCorpus()
    {
        const auto source = GetParam().Folder + "/" + GetParam().Form;
        const auto folder = Path("Corpus");
        ForceDirectories(folder);
        // Its unit, the ancestors and frames beside it.
        for (const auto& file : ListFiles(ExtractFileDir(source), "*"))
            CopyFile(file, folder + "/" + ExtractFileName(file));
        FormFile = folder + "/" + ExtractFileName(source);
        Unit = ChangeFileExt(FormFile, ".pas");
        if (!FileExists(Unit))
            WriteBytes(Unit, StandInUnit(ReadForm(ReadFileBytes(FormFile)).Root));
        if (GetParam().Format != ffText)
            ReplaceFileBytes(FormFile, WriteForm({GetParam().Format, ReadForm(ReadFileBytes(FormFile)).Root, {}}));
    }

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open()); }

    /// For the few forms that come without their unit: one that declares what the form holds.
    static std::string StandInUnit(const TFormObject& ARoot)
    {
        TNamed objects;
        AddObjects(ARoot, objects);
        auto text = fmt::format("unit {};\r\n\r\ninterface\r\n\r\nuses\r\n  Classes, Controls, Forms, StdCtrls, "
                                "ExtCtrls, ComCtrls;\r\n\r\ntype\r\n  {} = class(TForm)\r\n",
                                "StandIn", ARoot.ClassName);
        for (const auto& [name, type] : objects)
            if (name != ARoot.Name)
                text += fmt::format("    {}: {};\r\n", name, type);
        return text + "  end;\r\n\r\nimplementation\r\n\r\n{$R *.dfm}\r\n\r\nend.\r\n";
    }

    TJson In(TJson AArguments = TJson::Object()) const { return AArguments.Set("file", Unit); }
    void Set(const std::string& AComponent, const std::string& AProperty, const std::string& AValue)
    {
        Succeed("designer_set_property",
                In(TJson::Object({{"componentName", AComponent}, {"propertyName", AProperty}, {"value", AValue}})));
    }
    /// A form whose text and unit disagree asks before it is saved (a component without a field); No keeps both.
    void Save()
    {
        const TMessageBoxes boxes;
        Succeed("editor_save_all");
    }
    bool IsDataModule() { return Answer("designer_list_components", In())["components"][0]["visual"].IsBool(); }

    void ChecksThatItListsEveryObject()
    {
        const auto tree = Answer("designer_list_components", In());
        TNamed stored;
        TNamed listed;
        AddObjects(ReadForm(ReadFileBytes(FormFile)).Root, stored);
        AddListed(tree["components"][0], listed);
        if (const auto* unattached = tree.Find("unattached"))
            for (const auto& one : unattached->Items())
                listed.emplace(one["name"].AsString(), one["type"].AsString());
        // An embedded frame's own components are listed too, where its text holds nothing of them.
        TNamed missing;
        std::ranges::set_difference(stored, listed, std::inserter(missing, missing.end()));
        EXPECT_TRUE(missing.empty()) << "every object of the text is listed, with its class: not "
                                     << testing::PrintToString(missing);
    }

    void ChecksThatEveryObjectGivesItsProperties()
    {
        TNamed stored;
        AddObjects(ReadForm(ReadFileBytes(FormFile)).Root, stored);
        for (const auto& [name, type] : stored) {
            if (name.empty())
                continue;
            const auto reply =
                Client.CallTool("designer_get_component_properties", In(TJson::Object({{"componentName", name}})));
            EXPECT_FALSE(reply.IsError) << name << ": " << reply.Text;
            if (!reply.IsError) {
                EXPECT_EQ(reply.Json()["type"].AsString(), type) << name;
            }
        }
        ChecksThatEachObjectAloneIsWrittenAsInTheWholeForm();
    }

    /// The tools read a component's own text from its object alone, which holds what the whole form holds of it.
    void ChecksThatEachObjectAloneIsWrittenAsInTheWholeForm()
    {
        const auto editor = Ide.FormEditorOf(Unit);
        const auto native = Supports<INTAFormEditor>(editor);
        ASSERT_TRUE(native);
        const auto alone = [](TFormObject AObject) {
            AObject.Children.clear();
            return WriteFormText(AObject);
        };
        std::map<std::string, std::string, TTextLess> whole;
        const std::function<void(const TFormObject&)> collect = [&](const TFormObject& AObject) {
            whole.emplace(AObject.Name, alone(AObject));
            // What an embedded frame's block nests belongs to the frame.
            if (!IsInline(AObject.Kind))
                for (const auto& child : AObject.Children)
                    collect(child);
        };
        const auto saved = ReadForm(native->GetFormResource()).Root;
        collect(saved);
        auto& root = *editor->GetRootComponent()->GetComponentHandle();
        EXPECT_EQ(alone(ReadForm(native->GetComponentResource(root)).Root), alone(saved));
        for (const auto* component : root.Components()) {
            if (const auto written = whole.find(component->Name());
                !component->Name().empty() && written != whole.end()) {
                EXPECT_EQ(alone(ReadForm(native->GetComponentResource(*component)).Root), written->second)
                    << component->Name();
            }
        }
    }

    /// Each value that an object's text gives a property of its own, as the tools answer it: the stored one, as the
    /// running program gets it. Places, sizes and tab orders are left to the checks of saving, since a layout or
    /// the siblings give them anew.
    void ChecksThatEveryObjectAnswersItsStoredValues()
    {
        std::vector<const TFormObject*> objects;
        const auto stored = ReadForm(ReadFileBytes(FormFile)).Root;
        // What an embedded frame's block holds is named along its frames, where one name may stand more than once.
        const std::function<void(const TFormObject&)> add = [&](const TFormObject& AObject) {
            objects.push_back(&AObject);
            if (!IsInline(AObject.Kind))
                for (const auto& child : AObject.Children)
                    add(child);
        };
        add(stored);
        static const std::set<std::string, TTextLess> Laid{"Left",        "Top",          "Width",   "Height",
                                                           "ClientWidth", "ClientHeight", "TabOrder"};
        for (const auto* object : objects) {
            if (object->Name.empty())
                continue;
            const auto answer =
                Answer("designer_get_component_properties",
                       In(TJson::Object({{"componentName", object == objects.front() ? "" : object->Name}})));
            for (const auto& property : object->Properties) {
                const auto* value = answer["properties"].Find(property.Name);
                if (!value || Laid.contains(property.Name))
                    continue;
                EXPECT_TRUE(AnswersStored(*value, property.Value))
                    << object->Name << "." << property.Name << " answers " << value->Text() << ", stored "
                    << FormValueText(property.Value);
            }
        }
    }

    /// Whether an answer is what the text stores, where the two compare: numbers, booleans, identifiers and
    /// strings. What the class does not publish is answered as its text holds it, and an object as its class.
    static bool AnswersStored(const TJson& AAnswer, const TFormValue& AStored)
    {
        if (AAnswer.IsNumber() && AStored.IsInteger())
            return AAnswer.Text() == std::to_string(AStored.Integer);
        if (AAnswer.IsBool() && (AStored.Type == TFormValueType::True || AStored.Type == TFormValueType::False))
            return AAnswer.AsBool() == (AStored.Type == TFormValueType::True);
        if (AAnswer.IsString() && AStored.Type == TFormValueType::Ident)
            return SameText(AAnswer.AsString(), AStored.Text) || AAnswer.AsString().starts_with("(");
        if (AAnswer.IsString() && AStored.IsString())
            return AAnswer.AsString() == AStored.Text || AAnswer.AsString() == FormValueText(AStored);
        return true;
    }

    void ChecksThatAChangeTakenBackKeepsTheFiles()
    {
        const auto form = ReadFileBytes(FormFile);
        const auto unit = ReadFileBytes(Unit);
        const auto root = Answer("designer_get_component_properties", In())["properties"];
        Set("", "Tag", "7");
        Set("", "Tag", root["Tag"].Text());
        // And each caption of the form's own components: a label that fits its text measures it with other fonts.
        for (auto* component : Ide.FormEditorOf(Unit)->GetRootComponent()->GetComponentHandle()->Components()) {
            const auto* caption = component->ClassInfo().FindProperty("Caption");
            const auto text =
                caption && caption->Set && !AsUnknown(*component) ? GetStrProp(*component, "Caption") : std::nullopt;
            if (!text || component->Name().empty())
                continue;
            Set(component->Name(), "Caption", "Walked through");
            Set(component->Name(), "Caption", *text);
        }
        Save();
        EXPECT_TRUE(ReadFileBytes(FormFile) == form)
            << "a change taken back keeps the form file, not " << DifferingRun(FormText(form), FormFileText(FormFile));
        EXPECT_TRUE(ReadFileBytes(Unit) == unit) << "and the unit, not " << DifferingRun(unit, ReadFileBytes(Unit));
    }

    void ChecksThatACaptionChangesOneLine()
    {
        const auto before = FormFileText(FormFile);
        // A frame or a data module has no caption; its tag is its one line then.
        const bool captioned = Answer("designer_get_component_properties", In())["properties"].Find("Caption");
        Set("", captioned ? "Caption" : "Tag", captioned ? "Walked through" : "5");
        Save();
        const auto caption = DifferingRun(before, FormFileText(FormFile));
        EXPECT_TRUE(caption.Removed.size() <= 1 && caption.Added.size() == 1)
            << "a caption changes one line, not " << caption;
    }

    /// An action of the form's own given another caption changes its own line alone: what its controls and menu
    /// entries show of it is not theirs to store.
    void ChecksThatAnActionsCaptionChangesOneLine()
    {
        const auto before = FormFileText(FormFile);
        const auto* root = Ide.FormEditorOf(Unit)->GetRootComponent()->GetComponentHandle();
        const auto actions = root->Components();
        const auto action = std::ranges::find_if(actions, [](const TComponent* AComponent) {
            return AComponent->ClassInfo().InheritsFrom("TCustomAction") && !AsUnknown(*AComponent) &&
                   !AComponent->Name().empty() && !AComponent->ComponentState().Has(csAncestor);
        });
        if (action == actions.end())
            return;
        Set((*action)->Name(), "Caption", "Walked through");
        Save();
        const auto caption = DifferingRun(before, FormFileText(FormFile));
        EXPECT_TRUE(caption.Removed.size() <= 1 && caption.Added.size() == 1)
            << (*action)->Name() << "'s caption changes one line, not " << caption;
    }

    void ChecksThatAnAddedComponentAddsItsObjectAndField()
    {
        const auto before = FormFileText(FormFile);
        const auto unit = ReadFileBytes(Unit);
        const auto added =
            Answer("designer_add_component",
                   In(TJson::Object({{"typeName", ClassToAdd(unit, !IsDataModule())}, {"name", "WalkAdded"}})));
        Save();
        const auto object = DifferingRun(before, FormFileText(FormFile));
        EXPECT_TRUE(object.Removed.empty()) << "adding a component adds its object alone, not " << object;
        ASSERT_FALSE(object.Added.empty());
        EXPECT_EQ(Trim(object.Added.front()), fmt::format("object WalkAdded: {}", added["type"].AsString()));
        EXPECT_EQ(Trim(object.Added.back()), "end");
        const auto field = DifferingRun(unit, ReadFileBytes(Unit));
        const auto declaration = fmt::format("    WalkAdded: {};", added["type"].AsString());
        if (UsesUnitOf(unit, added["type"].AsString())) {
            EXPECT_EQ(field.Added, std::vector<std::string>{declaration}) << field;
            EXPECT_TRUE(field.Removed.empty()) << field;
        } else {
            EXPECT_THAT(field.Added, testing::Contains(declaration)) << "and its unit in the uses clause: " << field;
        }
    }

    void ChecksThatADeletedComponentTakesItsBlockAndField()
    {
        const auto before = FormFileText(FormFile);
        const auto unit = ReadFileBytes(Unit);
        const auto stored = ReadForm(ReadFileBytes(FormFile));
        std::set<std::string, TTextLess> shown;
        AddActionsNamed(stored.Root, shown);
        const auto* leaf = LeafToDelete(stored.Root, unit, shown);
        if (!leaf)
            return;
        Succeed("designer_delete_component", In(TJson::Object({{"componentName", leaf->Name}})));
        Save();
        auto expected = stored.Root;
        WithoutComponent(expected, leaf->Name);
        const auto after = WriteFormText(ReadForm(ReadFileBytes(FormFile)).Root);
        EXPECT_EQ(after, WriteFormText(expected))
            << leaf->Name << " takes its block alone: " << DifferingRun(WriteFormText(expected), after);
        const auto gone = DifferingRun(unit, ReadFileBytes(Unit));
        EXPECT_TRUE(gone.Added.size() <= 1 && gone.Removed.size() == 1) << leaf->Name << ": " << gone;
    }

    /// The stored form as the class library leaves it when a component goes: without its block, the siblings behind
    /// it one place further up their tab order, and what referred to it without the reference.
    static void WithoutComponent(TFormObject& AObject, const std::string& AName)
    {
        const auto tabOrder = [](TFormObject& AChild) -> std::int64_t* {
            const auto found = std::ranges::find(AChild.Properties, "TabOrder", &TFormProperty::Name);
            return found != AChild.Properties.end() && found->Value.IsInteger() ? &found->Value.Integer : nullptr;
        };
        const auto gone = std::ranges::find(AObject.Children, AName, &TFormObject::Name);
        if (gone != AObject.Children.end()) {
            const auto* place = tabOrder(*gone);
            const auto left = place ? std::optional(*place) : std::nullopt;
            AObject.Children.erase(gone);
            for (auto& sibling : AObject.Children)
                if (auto* order = tabOrder(sibling); order && left && *order > *left)
                    --*order;
        }
        DropReferences(AObject.Properties, AName);
        for (auto& child : AObject.Children)
            WithoutComponent(child, AName);
    }

    static void DropReferences(std::vector<TFormProperty>& AProperties, const std::string& AName)
    {
        std::erase_if(AProperties, [&](const TFormProperty& AProperty) {
            return AProperty.Value.Type == TFormValueType::Ident && SameText(AProperty.Value.Text, AName);
        });
        for (auto& property : AProperties)
            for (auto& item : property.Value.Items)
                DropReferences(item.Properties, AName);
    }

    /// Fails with what the message view says when the form does not open.
    void Open()
    {
        try {
            Ide.Open(Unit);
            if (!Ide.FormEditorOf(Unit))
                FAIL() << "The unit did not open with its form:\n"
                       << Join(Ide.MessageLines(Ide.Messages().BuildGroup().GetGroupName()), "\n");
        } catch (const std::exception& error) {
            FAIL() << error.what() << "\n" << Join(Ide.MessageLines(Ide.Messages().BuildGroup().GetGroupName()), "\n");
        }
    }

    /// Shown in the Design tab and saved from there unchanged, the form and its unit keep their bytes.
    void ChecksThatASaveFromTheDesignTabKeepsTheFiles()
    {
        const auto form = ReadFileBytes(FormFile);
        const auto unit = ReadFileBytes(Unit);
        auto& module = Ide.OpenFormUnit(Unit);
        const auto editor = Ide.FormEditorOf(Unit);
        ASSERT_TRUE(editor) << Unit << " opens without its form";
        editor->Show();
        Pump();
        const TMessageBoxes boxes;
        ASSERT_TRUE(module.Save(false, true));
        EXPECT_TRUE(ReadFileBytes(FormFile) == form) << "a form saved from the Design tab keeps its file, not "
                                                     << DifferingRun(FormText(form), FormFileText(FormFile));
        EXPECT_TRUE(ReadFileBytes(Unit) == unit) << "and its unit, not " << DifferingRun(unit, ReadFileBytes(Unit));
    }

    /// Dragged in the Design tab by two grid steps right and one down, a control of the form's own changes its Left
    /// and Top alone, in the file as on the surface: one of an installed class, then a placeholder.
    void ChecksThatADragMovesOneControlAlone()
    {
        auto& module = Ide.OpenFormUnit(Unit);
        const auto editor = Ide.FormEditorOf(Unit);
        ASSERT_TRUE(editor) << Unit << " opens without its form";
        editor->Show();
        Pump();
        auto& surface =
            Named<Workbench::TDesignSurface>(*Ide.Feature<Workbench::TEditors>().CurrentPage(), "DesignSurface");
        auto stored = ReadForm(ReadFileBytes(FormFile));
        for (const bool placeholder : {false, true}) {
            auto* object = GrabbedControl(stored.Root, surface, *editor, placeholder);
            if (!object)
                continue;
            auto& control = dynamic_cast<TControl&>(*editor->FindComponent(object->Name)->GetComponentHandle());
            const auto from = surface.PlaceOf(control).CenterPoint();
            const TPoint to{from.X + 2 * Workbench::DesignGridSize, from.Y + Workbench::DesignGridSize};
            SendMouse(surface, msDown, from);
            SendMouse(surface, msMove, to);
            SendMouse(surface, msUp, to);
            ASSERT_NE(control.Top(), Stored(*object, "Top")) << object->Name << " does not move";
            const TMessageBoxes boxes;
            ASSERT_TRUE(module.Save(false, true));
            for (auto& property : object->Properties)
                if (SameText(property.Name, "Left") || SameText(property.Name, "Top"))
                    property.Value.Integer = SameText(property.Name, "Left") ? control.Left() : control.Top();
            const auto after = FormFileText(FormFile);
            const auto expected = WriteFormText(stored.Root);
            EXPECT_EQ(WriteFormText(ReadForm(ReadFileBytes(FormFile)).Root), expected)
                << object->Name << " changes its place alone: " << DifferingRun(expected, after);
        }
    }

    static std::int64_t Stored(const TFormObject& AObject, std::string_view AName)
    {
        const auto found = std::ranges::find_if(
            AObject.Properties, [&](const TFormProperty& AProperty) { return SameText(AProperty.Name, AName); });
        return found != AObject.Properties.end() && found->Value.IsInteger() ? found->Value.Integer : -1;
    }

    /// The first control of the form's own text, a placeholder or not, that stores its place, has no alignment that
    /// would hold it, nests no other object, and that a click at its middle on the surface selects.
    static TFormObject* GrabbedControl(TFormObject& AObject, Workbench::TDesignSurface& ASurface,
                                       IOTAFormEditor& AEditor, bool APlaceholder)
    {
        for (auto& child : AObject.Children) {
            if (child.Kind != okObject)
                continue;
            if (auto* deeper = GrabbedControl(child, ASurface, AEditor, APlaceholder))
                return deeper;
            const auto found = AEditor.FindComponent(child.Name);
            auto* control = found ? dynamic_cast<TControl*>(found->GetComponentHandle()) : nullptr;
            if (!control || (AsUnknown(*control) != nullptr) != APlaceholder || control->Align() != alNone ||
                !child.Children.empty() || Stored(child, "Left") < 0 || Stored(child, "Top") < 0 || !control->Showing())
                continue;
            const auto place = ASurface.PlaceOf(*control);
            if (place.Width() <= 0 || place.Height() <= 0 || ASurface.ComponentAt(place.CenterPoint()) != control)
                continue;
            return &child;
        }
        return nullptr;
    }

    /// A class whose unit the uses clause names already, so that the unit gains its field alone: a control where the
    /// form can hold one, else a component that shows nothing.
    static constexpr std::pair<const char*, const char*> Controls[] = {
        {"StdCtrls", "TButton"}, {"ExtCtrls", "TPanel"}, {"ComCtrls", "TTreeView"}};
    static constexpr std::pair<const char*, const char*> Others[] = {
        {"ActnList", "TActionList"}, {"Menus", "TPopupMenu"}, {"ExtCtrls", "TTimer"}};

    static std::string ClassToAdd(const std::string& AUnit, bool AControls)
    {
        if (AControls)
            for (const auto& [unit, type] : Controls)
                if (ContainsText(AUnit, unit))
                    return type;
        for (const auto& [unit, type] : Others)
            if (ContainsText(AUnit, unit))
                return type;
        return AControls ? "TButton" : "TTimer";
    }

    static bool UsesUnitOf(const std::string& AUnit, const std::string& AType)
    {
        for (const auto& list : {std::span(Controls), std::span(Others)})
            for (const auto& [unit, type] : list)
                if (AType == type && ContainsText(AUnit, unit))
                    return true;
        return false;
    }

    /// A font set on a control of the form's own that follows its parent's is written whole, with ParentFont False:
    /// each of its values as the nearest object around it stores it, else as the class library gives it, and the
    /// style as set. Forms that build on stored forms elsewhere are left to the other checks.
    void ChecksThatAFontSetOnAControlIsWrittenWhole()
    {
        const auto stored = ReadForm(ReadFileBytes(FormFile)).Root;
        if (stored.Kind != okObject)
            return;
        TFontLines around{{"Font.Charset", "DEFAULT_CHARSET"},
                          {"Font.Color", "clWindowText"},
                          {"Font.Height", "-12"},
                          {"Font.Name", "'Segoe UI'"},
                          {"Font.Style", "[]"}};
        const auto* chosen = ControlFollowingItsParentsFont(stored, around, true);
        if (!chosen)
            return;
        Set(chosen->Name, "Font.Style", "fsStrikeOut");
        Save();
        around["Font.Style"] = "[fsStrikeOut]";
        const auto saved = ReadForm(ReadFileBytes(FormFile));
        const auto* written = FindObject(saved.Root, chosen->Name);
        ASSERT_TRUE(written) << chosen->Name;
        TFontLines font;
        std::vector<std::string> order;
        bool parentFontFalse = false;
        for (const auto& property : written->Properties) {
            if (property.Name.starts_with("Font.")) {
                font.emplace(property.Name, FormValueText(property.Value));
                order.push_back(property.Name);
            }
            parentFontFalse |= property.Name == "ParentFont" && FormValueText(property.Value) == "False";
        }
        EXPECT_EQ(font, around) << chosen->Name << " takes the font that it showed";
        EXPECT_EQ(order,
                  (std::vector<std::string>{"Font.Charset", "Font.Color", "Font.Height", "Font.Name", "Font.Style"}))
            << chosen->Name << ": in the class library's order";
        EXPECT_TRUE(parentFontFalse) << chosen->Name;
    }

    using TFontLines = std::map<std::string, std::string>;

    /// The first control, in the text's order, whose text says nothing of its font, and with AAround what the objects
    /// around it store of theirs. Only a chain of the form's own installed controls gives it a parent's font.
    const TFormObject* ControlFollowingItsParentsFont(const TFormObject& AObject, TFontLines& AAround, bool ARoot) const
    {
        const auto saved = AAround;
        bool ownLines = false;
        for (const auto& property : AObject.Properties)
            if (property.Name.starts_with("Font.")) {
                AAround[property.Name] = FormValueText(property.Value);
                ownLines = true;
            } else if (property.Name == "ParentFont") {
                ownLines = true;
            }
        auto* component = ARoot || AObject.Name.empty() ? nullptr : Live(AObject.Name);
        const auto* control = dynamic_cast<const TControl*>(component);
        const bool installed = control && !AsUnknown(*control) && control->ClassInfo().FindProperty("ParentFont");
        if (!ARoot && installed && !ownLines && AObject.Kind == okObject)
            return &AObject;
        if (ARoot || (installed && AObject.Kind == okObject))
            for (const auto& child : AObject.Children)
                if (const auto* found = ControlFollowingItsParentsFont(child, AAround, false))
                    return found;
        AAround = saved;
        return nullptr;
    }

    TComponent* Live(const std::string& AName) const
    {
        const auto editor = Ide.FormEditorOf(Unit);
        auto found = editor ? editor->FindComponent(AName) : nullptr;
        return found ? found->GetComponentHandle() : nullptr;
    }

    static const TFormObject* FindObject(const TFormObject& AObject, const std::string& AName)
    {
        if (AObject.Name == AName)
            return &AObject;
        for (const auto& child : AObject.Children)
            if (const auto* found = FindObject(child, AName))
                return found;
        return nullptr;
    }

    std::string FormFile;
    std::string Unit;
};

// Each check on a form of its own, so that the walk says which holds for which form.
TEST_P(FormCorpus, ListsEveryObject)
{
    ChecksThatItListsEveryObject();
}

TEST_P(FormCorpus, GivesEveryObjectsProperties)
{
    ChecksThatEveryObjectGivesItsProperties();
}

TEST_P(FormCorpus, AnswersTheStoredValues)
{
    ChecksThatEveryObjectAnswersItsStoredValues();
}

TEST_P(FormCorpus, KeepsTheFilesAfterAChangeTakenBack)
{
    ChecksThatAChangeTakenBackKeepsTheFiles();
}

TEST_P(FormCorpus, ChangesOneLineForOneCaption)
{
    ChecksThatACaptionChangesOneLine();
}

TEST_P(FormCorpus, ChangesOneLineForAnActionsCaption)
{
    ChecksThatAnActionsCaptionChangesOneLine();
}

TEST_P(FormCorpus, AddsAComponentsObjectAndFieldAlone)
{
    ChecksThatAnAddedComponentAddsItsObjectAndField();
}

TEST_P(FormCorpus, DeletesAComponentsBlockAndFieldAlone)
{
    ChecksThatADeletedComponentTakesItsBlockAndField();
}

TEST_P(FormCorpus, KeepsTheFilesSavedFromTheDesignTab)
{
    ChecksThatASaveFromTheDesignTabKeepsTheFiles();
}

TEST_P(FormCorpus, MovesOneControlAloneByADrag)
{
    ChecksThatADragMovesOneControlAlone();
}

TEST_P(FormCorpus, WritesAFontSetOnAControlWhole)
{
    ChecksThatAFontSetOnAControlIsWrittenWhole();
}

} // namespace
} // namespace Kelm::Testing
