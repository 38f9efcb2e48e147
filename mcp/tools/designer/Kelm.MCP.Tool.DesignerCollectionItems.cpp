/*
 * Adds an item to, or removes one from, a collection property of a form-designer component. Both
 * tools follow one path: the registered handler takes the IDE lock, reads the arguments and gives
 * AnswerOnMainThread a call to its body. The body finds form, component and collection through
 * FindCollection, checks the index against the current count, changes the collection, marks the
 * form as changed and answers from the collection's new state. The range check has to stay ahead
 * of the change, so that a refused index leaves the collection as it was.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/Collection.h"
#include "platform/ui/core/Component.h"

namespace Kelm::Mcp {
namespace {

constexpr char AddDescription[] =
    "Adds an item to a TCollection property of a component in the form designer - the route for everything that is "
    "NOT a component: TListView.Columns, TStatusBar.Panels, TCoolBar.Bands, TDBGrid.Columns, "
    "TGridPanel.RowCollection/ColumnCollection and the like. Those items are TCollectionItem descendants, not "
    "TComponent, so designer_add_component cannot create them. componentName names the owning component (empty = the "
    "form itself), collection the property - a dotted path is allowed for a nested one (\"Header.Columns\"). Pass "
    "index to insert at a position; omit it to append. An index beyond the end is refused BEFORE anything is created, "
    "naming the valid range - so a rejected call never leaves an item behind. The answer reports itemClass, the index "
    "the item actually got and the resulting count, all read back from the collection. A collection item has NO name, "
    "so it cannot be addressed by componentName afterwards: set its properties through the indexed path of "
    "designer_set_property, e.g. propertyName=\"Columns[0].Caption\" (nested works too: "
    "\"Columns[0].Title.Caption\"). To remove one again use designer_delete_collection_item; to cut a collection down "
    "from the end, setting its Count also works.";

constexpr char DeleteDescription[] =
    "Removes ONE item from a TCollection property of a component in the form designer - the counterpart of "
    "designer_add_collection_item for TListView.Columns, TStatusBar.Panels, TCoolBar.Bands and the like. Those items "
    "are TCollectionItem descendants, not TComponent, so designer_delete_component cannot remove them. componentName "
    "names the owning component (empty = the form itself), collection the property - a dotted path is allowed for a "
    "nested one (\"Header.Columns\"). index is the item to remove and is REQUIRED: cutting from the end already works "
    "by setting the collection's Count, and a delete tool that guesses which item is meant would be the wrong kind of "
    "convenience. An index outside 0..Count-1 is refused BEFORE anything is removed, naming the valid range; an empty "
    "collection is refused as such. The answer reports the class of the removed item and the resulting count, read "
    "back from the collection. Items after the removed one MOVE UP by one position, so an indexed path like "
    "\"Columns[3].Caption\" points at a different item afterwards - re-read the collection before using stored "
    "indices.";

// Shared by the argument structs of both tools, so adding and deleting describe an empty component
// name in the same way.
constexpr char OwnerDescription[] = "Name of the component owning the collection (e.g. \"lvFiles\"). Empty/omitted = "
                                    "the form/datamodule/frame root itself.";
constexpr char CollectionDescription[] = "Name of the TCollection property (e.g. \"Columns\", \"Panels\"), or a dotted "
                                         "path to a nested one (e.g. \"Header.Columns\").";

struct TAddItemArgs
{
    TPathArg File = FormFileArg("Full path or unit name of the form's .pas (must be open in the designer). Required - "
                                "the item is added in THIS form regardless of which editor is active.");
    TNameArg ComponentName{"componentName", OwnerDescription};
    TArg<std::string> Collection{"collection", CollectionDescription, Required};
    // Not marked Required: a missing value means append, which AddItem detects from the argument's
    // raw text.
    TArg<int> Index{"index", "Insert position (0 = first). Omit to append at the end."};
};

struct TDeleteItemArgs
{
    TPathArg File = FormFileArg("Full path or unit name of the form's .pas (must be open in the designer). Required - "
                                "the item is removed in THIS form regardless of which editor is active.");
    TNameArg ComponentName{"componentName", OwnerDescription};
    TArg<std::string> Collection{"collection", CollectionDescription, Required};
    TArg<int> Index{"index", "Position of the item to remove (0 = first). Required.", Required};
};

// What a lookup yields for one body call. Component and Collection are a plain pointer and a
// reference, so nothing here keeps those objects alive; don't store the struct beyond the call.
// Editor is carried along because both bodies need it for MarkFormChanged.
struct TOwnedCollection
{
    TRef<IOTAFormEditor> Editor;
    TComponent* Component;
    TCollection& Collection;
};

// Resolves form, component and collection in that order, and each step that fails has its own
// refusal. AAdding affects only the wording of the last one, not the lookup.
TOwnedCollection FindCollection(const std::string& AFile, const std::string& AComponent, const std::string& APath,
                                bool AAdding)
{
    auto editor = FormEditorOrRefusal(AFile, true);
    const auto component = FindDesignerComponent(*editor, AComponent);
    if (!component)
        throw EToolRefusal(Format(DesignerErrors::ComponentNotFound.English, AComponent));
    // A component can be found and still yield no object behind its handle. That case is refused
    // separately, because the property lookup works on the object.
    auto* object = component->GetComponentHandle();
    if (!object)
        throw EToolRefusal(Format(DesignerErrors::NoComponentObjectOf.English, AComponent));
    try {
        return {editor, object, ResolveCollectionProperty(object, APath)};
    } catch (const EToolRefusal& refusal) {
        // The caught text is thrown again as a new refusal, and when adding it is embedded in a
        // longer sentence, so its error prefix has to come off first. The adding variant also
        // names the component through ItemsAreComponents; deleting passes the bare text on.
        const auto text = WithoutErrorPrefix(refusal.what());
        throw EToolRefusal(AAdding ? Format(DesignerErrors::ItemsAreComponents.English, text, object->Name()) : text);
    }
}

TMcpToolResult AddItemBody(const std::string& AFile, const std::string& AComponent, const std::string& APath,
                           std::optional<int> AIndex)
{
    auto target = FindCollection(AFile, AComponent, APath, true);
    auto& collection = target.Collection;
    // An index equal to Count() is allowed and means append: with 3 items, 0 to 3 pass and 4 is
    // refused. Negative values are not tested here; the lower bound of 0 is given to ArgInt in
    // AddItem.
    if (AIndex && *AIndex > collection.Count())
        throw EToolRefusal(
            Format(DesignerErrors::InsertOutOfRange.English, *AIndex, collection.Count(), collection.Count()));
    auto& item = collection.AddItem();
    // AddItem puts the new item at the end, and SetIndex then moves it. With 3 items and index 1,
    // it is created at 3 and moved to 1, and the former items 1 and 2 become 2 and 3.
    if (AIndex)
        item.SetIndex(*AIndex);
    MarkFormChanged(*target.Editor);
    // Index and count are read after the move, so the hint holds a path that can be used directly:
    // an item at 1 in Columns gives "Columns[1].<Property>".
    return JsonResult(TJson::Object(
        {{"success", true},
         {"component", target.Component->Name()},
         {"collection", APath},
         {"itemClass", item.ClassName()},
         {"index", item.Index()},
         {"count", collection.Count()},
         {"hint", fmt::format("Set its properties with designer_set_property, propertyName=\"{}[{}].<Property>\"",
                              APath, item.Index())}}));
}

TMcpToolResult DeleteItemBody(const std::string& AFile, const std::string& AComponent, const std::string& APath,
                              int AIndex)
{
    auto target = FindCollection(AFile, AComponent, APath, false);
    auto& collection = target.Collection;
    // Handled ahead of the range check, whose message would otherwise name -1 as the highest valid
    // index.
    if (collection.Count() == 0)
        throw EToolRefusal(Format(DesignerErrors::EmptyCollection.English, APath, AIndex));
    // Unlike inserting, Count() itself is out of range: with 3 items only 0 to 2 pass. Negative
    // numbers do reach this point, since DeleteItem only parses the text.
    if (AIndex < 0 || AIndex >= collection.Count())
        throw EToolRefusal(
            Format(DesignerErrors::DeleteOutOfRange.English, AIndex, collection.Count(), collection.Count() - 1));
    // The class name has to be read before Delete, because the item is gone afterwards.
    const auto removedClass = collection.Item(AIndex).ClassName();
    collection.Delete(AIndex);
    MarkFormChanged(*target.Editor);
    auto answer = TJson::Object({{"success", true},
                                 {"component", target.Component->Name()},
                                 {"collection", APath},
                                 {"removedIndex", AIndex},
                                 {"removedClass", removedClass},
                                 {"count", collection.Count()}});
    // Count() is already the reduced count here. Removing index 1 of 4 leaves 3, and 1 < 3 adds
    // the note; removing index 3 also leaves 3, and nothing moved up, so there is no note.
    if (AIndex < collection.Count())
        answer.Add("note", fmt::format("Items after index {} moved up by one - {}[{}] is now a different item.", AIndex,
                                       APath, AIndex));
    return JsonResult(answer);
}

TMcpToolResult AddItem(const TAddItemArgs& AArgs)
{
    const TIdeLock lock;
    const auto file = DesignerNameArg(AArgs.File);
    const auto component = DesignerNameArg(AArgs.ComponentName);
    const auto path = TrimmedNonBlankArg(AArgs.Collection);
    // ArgInt falls back to 0, which would make a missing index look like an explicit 0. The raw
    // text tells them apart: blank becomes nullopt and appends, "0" inserts at the front.
    const bool hasIndex = !Trim(ArgString(AArgs.Index)).empty();
    const int index = ArgInt(AArgs.Index, 0, 0, std::numeric_limits<int>::max());
    return AnswerOnMainThread(
        [&] { return AddItemBody(file, component, path, hasIndex ? std::optional(index) : std::nullopt); });
}

TMcpToolResult DeleteItem(const TDeleteItemArgs& AArgs)
{
    const TIdeLock lock;
    const auto file = DesignerNameArg(AArgs.File);
    const auto component = DesignerNameArg(AArgs.ComponentName);
    const auto path = TrimmedNonBlankArg(AArgs.Collection);
    // The index is parsed by hand, with no default, so a blank or non-numeric value gets its own
    // error and never turns into the removal of item 0. Both errors are returned before the
    // designer is touched.
    const auto indexText = Trim(ArgString(AArgs.Index));
    if (indexText.empty())
        return JsonErrorResult(DesignerErrors::IndexRequired.English);
    const auto index = TryStrToInt(indexText);
    if (!index)
        return JsonErrorResult(Format(DesignerErrors::IndexNotANumber.English, indexText));
    // The lambda captures locals by reference; they live until this function returns, and the
    // body's result is what it returns.
    return AnswerOnMainThread([&] { return DeleteItemBody(file, component, path, *index); });
}

} // namespace

void RegisterAddCollectionItemTool(TToolRegistry& ARegistry)
{
    // Named so that it lives until the end of the function and spans the Add call; an unnamed
    // temporary would be destroyed before Add runs.
    const TToolFamily family(ARegistry, DesignerErrorText);
    ARegistry.Add({.Name = "designer_add_collection_item", .Description = AddDescription, .ReturnType = mrtJson},
                  AddItem, {.RefuseIfDialogOpen = true});
}

void RegisterDeleteCollectionItemTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DesignerErrorText);
    // Destructive but not marked Idempotent: after index 1 is removed, the next item moves into
    // its place, so the same call again would remove a different item.
    ARegistry.Add({.Name = "designer_delete_collection_item",
                   .Description = DeleteDescription,
                   .Annotations = {.Destructive = true},
                   .ReturnType = mrtJson},
                  DeleteItem, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
