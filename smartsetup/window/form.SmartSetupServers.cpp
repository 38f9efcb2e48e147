/*
 * Lists the configured servers and adds, switches or removes them through request functions that
 * report failure by returning false with a message. After each successful change LoadList reads
 * the whole list again, so the rows show what the request returned and not a local edit. FServers
 * holds the last list read, each row carries its index into it, and Selected turns the row back
 * into a server for the buttons. Outcomes and errors appear in lblInfo, not in message boxes.
 */
#include "smartsetup/window/form.SmartSetupServers.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.BaseForm.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/ListView.h"
#include "smartsetup/engine/Kelm.SmartSetup.Reasons.h"
#include "smartsetup/window/Kelm.SmartSetup.InfoLine.h"
#include "smartsetup/window/Kelm.SmartSetup.UIRequest.h"
#include "smartsetup/window/form.SmartSetupCredentials.h"

#include <algorithm>
#include <set>

namespace Kelm::SmartSetup {
namespace {

class TfrmSmartSetupServers : public TBaseForm
{
    static constexpr int DialogMargin = 12;

public:
    explicit TfrmSmartSetupServers(TComponent* AOwner) : TBaseForm(AOwner)
    {
        SetName("frmSmartSetupServers");
        SetCaption("Servers");
        Position = poOwnerFormCenter;
        // Only the starting width. The columns below ask for 140 + 90 + 390 + 80 = 700, and two
        // margins of 12 make 724, so the last SetClientSize may widen the form.
        SetClientSize(720, 440);
        for (const auto& [caption, width] : {std::pair{"Name", 140}, {"Type", 90}, {"Address", 390}, {"Enabled", 80}})
            lvServers.AddColumn(caption, width);
        // The keys stand in column order, and each English caption doubles as the fallback text.
        // The check keeps indexes 0 to 3 in range.
        if (lvServers.Columns().Count() > 3) {
            static constexpr const char* keys[] = {"Servers.ColName", "Servers.ColType", "Servers.ColUrl",
                                                   "Servers.ColEnabled"};
            for (int i = 0; i < 4; ++i)
                lvServers.Columns()[i].SetCaption(Loc::Text(keys[i], lvServers.Columns()[i].Caption()));
        }
        lvServers.SetMinSize(0, lvServers.HeightForRows(ListMinRows));
        // This style leaves the text editable, so a type that no listed server has yet can still
        // be typed.
        cmbType.SetStyle(csDropDown);
        cmbType.SetTextHint("api, zipfile, ...");
        edtUrl.SetTextHint("https://... or file://...");
        chkEnabled.SetChecked(true);
        for (auto* button : {&btnToggle, &btnRemove, &btnCredentials})
            button->SetEnabled(false);
        btnClose.MakeCancel();
        // Fires for selecting and deselecting alike; the flag is ignored because UpdateButtons
        // asks the list itself.
        lvServers.OnSelectItem = [this](TListItem&, bool) { UpdateButtons(); };
        // A double click bypasses the disabled state of btnCredentials, so OpenCredentials checks
        // for a selection on its own.
        lvServers.OnDblClick = [this] { OpenCredentials(); };
        btnAdd.OnClick = [this] { Add(); };
        btnToggle.OnClick = [this] { Toggle(); };
        btnRemove.OnClick = [this] { Remove(); };
        btnCredentials.OnClick = [this] { OpenCredentials(); };
        OnShow = [this] { LoadList(); };
        gbAdd.SetLayout(Column({Fields({edtName, cmbType, edtUrl}), Row({chkEnabled, Stretch(), btnAdd})}));
        SetLayout(Column({Grow(lvServers), Row({btnToggle, btnRemove, btnCredentials, Stretch()}), gbAdd, lblInfo,
                          Row({Stretch(), btnClose})})
                      .Margin(DialogMargin));
        // Wide enough for the list's columns, so that an address needs no sideways scrolling.
        SetClientSize(std::max(ClientWidth(), lvServers.WidthForColumns() + 2 * DialogMargin), ClientHeight());
        LocalizeComponents(*this);
        AttachMdHint(*this);
    }

    TListView& lvServers = Make<TListView>("lvServers");
    TGroupBox& gbAdd = Make<TGroupBox>("gbAdd", "Add a server");
    TEdit& edtName = Labeled<TEdit>(*this, {"lblName", "Name:"}, "edtName");
    TComboBox& cmbType = Labeled<TComboBox>(*this, {"lblType", "Type:"}, "cmbType");
    TCheckBox& chkEnabled = Make<TCheckBox>("chkEnabled", "Enabled");
    TEdit& edtUrl = Labeled<TEdit>(*this, {"lblUrl", "Address:"}, "edtUrl");
    TButton& btnAdd = Make<TButton>("btnAdd", "Add");
    TLabel& lblInfo = Make<TLabel>("lblInfo");
    TButton& btnToggle = Make<TButton>("btnToggle", "Enable/disable");
    TButton& btnRemove = Make<TButton>("btnRemove", "Remove...");
    TButton& btnCredentials = Make<TButton>("btnCredentials", "Credentials...");
    TButton& btnClose = Make<TButton>("btnClose", "Close");

private:
    /// The server of the selected row.
    const TServerInfo* Selected() const
    {
        // The pointer form of any_cast gives null instead of throwing when Data holds another
        // type. The type must match exactly: LoadList stores a size_t, and an int would not be
        // found. The result points into FServers and is invalid after the next LoadList.
        const auto* row = lvServers.Selected();
        const auto* index = row ? std::any_cast<size_t>(&row->Data) : nullptr;
        return index && *index < FServers.size() ? &FServers[*index] : nullptr;
    }

