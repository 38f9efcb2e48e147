/*
 * Shows one database connection in a modal form and hands back the user's version of it. The form
 * works on its own copy, FConn: LoadScopes and LoadFields fill the controls from it, and
 * FromFields lays the control values over that copy again. Accept and Test both read the form
 * through FromFields, but only Accept checks the values, while Test passes them to the connector
 * as they stand. EditDbConnection runs the form and takes the result over after mrOk; saving is
 * left to its caller.
 */
#include "mcp/tools/database/Kelm.MCP.Db.Form.ConnEdit.h"

#include "common/ide/Kelm.OTAHelper.BaseDialog.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/tools/database/Kelm.MCP.Db.Connector.h"
#include "mcp/tools/database/Kelm.MCP.Db.Form.Hints.h"
#include "mcp/tools/database/Kelm.MCP.Db.Store.h"
#include "mcp/tools/database/Kelm.MCP.Db.Wordings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/core/WindowRegistry.h"

namespace Kelm::Mcp {

namespace {

// Splits each line at its first equals sign, so "a=b=c" gives the name "a" and the value "b=c",
// and "key=" gives an empty value. Lines without the sign, or with nothing before it, are dropped.
// Repeated names all stay, in their order, because the last one has to win later. Blanks around
// the sign stay too: "Port = 3307" gives "Port " and " 3307", of which ConnectionParamsOf trims
// only the name.
std::vector<TDbExtraParam> ParseParams(std::string_view AText)
{
    std::vector<TDbExtraParam> params;
    for (const auto& line : SplitTrimmed(AText, CrLf))
        if (const size_t equals = line.find('='); equals != line.npos && equals > 0)
            params.push_back({line.substr(0, equals), line.substr(equals + 1)});
    return params;
}

std::string SuccessText(const std::string& ADatabase, const std::string& AServerInfo)
{
    TStringArray lines{Loc::Text("DbEdit.Connected", "Connected."),
                       ADatabase.empty()
                           ? Loc::Text("DbEdit.NoDatabase", "No database selected (server connection only).")
                           : Loc::Format("DbEdit.Database", "Database: %s", ADatabase)};
    // QueryServerVersion returns an empty text when its query fails or yields no row; the line is
    // then left out rather than shown blank.
    if (!AServerInfo.empty())
        lines.push_back(Loc::Format("DbEdit.ServerVersion", "Server version: %s", AServerInfo));
    return Join(lines, CrLf);
}

// The member initializers create the controls through Make, after the base class and FConn but
// before the constructor's body runs, so Arrange and the steps after it can use every one of them.
class TfrmDbConnEdit : public TBaseDialog
{
public:
    TfrmDbConnEdit(const TDbConnection& AConn, bool AIsNew) : TBaseDialog("frmDbConnEdit"), FConn(AConn)
    {
        SetBorderStyle(bsDialog);
        Position = poScreenCenter;
        // Arrange also creates the labels, so it precedes Localize. The connection's values go in
        // last, when the handlers of SetUpControls are already attached.
        Arrange();
        SetUpControls();
        SetHints();
        Localize();

        SetCaption(AIsNew ? Loc::Text("DbEdit.NewCaption", "New Database Connection")
                          : Loc::Format("DbEdit.EditCaption", "Edit Database Connection - %s", FConn.Name));
        LoadScopes(AIsNew);
        LoadFields();
        SetActiveControl(&edtName);
    }

