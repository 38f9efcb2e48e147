/*
 * Keeps a table of event signatures and turns a signature into the heading of a Pascal method. The
 * table is filled on first use from the standard entries, then changes as event types are
 * registered and unregistered. Lookup, registration and removal go through Signatures and compare
 * type names with SameText, so they agree on what counts as the same name. MethodHeading does not
 * touch the table: it works on the signature it is handed.
 */
#include "platform/ui/core/EventTypes.h"

#include "platform/runtime/Text.h"

#include <algorithm>
#include <memory>

namespace Kelm {
namespace {

// In, Var and Const differ only in the flag they set. No flag means a plain value parameter, which
// ParamText writes without a word in front.
TEventParam In(std::string AName, std::string AType)
{
    return {{}, std::move(AName), std::move(AType)};
}

TEventParam Var(std::string AName, std::string AType)
{
    return {{pfVar}, std::move(AName), std::move(AType)};
}

TEventParam Const(std::string AName, std::string AType)
{
    return {{pfConst}, std::move(AName), std::move(AType)};
}

std::vector<TEventSignature> StandardSignatures()
{
    // The parameters that many entries share are built once and copied into each. TVTPopupEvent
    // spells out its own Sender, because its type there is TBaseVirtualTree.
    const auto sender = In("Sender", "TObject");
    const auto x = In("X", "Integer");
    const auto y = In("Y", "Integer");
    // Parameter names and order matter, since MethodHeading writes them as they stand here. No
    // entry gives a ResultType, so each Kind is mkProcedure.
    return {
        {"TNotifyEvent", "System.Classes", {sender}},
        {"TMouseEvent", "Vcl.Controls", {sender, In("Button", "TMouseButton"), In("Shift", "TShiftState"), x, y}},
        {"TMouseMoveEvent", "Vcl.Controls", {sender, In("Shift", "TShiftState"), x, y}},
        {"TKeyEvent", "Vcl.Controls", {sender, Var("Key", "Word"), In("Shift", "TShiftState")}},
        {"TKeyPressEvent", "Vcl.Controls", {sender, Var("Key", "Char")}},
        {"TContextPopupEvent", "Vcl.Controls", {sender, In("MousePos", "TPoint"), Var("Handled", "Boolean")}},
        {"TDragDropEvent", "Vcl.Controls", {sender, In("Source", "TObject"), x, y}},
        {"TDragOverEvent",
         "Vcl.Controls",
         {sender, In("Source", "TObject"), x, y, In("State", "TDragState"), Var("Accept", "Boolean")}},
        {"TCloseEvent", "Vcl.Forms", {sender, Var("Action", "TCloseAction")}},
        {"TCloseQueryEvent", "Vcl.Forms", {sender, Var("CanClose", "Boolean")}},
        {"TLVCheckedItemEvent", "Vcl.ComCtrls", {sender, In("Item", "TListItem")}},
        {"TLVColumnClickEvent", "Vcl.ComCtrls", {sender, In("Column", "TListColumn")}},
        {"TLVCompareEvent",
         "Vcl.ComCtrls",
         {sender, In("Item1", "TListItem"), In("Item2", "TListItem"), In("Data", "Integer"),
          Var("Compare", "Integer")}},
        {"TLVInfoTipEvent", "Vcl.ComCtrls", {sender, In("Item", "TListItem"), Var("InfoTip", "string")}},
        {"TLVOwnerDataEvent", "Vcl.ComCtrls", {sender, In("Item", "TListItem")}},
        {"TLVSelectItemEvent", "Vcl.ComCtrls", {sender, In("Item", "TListItem"), In("Selected", "Boolean")}},
        {"TScrollEvent", "Vcl.StdCtrls", {sender, In("ScrollCode", "TScrollCode"), Var("ScrollPos", "Integer")}},
        {"TSelectCellEvent",
         "Vcl.Grids",
         {sender, In("ACol", "Integer"), In("ARow", "Integer"), Var("CanSelect", "Boolean")}},
        {"TSetEditEvent",
         "Vcl.Grids",
         {sender, In("ACol", "Integer"), In("ARow", "Integer"), Const("Value", "string")}},
        {"TTVChangedEvent", "Vcl.ComCtrls", {sender, In("Node", "TTreeNode")}},
        {"TTVChangingEvent", "Vcl.ComCtrls", {sender, In("Node", "TTreeNode"), Var("AllowChange", "Boolean")}},
        {"TTVExpandedEvent", "Vcl.ComCtrls", {sender, In("Node", "TTreeNode")}},
        {"TTabChangingEvent", "Vcl.ComCtrls", {sender, Var("AllowChange", "Boolean")}},
        {"TUDChangingEvent", "Vcl.ComCtrls", {sender, Var("AllowChange", "Boolean")}},
        {"TUDClickEvent", "Vcl.ComCtrls", {sender, In("Button", "TUDBtnType")}},
        {"TVTPopupEvent",
         "VirtualTrees",
         {In("Sender", "TBaseVirtualTree"), In("Node", "PVirtualNode"), In("Column", "TColumnIndex"),
          Const("P", "TPoint"), Var("AskParent", "Boolean"), Var("PopupMenu", "TPopupMenu")}},
    };
}

std::vector<std::unique_ptr<TEventSignature>>& Signatures()
{
    // Each signature has its own allocation, so a pointer from FindEventSignature stays good when
    // the vector grows or other entries are erased. It ends when its own entry is unregistered or
    // registered anew.
    static std::vector<std::unique_ptr<TEventSignature>> signatures = [] {
        std::vector<std::unique_ptr<TEventSignature>> result;
        for (auto& signature : StandardSignatures())
            result.push_back(std::make_unique<TEventSignature>(std::move(signature)));
        return result;
    }();
    return signatures;
}

std::string ParamText(const TEventParam& AParam)
{
    // At most one word goes in front: var wins over const, and const over out. Var("Key", "Word")
    // gives "var Key: Word", and In("X", "Integer") gives "X: Integer".
    const char* mode = AParam.Flags.Has(pfVar)     ? "var "
                       : AParam.Flags.Has(pfConst) ? "const "
                       : AParam.Flags.Has(pfOut)   ? "out "
                                                   : "";
    return mode + AParam.Name + ": " + AParam.TypeName;
}

} // namespace

const TEventSignature* FindEventSignature(std::string_view ATypeName)
{
    const auto& signatures = Signatures();
    const auto found =
        std::ranges::find_if(signatures, [&](const auto& signature) { return SameText(signature->Name, ATypeName); });
    return found == signatures.end() ? nullptr : found->get();
}

void RegisterEventSignature(const TEventSignature& ASignature)
{
    // Removing first keeps one entry for a name. With push_back alone, the older signature would
    // stay in front and FindEventSignature would still return it.
    UnregisterEventSignature(ASignature.Name);
    Signatures().push_back(std::make_unique<TEventSignature>(ASignature));
}

void UnregisterEventSignature(std::string_view ATypeName)
{
    std::erase_if(Signatures(), [&](const auto& signature) { return SameText(signature->Name, ATypeName); });
}

std::string MethodHeading(const TEventSignature& ASignature, std::string_view AMethodName)
{
    std::string heading = ASignature.Kind() == mkFunction ? "function " : "procedure ";
    heading += AMethodName;
    // Without parameters the parentheses are left out too. TKeyPressEvent with
    // "TForm1.Edit1KeyPress" gives "procedure TForm1.Edit1KeyPress(Sender: TObject; var Key:
    // Char)".
    if (!ASignature.Params.empty()) {
        std::vector<std::string> params;
        for (const auto& param : ASignature.Params)
            params.push_back(ParamText(param));
        heading += "(" + Join(params, "; ") + ")";
    }
    if (!ASignature.ResultType.empty())
        heading += ": " + ASignature.ResultType;
    return heading;
}

} // namespace Kelm
