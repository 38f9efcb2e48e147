// The markdown hints of the options page.
#pragma once

namespace Kelm::Mcp::OptionHints {

// Shown for edtPort. The literals are joined without a separator, so a line that breaks between
// words has to end in a space. The range is enforced by FirstProblem on the options page and the
// default repeats the initial text of the edit; change them together.
inline constexpr char Port[] =
    "### Port\n\nTCP port the MCP server listens on. Default **8080**.\n\nRange 1–65535. Ports below 1024 "
    "need elevated rights and are best avoided.\n\nA change restarts a running server on the new port.\n\nIf "
    "the IDE was started with `--kelm-mcp-port:<port>` on its command line, it uses that port for the "
    "session. The value here is saved and applies to a start without the switch.";

inline constexpr char Endpoint[] =
    "### Endpoint\n\nPath the server answers on, default `/mcp`. Must start with a slash.\n\nTogether with "
    "the port this is the address a client connects to:\n\n`http://127.0.0.1:<port><endpoint>`\n\nIt has to "
    "match the `url` in the client's `.mcp.json`, otherwise the client gets a 404 and reports no tools.";

// Shown for chkAutoStart. The option is about loading the plug-in: ticking it and saving the page
// does not itself start a stopped server.
inline constexpr char AutoStart[] =
    "### Start with the IDE\n\nStarts the MCP server automatically when the plugin loads, so a client can "
    "connect without anyone opening the server window first.\n\nOn by default. The server binds a port and "
    "accepts tool calls from programs on this computer; switch this off if starting it should be a "
    "deliberate act.";

// Shown for chkSkillsExtension. The restart promised here is done by ApplyTo on the options page,
// and only if the value changed while the server was running.
inline constexpr char SkillsExtension[] =
    "### Skills extension\n\nOffers the product skills to clients that support the MCP skills extension. "
    "Such a client lists the skills with their descriptions and loads one when a task needs it, without a "
    "copy in the project.\n\nOn by default. A change restarts a running server. Clients without the "
    "extension are not affected, and the skills stay available as resources either way.";

// This hint and the ones below belong to rows of ControlSwitches, which pairs each with its check
// box. They share a closing paragraph with the rule that a tick alone is not enough, because the
// call must name the kind too; a change to that rule concerns all of them and the explanation
// label of the group.
inline constexpr char IdeFault[] =
    "### Error dialogs of the IDE\n\nAllows tools to answer an error dialog of the IDE itself, such as an "
    "access violation in a module or an internal error.\n\nOff by default. Such a dialog means that "
    "something went wrong inside the IDE, and what its button does is not visible from outside: the IDE may "
    "keep running or close, and unsaved work can be lost. As long as this is off, a tool reports the dialog "
    "to you instead of answering it.\n\nEven when this is on, a tool answers such a dialog only if its call "
    "names this kind explicitly. A tool cannot change this setting.";

// Names waiting as the behaviour while the box is clear, where the hint for error dialogs names
// reporting to the user. The two kinds differ in this, so the texts are not interchangeable.
inline constexpr char WorkWindow[] =
    "### Windows of running work\n\nAllows tools to operate a window that belongs to work in progress, such "
    "as the progress dialog of the compiler or the window shown while a file is being signed.\n\nOff by "
    "default. The button of such a window usually cancels the work. As long as this is off, a tool waits for "
    "the work to finish instead of clicking.\n\nEven when this is on, a tool operates such a window only if "
    "its call names this kind explicitly. A tool cannot change this setting.";

// Covers operating the controls of these windows. The tools' own commands for source code and
// forms are a separate way and do not depend on this box, which is why the text points to them.
inline constexpr char EditorDesigner[] =
    "### Code editor and form designer\n\nAllows tools to operate controls in the code editor and in forms "
    "open in the form designer, the way a person would with the mouse.\n\nOff by default. Tools have their "
    "own commands for editing source code and forms, which keep source, form and the open files in step; "
    "operating these windows directly goes around that.\n\nEven when this is on, a tool operates such a "
    "window only if its call names this kind explicitly. A tool cannot change this setting.";

// Lists the commands by their effect, ending or changing the work of everyone in this IDE.
// Compiling and running from the menu are a kind of their own, described in BuildCommands.
inline constexpr char SessionCommands[] =
    "### Menu commands for the session and installation\n\nAllows tools to trigger menu commands that end or "
    "change the work in the IDE: exit the IDE, close files, install packages or add a unit to a package.\n\n"
    "Off by default. Such a command affects everyone who works with this IDE at the moment, people and other "
    "tools alike.\n\nEven when this is on, a tool triggers such a command only if its call names this kind "
    "explicitly. A tool cannot change this setting.";

// States one exception that the tick does not lift: the host package is not built or run this way.
// Whoever changes that restriction has to change this sentence as well.
inline constexpr char BuildCommands[] =
    "### Building and running through the menu\n\nAllows tools to trigger the menu commands for compiling, "
    "building, cleaning, running and stepping.\n\nOff by default. Tools have their own commands for this "
    "that report the result; the menu only starts the work. The Kelm host package is never built or run this "
    "way, not even with this option.\n\nEven when this is on, a tool triggers such a command only if its "
    "call names this kind explicitly. A tool cannot change this setting.";

// Names what can be lost, untracked files by cleaning and local changes by reverting, so that the
// person ticking the box knows the cost. Showing the log is outside this switch.
inline constexpr char VcsCommands[] =
    "### Git commands in the Project Manager\n\nAllows tools to trigger the Git commands in the context menu "
    "of the Project Manager: commit, pull, clean and push, and on a file commit and revert.\n\nOff by "
    "default. These commands change the repository, the working copy or the Git server: cleaning deletes "
    "files that are not under version control, reverting discards local changes. Showing the log is always "
    "allowed.\n\nEven when this is on, a tool triggers such a command only if its call names this kind "
    "explicitly. A tool cannot change this setting.";

// Limited to removing and renaming. Adding a file or saving needs no tick, so a command moved
// between the two groups has to move in this text too.
inline constexpr char ProjectCommands[] =
    "### Removing and renaming in the Project Manager\n\nAllows tools to trigger the commands in the context "
    "menu of the Project Manager that remove a file from a project, remove a project from the group or "
    "rename a file.\n\nOff by default. Tools have their own commands for this that report the result. Other "
    "changes to the project group, such as adding a file or saving, are always allowed.\n\nEven when this is "
    "on, a tool triggers such a command only if its call names this kind explicitly. A tool cannot change "
    "this setting.";

} // namespace Kelm::Mcp::OptionHints