    TDbConnection FromFields() const
    {
        // Starting from the copy keeps what no control shows, above all the Id and the protected
        // secrets in ForeignPassword and ForeignParams.
        TDbConnection conn = FConn;
        // Test gets here without the checks of Accept, so a missing selection must not index
        // FScopes; it reads as dsSystem instead.
        conn.Scope = cbxScope.ItemIndex() < 0 ? dsSystem : FScopes[cbxScope.ItemIndex()];
        conn.Name = Trim(edtName.Text());
        conn.DriverId = cbxDriver.Text();
        conn.Server = Trim(edtServer.Text());
        // An empty field becomes 0, which stands for the driver's default port.
        conn.Port = StrToIntDef(Trim(edtPort.Text()), 0);
        conn.UserName = Trim(edtUser.Text());
        // Taken exactly as typed, unlike the trimmed fields around it, since blanks may belong to
        // a password.
        conn.Password = edtPassword.Text();
        conn.VendorLib = Trim(edtVendorLib.Text());
        conn.Enabled = chkEnabled.Checked();
        conn.Params = ParseParams(memParams.Text());
        conn.Databases = lbDatabases.Items().ToVector();
        return conn;
    }

private:
    // The labels are not kept in members, because nothing here touches them again once they are
    // laid out.
    TLabel& Label(const char* AName, const char* ACaption) { return Make<TLabel>(AName, ACaption); }

    void Arrange()
    {
        const auto paramsLabels = Column({Label("lblParams", "Extra params:"), Label("lblParamsHint", "(one key=value"),
                                          Label("lblParamsHint2", "per line)"), Stretch()})
                                      .Spacing(0);
        // clang-format off
        const auto fields = Grid(2, {
            Label("lblScope", "Scope:"), Grow(cbxScope),
            Label("lblName", "Name:"), edtName,
            Label("lblDriver", "Driver:"), cbxDriver,
            Label("lblServer", "Server:"), edtServer,
            Label("lblPort", "Port:"), Row({edtPort, Grow(Label("lblPortHint", "(0 = driver default)"))}),
            Label("lblUser", "User:"), edtUser,
            Label("lblPassword", "Password:"), edtPassword,
            Label("lblVendorLib", "Client DLL:"), Row({Grow(edtVendorLib), btnVendorLib}),
            Space(), chkEnabled,
            paramsLabels, memParams});
        // clang-format on
        const auto databases =
            Column({Label("lblDatabases", "Databases:"), Grow(lbDatabases), Row({btnDbAdd, btnDbRemove})});
        SetLayout(Column({Grow(Row({Grow(fields, 3), Grow(databases, 2)}).Spacing(18)), Space(8),
                          Row({btnTest, Stretch(), btnOK, btnCancel})}));
        SetClientSize(600, 440);
    }

    void SetUpControls()
    {
        // With this style the user can only pick an item, so the scope's index fits FScopes and
        // the driver's text is one of the available ids.
        cbxScope.SetStyle(csDropDownList);
        cbxDriver.SetStyle(csDropDownList);
        edtPort.NumbersOnly = true;
        edtPort.SetFixedSize(80, 0);
        edtPassword.SetPasswordChar('*');
        btnVendorLib.SetFixedSize(30, 0);
        // Each parameter is one line, so a long value must not look like two entries.
        memParams.SetWordWrap(false);

        btnVendorLib.OnClick = [this] { PickVendorLib(); };
        lbDatabases.OnClick = [this] { SelectDatabase(lbDatabases.ItemIndex()); };
        btnDbAdd.OnClick = [this] { AddDatabase(); };
        btnDbRemove.OnClick = [this] { RemoveDatabase(); };
        btnTest.OnClick = [this] { Test(); };
        // Connections are defined by a person: a tool that could press these after changing the server would have
        // the stored password sent to a server of its own.
        WindowRegistry::ReserveForPerson(btnTest.Handle());
        WindowRegistry::ReserveForPerson(btnOK.Handle());
    }

    void SetHints()
    {
        cbxScope.SetHint(DbHints::Scope);
        edtName.SetHint(DbHints::Name);
        cbxDriver.SetHint(DbHints::Driver);
        edtServer.SetHint(DbHints::Server);
        edtPort.SetHint(DbHints::Port);
        edtPassword.SetHint(DbHints::Password);
        edtVendorLib.SetHint(DbHints::VendorLib);
        chkEnabled.SetHint(DbHints::Enabled);
        memParams.SetHint(DbHints::Params);
        lbDatabases.SetHint(DbHints::Databases);
        btnTest.SetHint(DbHints::Test);
    }

