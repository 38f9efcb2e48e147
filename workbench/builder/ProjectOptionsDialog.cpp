/*
 * Edits project options through one set of fields that is refilled for each node, a node being a
 * configuration for all platforms or for one. Moving to another node first keeps the typed texts
 * in FEntries and then shows the next node, so edits to several nodes live side by side. The
 * project is untouched until OK, when WriteEntries carries the kept texts over. FEntries points
 * into FFields, so all fields must be added in the constructor, before the first node is shown,
 * and none later.
 */
#include "workbench/builder/ProjectOptionsDialog.h"

#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "workbench/configurations/ProjectOptions.h"
#include "workbench/core/Texts.h"
#include "workbench/projects/Project.h"

namespace Kelm::Workbench {

namespace {

// The separator also steers a field: the list separator reads the value entry by entry, the line
// separator gives it a memo, and either lets a new value add to the inherited one.
constexpr char ListSeparator = ';';
constexpr char LineSeparator = '\n';

// Shows the inherited value as a hint, so it is never taken for a text of the node itself. The
// hint is set through the concrete class; an edit that is neither TMemo nor TEdit makes the
// reference cast throw.
void ShowInherited(TCustomEdit& AEdit, const std::string& AText)
{
    if (auto* memo = dynamic_cast<TMemo*>(&AEdit))
        memo->SetTextHint(AText);
    else
        dynamic_cast<TEdit&>(AEdit).SetTextHint(AText);
}

} // namespace

TProjectOptionsDialog::TProjectOptionsDialog(TProject& AProject)
{
    SetName("ProjectOptionsDialog");
    SetCaption(TrFormat("Project Options for %s", "Projektoptionen für %s", ExtractFileName(AProject.GetFileName())));

    std::vector<TLayoutItem> grid{Make<TLabel>("NodeLabel", Tr("Target:", "Ziel:")), Grow(FNodeList),
                                  Span(Make<TBevel>(), 2)};
    AddField(grid, Tr("Conditional defines:", "Bedingte Symbole:"), "DCC_Define", ListSeparator);
    AddField(grid, Tr("Search path:", "Suchpfad:"), "DCC_UnitSearchPath", ListSeparator);
    AddField(grid, Tr("Unit scope names:", "Unit-Gültigkeitsbereiche:"), "DCC_Namespace", ListSeparator);
    // A package's library goes to a folder of its own.
    if (AProject.IsPackage())
        AddField(grid, Tr("Package output folder:", "Package-Ausgabeordner:"), "DCC_BplOutput");
    else
        AddField(grid, Tr("Output folder:", "Ausgabeordner:"), "DCC_ExeOutput");
    AddField(grid, Tr("Unit output folder:", "Unit-Ausgabeordner:"), "DCC_DcuOutput");
    AddField(grid, Tr("Additional switches:", "Weitere Schalter:"), "DCC_AdditionalSwitches");
    AddField(grid, Tr("Before the build:", "Vor dem Erzeugen:"), "PreBuildEvent", LineSeparator);
    AddField(grid, Tr("After the build:", "Nach dem Erzeugen:"), "PostBuildEvent", LineSeparator);
    AddField(grid, Tr("Run parameters:", "Startparameter:"), "Debugger_RunParams");
    AddField(grid, Tr("Working folder:", "Arbeitsordner:"), "Debugger_CWD");

    auto& note = Make<TLabel>("NoteLabel", Tr("An empty field inherits. Lists and commands add to what is inherited.",
                                              "Ein leeres Feld erbt. Listen und Befehle ergänzen das Geerbte."));
    note.SetFontColor(clGrayText);
    auto& ok = Make<TButton>("OKButton", "OK");
    auto& cancel = Make<TButton>("CancelButton", Tr("Cancel", "Abbrechen"));
    ok.MakeDefault();
    cancel.MakeCancel();
    SetLayout(Column({Grow(Grid(2, std::move(grid))), Row({note, Stretch(), ok, cancel})}).Spacing(12));
    SetClientSize(680, 0);

    ListNodes(AProject);
    // Connected only after ListNodes has filled the list and shown the first node, so that
    // KeepEntries never runs before there is a node. Within the handler the order matters too:
    // KeepEntries files the texts under FShownNode, which ShowNode overwrites.
    FNodeList.OnSelect = [this] {
        KeepEntries();
        ShowNode(FNodeList.ItemIndex());
    };
}

// Adds two cells to the two-column grid, the caption and its edit, and records the field. The
// control names derive from the property: DCC_Define gives DCC_DefineLabel and DCC_DefineEdit.
void TProjectOptionsDialog::AddField(std::vector<TLayoutItem>& AGrid, const std::string& ACaption,
                                     const char* AProperty, char ASeparator)
{
    const TCaptionRow caption{std::string(AProperty) + "Label", ACaption};
    const auto name = std::string(AProperty) + "Edit";
    if (ASeparator == LineSeparator) {
        auto& memo = Labeled<TMemo>(*this, caption, name);
        memo.SetVisibleLines(2);
        FFields.push_back({AProperty, ASeparator, &memo});
        AGrid.push_back(AtTop(CaptionOf(memo)));
    } else {
        FFields.push_back({AProperty, ASeparator, &Labeled<TEdit>(*this, caption, name)});
        AGrid.push_back(CaptionOf(*FFields.back().Edit));
    }
    AGrid.push_back(*FFields.back().Edit);
}

// Fills FNodes and the combo box in step, so that an item's index is also its node's index. If the
// first configuration has two platforms, it takes the indexes 0 to 2 and the next configuration
// starts at 3.
void TProjectOptionsDialog::ListNodes(TProject& AProject)
{
    const auto& options = AProject.Options();
    int active = 0;
    for (int index = 0; const auto configuration = options.GetConfiguration(index); ++index) {
        const auto name = index == 0 ? Tr("All configurations", "Alle Konfigurationen") : configuration->GetName();
        // Taken before the push, the size is the index that this configuration's node for all
        // platforms is about to get.
        if (configuration == options.GetActiveConfiguration())
            active = static_cast<int>(FNodes.size());
        FNodes.push_back(configuration);
        FNodeList.Items().Add(name + " - " + Tr("all platforms", "alle Plattformen"));
        for (const auto& platform : configuration->GetPlatforms()) {
            FNodes.push_back(configuration->GetPlatformConfiguration(platform));
            FNodeList.Items().Add(name + " - " + platform);
        }
    }
    FNodeList.SetStyle(csDropDownList);
    FNodeList.SetItemIndex(active);
    ShowNode(active);
}

void TProjectOptionsDialog::Execute()
{
    if (ShowModal() != mrOk)
        return;
    // The node on display has not been left, so its texts are not in FEntries yet.
    KeepEntries();
    WriteEntries();
}

// The node's own value without anything inherited, trimmed as KeepEntries trims the typed text,
// since the two are compared.
std::string TProjectOptionsDialog::StoredText(int ANode, const TField& AField) const
{
    const auto& node = *FNodes.at(static_cast<std::size_t>(ANode));
    return Trim(AField.Separator == ListSeparator ? Join(node.GetOwnValues(AField.Property), ";")
                                                  : node.GetOwnValue(AField.Property));
}

void TProjectOptionsDialog::ShowNode(int ANode)
{
    FShownNode = ANode;
    for (const auto& field : FFields) {
        // A kept text wins over the project's, even an empty one, which stands for a value that
        // the user has cleared.
        const auto entry = FEntries.find({ANode, &field});
        field.Edit->SetText(entry != FEntries.end() ? entry->second : StoredText(ANode, field));
        ShowInherited(*field.Edit, FNodes.at(static_cast<std::size_t>(ANode))->InheritedValue(field.Property));
    }
}

void TProjectOptionsDialog::KeepEntries()
{
    for (const auto& field : FFields) {
        auto text = Trim(AdjustLineBreaks(field.Edit->Text(), "\n"));
        // Dropping the entry matters when a user returns to the stored text after an earlier
        // change: otherwise the old edit would still be written.
        if (text == StoredText(FShownNode, field))
            FEntries.erase({FShownNode, &field});
        else
            FEntries[{FShownNode, &field}] = std::move(text);
    }
}

void TProjectOptionsDialog::WriteEntries() const
{
    for (const auto& [place, text] : FEntries) {
        auto& node = *FNodes.at(static_cast<std::size_t>(place.first));
        const auto& field = *place.second;
        // Must be asked before SetValue, after which the property exists in any case. A list that
        // is new to the node adds to the inherited one; an existing one keeps its way, so a value
        // that replaced the inherited one goes on replacing it. With DCC_Define absent, entering
        // DEBUG stores DEBUG and marks it merged.
        const bool merges = field.Separator && (!node.PropertyExists(field.Property) || node.GetMerged(field.Property));
        // An empty value would override the inherited one; removing the property lets the node
        // inherit again.
        if (text.empty()) {
            node.Remove(field.Property);
            continue;
        }
        node.SetValue(field.Property, text);
        if (merges)
            node.SetMerged(field.Property, true);
    }
}

} // namespace Kelm::Workbench