    void UpdateButtons()
    {
        const bool selected = Selected() != nullptr;
        for (auto* button : {&btnToggle, &btnRemove, &btnCredentials})
            button->SetEnabled(selected);
    }

    void LoadList()
    {
        // Emptied before the rows go: should clearing the list raise OnSelectItem, Selected finds
        // no index in range and returns null.
        FServers.clear();
        lvServers.Clear();
        std::string message;
        if (RequestServerList(FServers, message)) {
            for (size_t i = 0; i < FServers.size(); ++i) {
                const auto& server = FServers[i];
                auto& row = lvServers.Add(
                    server.Name, {server.ServerType, server.Url,
                                  server.Enabled ? Loc::Text("Servers.Yes", "yes") : Loc::Text("Servers.No", "no")});
                // Selected looks the server up by this index, so FServers must keep its order for
                // as long as the rows stand.
                row.Data = i;
            }
        } else {
            // Drops whatever a failed request may have left, so that the type list below is not
            // built from it.
            FServers.clear();
            ShowInfo(lblInfo, Loc::Format("Servers.ListFailed", "The server list could not be read: %s",
                                          RequestErrorText(message)));
        }
        // Offers the types already in use, sorted and once each: servers of type zipfile, api and
        // api give api and zipfile. Blank types are skipped.
        std::set<std::string, TTextLess> types;
        for (const auto& server : FServers)
            if (!Trim(server.ServerType).empty())
                types.insert(server.ServerType);
        cmbType.Items().Assign({types.begin(), types.end()});
        // The rows are new, so the buttons must be matched to the selection again.
        UpdateButtons();
    }

    void Add()
    {
        std::string missing;
        // The check names the first obstacle in missing; anything other than "name" or "type" is
        // reported as the address.
        if (!ValidateServerFields(edtName.Text(), cmbType.Text(), edtUrl.Text(), missing)) {
            ShowInfo(lblInfo, missing == "name"   ? Loc::Text("Servers.NeedName", "Please enter a name.")
                              : missing == "type" ? Loc::Text("Servers.NeedType", "Please enter a type.")
                                                  : Loc::Text("Servers.NeedUrl", "Please enter an address."));
            return;
        }
        std::string message;
        const auto name = edtName.Text();
        if (!RequestServerAdd(name, cmbType.Text(), edtUrl.Text(), chkEnabled.Checked(), message)) {
            ShowInfo(lblInfo,
                     Loc::Format("Servers.AddFailed", "The server was not added: %s", RequestErrorText(message)));
            return;
        }
        // Shown before LoadList, so that a failure to read the list replaces this message instead
        // of being hidden by it.
        ShowInfo(lblInfo, Loc::Format("Servers.Added", "Server %s was added.", name));
        // Type and Enabled keep their values for the next server.
        edtName.SetText("");
        edtUrl.SetText("");
        LoadList();
    }

    void Toggle()
    {
        const auto* server = Selected();
        if (!server)
            return;
        std::string message;
        // Asks for the opposite of the state last read. LoadList refills FServers, so server must
        // not be used after it.
        if (RequestServerEnable(server->Name, !server->Enabled, message))
            LoadList();
        else
            ShowInfo(lblInfo,
                     Loc::Format("Servers.EnableFailed", "The server was not changed: %s", RequestErrorText(message)));
    }

    void Remove()
    {
        const auto* server = Selected();
        if (!server)
            return;
        // A copy, because server points into FServers and the question below runs a message loop
        // before the name is used.
        const auto name = server->Name;
        // No is the default, and any result other than Yes leaves the server alone.
        if (MessageDlg(Loc::Format("Servers.ConfirmRemove", "Remove the server %s from the configuration?", name),
                       mtConfirmation, {mbYes, mbNo}, {.Default = mrNo, .Above = this}) != mrYes)
            return;
        std::string message;
        if (!RequestServerRemove(name, message)) {
            ShowInfo(lblInfo,
                     Loc::Format("Servers.RemoveFailed", "The server was not removed: %s", RequestErrorText(message)));
            return;
        }
        ShowInfo(lblInfo, Loc::Format("Servers.Removed", "Server %s was removed.", name));
        LoadList();
    }

    void OpenCredentials()
    {
        // The list has no column for credentials, so it is not loaded again afterwards.
        if (const auto* server = Selected())
            ShowCredentialsDialog(this, server->Name);
    }

    // The last list read, in row order; empty after a failed read.
    std::vector<TServerInfo> FServers;
};

} // namespace

void ShowServersDialog(TForm* AOwner)
{
    // Lives for this call only, so each opening reads the list anew through OnShow.
    TfrmSmartSetupServers dialog(AOwner);
    dialog.SetPopupParent(AOwner);
    dialog.ShowModal();
}

} // namespace Kelm::SmartSetup
