// The markdown hints of the connection editor and of the page that lists the connections.
#pragma once

namespace Kelm::Mcp::DbHints {

// Adjacent pieces are joined without a separator, so a piece that breaks off within a sentence
// must end with a blank. The list and the lock described here come from LoadScopes in the editor,
// which also lists an edited connection's own scope when that has no file location now.
inline constexpr char Scope[] =
    "### Scope\n\nDecides which file the connection is stored in: **System** in the user's configuration "
    "folder (the same place as mcp-config.json), **Group** next to the open project group, **Project** next "
    "to the active project. Only scopes that currently have a file location are offered - a project or group "
    "that has never been saved to disk has none.\n\nIf the same name exists in several scopes, the narrowest "
    "wins: Project covers Group covers System. A covered entry stays in the list, marked `(shadowed)`.\n\n"
    "Locked while editing an existing connection: the scope *is* the file, so changing it would move the "
    "entry between files.";

// Accept makes both checks, on the trimmed name. "Shop" may therefore exist once in System and
// once in Project, where the project's entry wins.
inline constexpr char Name[] =
    "### Name\n\nThe name `db_connect` addresses this connection by. It is the only handle the MCP tools "
    "have - there is no connection-string parameter, so no credentials travel through the conversation.\n\n"
    "Required, and unique **within its scope**: OK refuses a name another connection of the same scope "
    "already carries.";

// The character sets repeat those of DefaultCharacterSet in the connector, so the two must change
// together. For other drivers, such as SQLite, that function returns an empty text.
inline constexpr char Driver[] =
    "### Driver\n\nFireDAC driver ID used to open the connection.\n\nThe list is read from the FireDAC "
    "manager at runtime, so it holds exactly the drivers linked into this plugin - it can never offer one "
    "that is not there.\n\nThe driver also picks the connection's default character set (`utf8mb4` for "
    "MySQL, `UTF8` for PG, IB and FB); a `CharacterSet` line under *Extra params* overrides it.";

// The check in Accept does not look at the driver, so it holds for SQLite too. The Test button
// skips it.
inline constexpr char Server[] =
    "### Server\n\nHost name or address of the database server; it becomes the FireDAC `Server` "
    "parameter.\n\nRequired for **every** driver - OK refuses an empty value, even where a driver would not "
    "need one.";

// The editor shows a stored 0 as an empty field and reads an empty field back as 0.
// ConnectionParamsOf writes a number only for a port above 0.
inline constexpr char Port[] =
    "### Port\n\nTCP port of the database server.\n\nEmpty or **0** means the port parameter is not passed "
    "at all, so the driver's own default applies.\n\nDigits only - the field rejects anything else.";

// OpenDbConnection passes database errors raised while it opens a connection through
// WithoutSecrets. The masking promised here has to match what that method does.
inline constexpr char Password[] =
    "### Password\n\nStored protected for the current user: nobody else, and no other machine, can read it. For the "
    "**Group** and **Project** scope the file sits next to the project, so mind what goes into a repository.\n\n"
    "`db_connect` never puts this field into its answers. In the driver's error messages, `Password=`, `PWD=` and "
    "`Pass=` entries are masked, and so is the password itself from four characters up.";

// OpenDbConnection sets the library per driver, and only if the connection names one. If A names a
// library and B, with the same driver, names none, B uses A's library once A has been opened. A
// run of the Test button counts as such a use, even if the dialog is then cancelled.
inline constexpr char VendorLib[] =
    "### Client DLL\n\nPath to the driver's client library, for example `libmariadb.so.3`; it must be a 64-bit build, "
    "like the IDE. Empty means the library is searched along the process search path.\n\nThe value belongs to the "
    "**driver**, not to this single connection: once it has been used, it also applies to the other connections of the "
    "selected driver that name none.";

// OpenDbConnection does not look at this switch, so the Test button also works while the box is
// cleared. The refusal has to come from the tool itself.
inline constexpr char Enabled[] =
    "### Enabled\n\nThe gate for the MCP tools: with the box cleared, `db_connect` refuses this connection - "
    "with its own message, so the caller sees a switch that is off instead of hunting for a typo in the "
    "name.\n\nThe entry stays visible to the tools either way; only *using* it is blocked. This is "
    "deliberately a decision for the user: the tool tells the agent not to enable it itself.";

// ParseParams drops the lines named here, and ConnectionParamsOf applies the rest after the
// fields: with 3306 in the port field and a line "Port=3307", the driver gets 3307. If a key is
// repeated, its last line counts.
inline constexpr char Params[] =
    "### Extra params\n\nAdditional FireDAC connection parameters, **one `key=value` per line** - everything "
    "the driver understands that has no field of its own here.\n\nThey are applied **after** the fields "
    "above, so a key repeated here wins - including `CharacterSet`, which the driver would otherwise default "
    "to.\n\nLines without a `=`, and lines starting with one, are dropped when the dialog is confirmed.";

// The editor refuses only empty names and names already listed; it does not ask the server whether
// a database exists.
inline constexpr char Databases[] =
    "### Databases\n\nThe database names this connection may be used with. `db_connect` accepts only a name "
    "from this list and refuses anything else - the list is a whitelist, not a convenience.\n\nThe "
    "connection itself carries no database. Connecting without a name opens a server-only connection, which "
    "is what creating a new schema needs.\n\nThe selected entry is also what the *Test* button connects to.";

// The connection is opened read-only, so testing a missing SQLite file does not create it. Besides
// the driver's errors, the message may come from the checks that OpenDbConnection makes before
// connecting. If the version cannot be read, SuccessText leaves its line out.
inline constexpr char Test[] =
    "### Test\n\nOpens a connection with exactly the values currently in the fields - deliberately without "
    "the checks that OK applies, so what you get is the driver's own error message.\n\nIf a database is "
    "selected in the list on the right, the test connects to it; otherwise it tests the server connection "
    "only.\n\nNothing is stored: the test runs on a throw-away copy and disconnects immediately. The server "
    "version is only reported when it could actually be read.";

// For the page that lists the connections; the editor does not show this text. Two of its promises
// rest on the editor: EditDbConnection leaves the entry alone on Cancel, and LoadScopes enables
// the scope box only for a new connection.
inline constexpr char Connections[] =
    "### Connections\n\nAll connections from the three scope files at once, System first. The list on the "
    "right shows the databases stored on the selected entry; a double click opens it for editing.\n\nThe "
    "**check mark is the enabled switch** - clicking it writes the scope file straight away, there is no "
    "separate save. Without it `db_connect` refuses the connection.\n\nA row marked `(shadowed)` is covered "
    "by a same-named entry in a narrower scope and never takes effect. It stays visible on purpose, so a "
    "connection that seems to do nothing is explainable.\n\n**Right click** opens the actions:\n\n- "
    "**New...** - the scope is preselected to the narrowest one available, and this is the **only** moment "
    "it can be chosen; editing an existing connection locks it.\n- **Edit...** - works on a copy, so Cancel "
    "leaves the stored entry untouched, including the database names.\n- **Delete** - asks first and names "
    "the file the entry is deleted from. If it was covering a same-named one from a wider scope, that one "
    "takes effect again.\n- **Refresh** - resolves the three scope paths again and re-reads the files, for "
    "changes made outside the IDE. It already happens by itself when this tab is opened and when the active "
    "project changes. A file that cannot be read leaves its scope empty and is reported in the Kelm log; "
    "such a file is never overwritten.";

} // namespace Kelm::Mcp::DbHints