    void LoadScopes(bool AIsNew)
    {
        for (const TDbScope scope : AllDbScopes) {
            // A connection being edited keeps its own scope in the list even when that scope is
            // not available now; otherwise the locked box would show another scope, and FromFields
            // would return it. FScopes and the items grow together, so that one index serves both.
            if (TDbStore::ScopeAvailable(scope) || (!AIsNew && scope == FConn.Scope)) {
                FScopes.push_back(scope);
                cbxScope.Items().Add(ScopeCaption(scope));
            }
        }
        // A scope that is not listed gives -1, which max turns into the first item.
        cbxScope.SetItemIndex(std::max(cbxScope.Items().IndexOf(ScopeCaption(FConn.Scope)), 0));
        cbxScope.SetEnabled(AIsNew);
    }

    void LoadFields()
    {
        cbxDriver.Items().Assign(AvailableDriverIds());
        cbxDriver.SetItemIndex(std::max(cbxDriver.Items().IndexOf(FConn.DriverId), 0));
        edtName.SetText(FConn.Name);
        edtServer.SetText(FConn.Server);
        edtPort.SetText(FConn.Port > 0 ? std::to_string(FConn.Port) : "");
        edtUser.SetText(FConn.UserName);
        edtPassword.SetText(FConn.Password);
        edtVendorLib.SetText(FConn.VendorLib);
        chkEnabled.SetChecked(FConn.Enabled);
        // A parameter without a value appears as "name=", which ParseParams reads back as the same
        // entry. This matters for protected parameters that could not be read, since they are kept
        // only while they stay empty.
        for (const auto& [name, value] : FConn.Params)
            memParams.Lines().Add(name + "=" + value);
        lbDatabases.Items().Assign(FConn.Databases);
        // Starts with no database selected, so Remove is disabled and Test connects to the server
        // alone.
        SelectDatabase(-1);

        if (!FConn.ForeignPassword.empty())
            edtPassword.SetTextHint(Loc::Text("DbEdit.ForeignPassword", "stored for another user, computer or server"));
        // Attached only after SetText above, so that filling the field cannot discard the
        // protected password. Any edit discards it for good: typing a character and deleting it
        // again leaves an empty password, not the old one. Cancelling keeps the caller's copy
        // intact.
        edtPassword.OnChange = [this] {
            FConn.ForeignPassword.clear();
            edtPassword.SetTextHint("");
        };
    }

    bool Accept() override
    {
        const TDbConnection conn = FromFields();
        // Asks the control and not conn.Scope, because FromFields has already turned a missing
        // selection into dsSystem. It comes before the name check, which needs a real scope.
        if (cbxScope.ItemIndex() < 0)
            return RefuseField(cbxScope, Loc::Text("DbEdit.NoScope",
                                                   "No scope available. Open a project or group, or choose System."));
        if (cbxDriver.ItemIndex() < 0)
            return RefuseField(cbxDriver, Loc::Text("DbEdit.NoDriver", "No driver selected."));
        if (conn.Name.empty())
            return RefuseField(edtName, Loc::Text("DbEdit.NoName", "The connection needs a name."));
        if (TDbStore::NameExists(conn.Name, conn.Scope, conn.Id))
            return RefuseField(edtName, Loc::Format("DbEdit.NameTaken",
                                                    R"(Scope "%s" already contains a connection named "%s".)",
                                                    ScopeCaption(conn.Scope), conn.Name));
        if (conn.Server.empty())
            return RefuseField(edtServer, Loc::Text("DbEdit.NoServer", "The connection needs a server."));
        return true;
    }

    // Changes the selection and the Remove button together; -1 clears the one and disables the
    // other.
    void SelectDatabase(int AIndex)
    {
        lbDatabases.SetItemIndex(AIndex);
        btnDbRemove.SetEnabled(AIndex >= 0);
    }

