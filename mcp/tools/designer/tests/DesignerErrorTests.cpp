/*
 * Checks that refusals of the designer tools reach agents in English and the Kelm tab in German.
 * The fixture starts the IDE in German, writes a small form with its unit and opens it. The test
 * hands ExpectShownErrors a table whose rows hold a tool, its arguments, the English text and the
 * German one. The rows share one form and rely on it staying as written: later ones still look up
 * lvFiles and expect its Columns to be empty.
 */
#include "mcp/tests/support/ProjectFixture.h"

namespace Kelm::Testing {
namespace {

// A VCL unit, in keeping with the row below that expects the class group Vcl.Controls.TControl in
// the message.
const char Unit[] = "unit Panel;\r\n\r\ninterface\r\n\r\nuses\r\n  Vcl.Forms;\r\n\r\ntype\r\n"
                    "  TPanelForm = class(TForm)\r\n  end;\r\n\r\nimplementation\r\n\r\n{$R *.dfm}\r\n\r\nend.\r\n";

// What is absent here matters as much as what is present. pmList is the sole TPopupMenu, so the
// candidate list in the message holds exactly one name. lvFiles sets neither PopupMenu nor
// Columns, which gives the rows for a nil property and for an empty collection. A second menu or a
// first column would change the expected texts.
const char Form[] = "object PanelForm: TPanelForm\r\n"
                    "  ClientWidth = 400\r\n"
                    "  ClientHeight = 300\r\n"
                    "  object pmList: TPopupMenu\r\n"
                    "  end\r\n"
                    "  object lvFiles: TListView\r\n"
                    "    Left = 0\r\n"
                    "    Top = 0\r\n"
                    "    Width = 200\r\n"
                    "    Height = 100\r\n"
                    "    TabOrder = 0\r\n"
                    "  end\r\n"
                    "end\r\n";

/// Pins German: it checks the Kelm tab's German beside the English that agents read.
class DesignerToolsInGerman : public TProjectToolTest
{
protected:
    // The language goes to the base class, so it is chosen before this body writes and opens the
    // files.
    DesignerToolsInGerman() : TProjectToolTest({.Language = Workbench::TLanguage::lgGerman})
    {
        // Both files are written before the unit is opened, because the unit names its form by {$R
        // *.dfm}.
        Write("Panel.dfm", Form);
        Write("Panel.pas", Unit);
        Ide.Open(File);
    }

    // Takes its arguments by value and adds the path of the open unit, so that a row lists just
    // what is special to it. The row about Nowhere.pas does without this helper, as it needs a
    // file that is not open.
    TJson In(TJson AArguments) const { return AArguments.Set("file", File); }

    // Initialised after the base class, whose Path it calls, and before the constructor body,
    // which opens it.
    const std::string File = Path("Panel.pas");
};

TEST_F(DesignerToolsInGerman, AToolsErrorShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    ExpectShownErrors({
        {"designer_get_component_properties", In(TJson::Object({{"componentName", "btnNone"}})),
         "Error: Component not found: btnNone", "Fehler: Komponente nicht gefunden: btnNone"},
        {"designer_set_property",
         In(TJson::Object({{"componentName", "lvFiles"}, {"propertyName", "Left"}, {"value", "left"}})),
         "Error: not a valid integer or known identifier for Integer: left",
         "Fehler: Keine gültige Ganzzahl und kein bekannter Bezeichner für Integer: left"},
        {"designer_set_property",
         In(TJson::Object({{"componentName", "lvFiles"}, {"propertyName", "PopupMenu"}, {"value", "pmNone"}})),
         "Error: no component named \"pmNone\" - PopupMenu expects a TPopupMenu - candidates: pmList",
         "Fehler: Keine Komponente namens \"pmNone\" - PopupMenu erwartet ein TPopupMenu - Kandidaten: pmList"},
        {"designer_add_component", In(TJson::Object({{"typeName", "TNoSuchControl"}})),
         "no component class \"TNoSuchControl\" is registered for this module (this module uses class group Vcl.Controls.TControl); "
         "check the spelling",
         "Für dieses Modul ist keine Komponentenklasse \"TNoSuchControl\" registriert (dieses Modul verwendet die "
         "Klassengruppe Vcl.Controls.TControl); prüfen Sie die Schreibweise"},
        {"designer_delete_collection_item",
         In(TJson::Object({{"componentName", "lvFiles"}, {"collection", "Columns"}, {"index", 2}})),
         "Columns is empty - there is no item 2 to remove", "Columns ist leer - es gibt kein Element 2 zum Entfernen"},
        // The path to a collection leads through object properties alone.
        {"designer_delete_collection_item",
         In(TJson::Object({{"componentName", "lvFiles"}, {"collection", "Hint"}, {"index", 0}})),
         "Hint is not an object property", "Hint ist keine Objekteigenschaft"},
        {"designer_delete_collection_item",
         In(TJson::Object({{"componentName", "lvFiles"}, {"collection", "PopupMenu"}, {"index", 0}})),
         "Property is nil: PopupMenu", "Die Eigenschaft ist nil: PopupMenu"},
        {"designer_delete_collection_item",
         In(TJson::Object({{"componentName", "lvFiles"}, {"collection", "Font"}, {"index", 0}})),
         "Font is a TFont, not a TCollection", "Font ist ein TFont, keine TCollection"},
        {"designer_set_event",
         In(TJson::Object({{"componentName", "lvFiles"}, {"eventName", "Hint"}, {"handlerName", "lvFilesHint"}})),
         "Property is not an event (method) property: Hint (use designer_set_property for value properties)",
         "Die Eigenschaft ist keine Ereigniseigenschaft (Methode): Hint (für Werteigenschaften designer_set_property "
         "verwenden)"},
        {"designer_list_components", TJson::Object({{"file", "Nowhere.pas"}}),
         "Error: file is not open in the IDE: Nowhere.pas",
         "Fehler: Die Datei ist in der IDE nicht geöffnet: Nowhere.pas"},
        {"designer_set_dfm_text", In(TJson::Object({{"dfmText", "object X: TForm\n  Width = \nend"}})),
         "Error: Invalid DFM: The form text does not read at line 2: a value of Width expected - nothing was written",
         "Ungültiges DFM: Der Formulartext lässt sich in Zeile 2 nicht lesen: ein Wert für Width erwartet - es wurde "
         "nichts geschrieben"},
        {"designer_delete_component", In(TJson::Object({{"componentName", "PanelForm"}})),
         "Refusing to delete the root component (the form itself): PanelForm",
         "Die Stammkomponente (das Formular selbst) wird nicht gelöscht: PanelForm"},
        {"designer_set_event",
         In(TJson::Object({{"componentName", "lvFiles"}, {"eventName", "OnClick"}, {"handlerName", "bad name"}})),
         "'bad name' is not a valid method name", "'bad name' ist kein gültiger Methodenname"},
    });
}

} // namespace
} // namespace Kelm::Testing
