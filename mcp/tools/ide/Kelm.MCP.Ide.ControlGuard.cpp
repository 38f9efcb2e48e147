/*
 * Decides whether a tool call may operate a window or command of the IDE. A dialog is first sorted
 * into a class, the call's allow argument is read into a set of classes, and the check then
 * compares both with the configuration. A guarded class needs the person's option and its name in
 * the call; other classes pass. One table, indexed by the enumeration, supplies the names, the
 * wording and the advice, so its rows and the enumeration have to change together.
 */
#include "mcp/tools/ide/Kelm.MCP.Ide.ControlGuard.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.ControlWordings.h"
#include "platform/runtime/Unicode.h"

namespace Kelm::Mcp {

namespace {

// Noun is also the switch: null lets the class pass unchecked, "window" selects the window
// wordings, and another noun the command wordings.
struct TClassFacts
{
    // Also the key that the configuration is asked with, so a renamed class no longer finds its
    // option.
    const char* Name;
    /// These two are null for a class that is not guarded.
    const char* Noun = nullptr;
    const char* Advice = nullptr;
};

/// In the order of the enumeration.
constexpr TClassFacts Classes[] = {{"other"},
                                   {"debuggerException"},
                                   {"ideFault", "window", IdeControlErrors::AdviceIdeFault.English.data()},
                                   {"workWindow", "window", IdeControlErrors::AdviceWorkWindow.English.data()},
                                   {"editorDesigner", "window", IdeControlErrors::AdviceEditor.English.data()},
                                   {"sessionCommands", "command", IdeControlErrors::AdviceSession.English.data()},
                                   {"buildCommands", "command", IdeControlErrors::AdviceBuild.English.data()},
                                   {"vcsCommands", "command", IdeControlErrors::AdviceVcs.English.data()},
                                   {"projectCommands", "command", IdeControlErrors::AdviceProject.English.data()}};

// Gives the quoted names joined by commas, from "ideFault" to "projectCommands". It follows
// GuardedClasses, while the check follows Noun, so a new guarded class has to be entered in both.
std::string GuardedClassList()
{
    TStringArray names;
    for (const auto guarded : GuardedClasses)
        names.push_back('"' + IdeControlClassName(guarded) + '"');
    return Join(names, ", ");
}

bool MentionsAny(std::string_view AText, std::initializer_list<std::string_view> AWords)
{
    return std::ranges::any_of(AWords, [&](std::string_view AWord) { return UnicodeContainsText(AText, AWord); });
}

bool HasIdeFaultText(std::string_view AText)
{
    // An access violation counts only together with the module phrase: "access violation in module
    // 'a.bpl'" fits, "access violation" alone does not.
    return MentionsAny(AText, {"interner fehler", "internal error"}) ||
           (MentionsAny(AText, {"zugriffsverletzung", "access violation"}) &&
            MentionsAny(AText, {" in modul '", " in module '"}));
}

/// The IDE reports its own exceptions in a message form with a "Details" button.
bool IsIdeFaultMessageForm(const TDialogInfo& ADialog)
{
    return SameText(ADialog.WindowClass, "TMessageForm") &&
           std::ranges::any_of(ADialog.Buttons, [](const TDialogButton& AButton) {
               return AButton.Kind == dckButton && MentionsAny(AButton.Caption, {"detail", "détail", "詳細"});
           });
}

// A window that is not modal is never a fault, whatever it says. For a modal one the title, a
// single text or the form with its button is enough.
bool IsIdeFault(const TDialogInfo& ADialog)
{
    return ADialog.Modal && (HasIdeFaultText(ADialog.Title) || std::ranges::any_of(ADialog.Texts, HasIdeFaultText) ||
                             IsIdeFaultMessageForm(ADialog));
}

} // namespace

std::string IdeControlClassName(TIdeControlClass AClass)
{
    return Classes[AClass].Name;
}

// Unguarded names such as "other" parse too; allowing them has no effect, since the check passes
// those classes before it looks at the set.
std::optional<TIdeControlClass> TryParseIdeControlClass(std::string_view AName)
{
    for (size_t i = 0; i < std::size(Classes); ++i)
        if (SameText(Classes[i].Name, AName))
            return static_cast<TIdeControlClass>(i);
    return std::nullopt;
}

namespace {

// The first unknown name throws, so no partial set is returned. Duplicates collapse, and an empty
// list permits no guarded class.
TIdeControlClasses ParseAllowNames(const TStringArray& ANames)
{
    TIdeControlClasses allowed;
    for (const auto& name : ANames) {
        const auto named = TryParseIdeControlClass(name);
        if (!named)
            throw EToolRefusal(Format(IdeControlErrors::UnknownClass.English, name, GuardedClassList()));
        allowed.insert(*named);
    }
    return allowed;
}

} // namespace

TArg<TStringArray> AllowArg(std::string_view AMore)
{
    std::string description =
        "Window classes this call may operate although they need an option: \"ideFault\" (an error dialog of the IDE "
        "itself), \"workWindow\" (a window of running work - its button usually cancels that work), \"editorDesigner\" "
        "(the code editor and forms in the form designer - prefer the editor_* and designer_* tools, which keep source "
        "and form in sync). Operating such a window also needs the option on the MCP options page, which only a person "
        "can enable. Name a class only when the user asked for exactly this. Other windows need no allow.";
    // The common text covers only the three window classes; whatever a tool has to say on command
    // classes comes in here.
    if (!AMore.empty())
        description += " " + std::string(AMore);
    return {"allow", description};
}

TIdeControlClasses ReadAllowArgument(const TArg<TStringArray>& AAllow)
{
    return ParseAllowNames(ArgStringList(AAllow));
}

// The option is checked before the call. For workWindow with the option off the answer is
// WindowsOff even if allow names it; with the option on and allow empty it is WindowsNotAllowed;
// with both it is nothing.
std::optional<std::string> CheckIdeControl(TIdeControlClass AClass, const TIdeControlClasses& AAllowed)
{
    const auto& [name, noun, advice] = Classes[AClass];
    if (!noun)
        return std::nullopt;
    // Through a string_view the characters are compared; two plain pointers would compare
    // addresses.
    const bool window = std::string_view(noun) == "window";
    if (!Config().IdeControlEnabled(name))
        return window ? Format(IdeControlErrors::WindowsOff.English, name, name, advice)
                      : Format(IdeControlErrors::CommandsOff.English, name, name, advice);
    if (!AAllowed.contains(AClass))
        return window ? Format(IdeControlErrors::WindowsNotAllowed.English, name, name, advice)
                      : Format(IdeControlErrors::CommandsNotAllowed.English, name, name, advice);
    return std::nullopt;
}

TIdeControlClass ClassifyIdeDialog(const TDialogInfo& ADialog)
{
    // Comes before the fault test, because the message of a debugged program's exception can hold
    // the same access violation text.
    if (SameText(ADialog.WindowClass, DebuggerExceptionClass))
        return iccDebuggerException;
    if (IsIdeFault(ADialog)) {
        PluginLogWarning(Loc::FormatBoth("IdeLog.FaultDialog",
                                         R"(IDE windows: IDE fault dialog detected - window class %s, title "%s".)",
                                         ADialog.WindowClass, ADialog.Title));
        return iccIdeFault;
    }
    // A window of running work that also looks like a fault has already been classed as ideFault.
    if (ADialog.WorkWindow)
        return iccWorkWindow;
    return IsEditorOrDesignerWindow(ADialog.Handle) ? iccEditorDesigner : iccOther;
}

// Climbs from the window through its parents. A form is tested itself before it ends the climb, so
// a form in the designer counts, but what lies above a form does not. An unknown handle gives
// false.
bool IsEditorOrDesignerWindow(TWindowHandle AWindow)
{
    for (auto window = WindowRegistry::Find(AWindow); window; window = WindowRegistry::Find(window->Parent)) {
        if (window->Designing || MatchText(window->ClassName, {"TEditControl", "TEditWindow"}))
            return true;
        if (window->Role == wrForm)
            break;
    }
    return false;
}

} // namespace Kelm::Mcp