    void AddDatabase()
    {
        // Cancelling the prompt and entering only blanks both end as an empty name, and nothing is
        // added.
        const std::string name = Trim(InputQuery(Loc::Text("DbEdit.AddDatabase", "Add database"),
                                                 Loc::Text("DbEdit.DatabaseName", "Database name:"))
                                          .value_or(""));
        if (name.empty())
            return;
        if (lbDatabases.Items().IndexOf(name) >= 0)
            MessageDlg(Loc::Format("DbEdit.DatabaseListed", R"("%s" is already in the list.)", name), mtWarning);
        else
            SelectDatabase(lbDatabases.Items().Add(name));
    }

    void RemoveDatabase()
    {
        if (const int index = lbDatabases.ItemIndex(); index >= 0) {
            lbDatabases.Items().Delete(index);
            // Selects the entry that moved up, or the new last one: removing index 2 of three
            // leaves two and selects 1. Removing the only entry gives -1, which disables the
            // button.
            SelectDatabase(std::min(index, lbDatabases.Count() - 1));
        }
    }

    void PickVendorLib()
    {
        const auto file =
            PromptOpenFile({.Title = Loc::Text("DbEdit.SelectLibrary", "Select client library"),
                            .Filter = Loc::Text("DbEdit.LibraryFilter",
                                                "Client library (*.dll)|*.dll;*.so;*.so.*|All files (*.*)|*.*"),
                            .FileName = edtVendorLib.Text()});
        if (file)
            edtVendorLib.SetText(*file);
    }

    void Test()
    {
        const int selected = lbDatabases.ItemIndex();
        const std::string database = selected < 0 ? "" : lbDatabases.Items()[selected];
        // The lambda limits the wait cursor to the connection attempt, so it is gone before a
        // message box opens. TestDbConnection reports its exceptions in the result.
        const TDbTestResult result = [&] {
            const TWaitCursor busy;
            return TestDbConnection(FromFields(), database);
        }();
        if (result.Success)
            MessageDlg(SuccessText(database, result.ServerInfo), mtInformation);
        else
            MessageDlg(Loc::Format("DbEdit.Failed", "Connection failed:\\n\\n%s", ShownDbText(result.ErrorText)),
                       mtError);
    }

    // The base for FromFields. While the dialog is open only its ForeignPassword changes; the
    // other edits live in the controls.
    TDbConnection FConn;
    /// What each item of `cbxScope` stands for.
    std::vector<TDbScope> FScopes;

    TComboBox& cbxScope = Make<TComboBox>("cbxScope");
    TEdit& edtName = Make<TEdit>("edtName");
    TComboBox& cbxDriver = Make<TComboBox>("cbxDriver");
    TEdit& edtServer = Make<TEdit>("edtServer");
    TEdit& edtPort = Make<TEdit>("edtPort");
    TEdit& edtUser = Make<TEdit>("edtUser");
    TEdit& edtPassword = Make<TEdit>("edtPassword");
    TEdit& edtVendorLib = Make<TEdit>("edtVendorLib");
    TButton& btnVendorLib = Make<TButton>("btnVendorLib", "...");
    TCheckBox& chkEnabled = Make<TCheckBox>("chkEnabled", "Enabled (usable by MCP tools)");
    TMemo& memParams = Make<TMemo>("memParams");
    TListBox& lbDatabases = Make<TListBox>("lbDatabases");
    TButton& btnDbAdd = Make<TButton>("btnDbAdd", "Add...");
    TButton& btnDbRemove = Make<TButton>("btnDbRemove", "Remove");
    TButton& btnTest = Make<TButton>("btnTest", "Test");
};

} // namespace

bool EditDbConnection(TDbConnection& AConn, bool AIsNew)
{
    TfrmDbConnEdit form(AConn, AIsNew);
    if (form.ShowModal() != mrOk)
        return false;
    // The form is closed but still exists, so its controls can be read. The whole connection is
    // replaced, with the Id that it came with.
    AConn = form.FromFields();
    return true;
}

} // namespace Kelm::Mcp
