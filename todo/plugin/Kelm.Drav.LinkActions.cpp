/*
 * Takes a link to its place in the IDE or the browser, or puts its target on the clipboard, and in
 * the other direction describes the spot the developer has in front. Open picks the route by link
 * type; types that live in the project go to OpenInIde, which resolves the path before OpenFileAt
 * or OpenForm acts on it. Every step answers with a TDravOpenResult, so the first failure travels
 * up with its message and OpenAndReport shows it. CaptureFromIde needs no link: it asks the
 * current form designer first and the code editor after it.
 */
#include "todo/plugin/Kelm.Drav.LinkActions.h"

#include "todo/model/Kelm.Drav.ReasonText.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "platform/ide/EditView.h"
#include "platform/ide/FormEditor.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace Kelm::Drav {
namespace {

// Bounds the read in EditorSpot: of a longer line, only this much is searched for the word under
// the cursor.
constexpr size_t MaxLineBytes = 4095;

TDravOpenResult Failure(std::string_view AKey, TFormatPattern<std::string_view> ADefault, std::string_view ASubject)
{
    return {false, Loc::Format(AKey, ADefault, ASubject)};
}

// Counts as a success, so OpenAndReport shows the message as information and not as a warning.
TDravOpenResult CopyInstead(std::string_view AKey, TFormatPattern<std::string> ADefault, const std::string& ATarget)
{
    SetClipboardText(ATarget);
    return {true, Loc::Format(AKey, ADefault, ATarget)};
}

bool IsWebAddress(std::string_view AText)
{
    return StartsWithText(AText, "http://") || StartsWithText(AText, "https://");
}

/// Links come from files and from agents, so no other scheme is handed to the desktop.
TDravOpenResult OpenAddress(const std::string& AAddress)
{
    if (!IsWebAddress(AAddress))
        return CopyInstead("Link.UrlCopied",
                           "Only http and https addresses open in the browser. The target is on the clipboard: %s",
                           AAddress);
    if (!OpenWithDesktop(AAddress))
        return Failure("Link.UrlFailed", "The browser could not be started for %s.", AAddress);
    return {};
}

/// Empty unless the view in front shows a buffer.
TRef<IOTAEditView> TopView()
{
    const auto editors = IdeService<IOTAEditorServices>();
    const auto view = editors ? editors->GetTopView() : nullptr;
    // A view without a buffer counts as none, which lets OpenFileAt and EditorSpot use GetBuffer
    // without a check of their own.
    return view && view->GetBuffer() ? view : nullptr;
}

TDravOpenResult OpenFileAt(const std::string& APath, int ALine)
{
    const auto actions = IdeService<IOTAActionServices>();
    if (!actions || !actions->OpenFile(APath))
        return Failure("Link.OpenFailed", "The IDE could not open %s.", APath);
    // The cursor moves only if the view in front shows the file just opened; otherwise the line
    // number would be applied to some other file. A line of 0 means that opening is enough, as
    // OpenForm asks.
    if (const auto view = TopView(); ALine > 0 && view && SameFile(view->GetBuffer()->GetFileName(), APath)) {
        view->SetCursorPos({.Col = 1, .Line = ALine});
        view->Center(ALine, 1);
        view->Paint();
    }
    return {};
}

TRef<IOTAFormEditor> FormEditorOf(const std::string& AUnit)
{
    const auto modules = IdeService<IOTAModuleServices>();
    return FindModuleEditor<IOTAFormEditor>(modules ? modules->FindModule(AUnit) : nullptr);
}

TDravOpenResult OpenForm(const std::string& AFile, std::string_view AComponent)
{
    // A link may name the form file: "Main.dfm" becomes "Main.pas", and the changed name goes
    // through ResolvePathCase. A .pas path is taken as it came.
    const auto unit = HasExtension(AFile, ".pas") ? AFile : ResolvePathCase(ChangeFileExt(AFile, ".pas"));
    // The unit has to be open first, because FormEditorOf looks for its designer among the IDE's
    // modules.
    if (auto opened = OpenFileAt(unit, 0); !opened.Succeeded)
        return opened;
    const auto designer = FormEditorOf(unit);
    if (!designer)
        return Failure("Link.NoDesigner", "The form designer of %s could not be opened.", unit);
    designer->Show();
    if (AComponent.empty())
        return {};

    // The designer is asked for the last part of the name, so "MainForm.OkButton" is looked up as
    // "OkButton".
    const std::string name(LastNamePart(AComponent));
    // The form is already showing here, so a failure concerns only the selection.
    if (const auto component = designer->FindComponent(name); !component || !component->Select(false))
        return Failure("Link.NoComponent", "Component %s was not found on the form.", name);
    return {};
}

// Whatever is neither a frame nor a data module is a "form", a null root included, since
// dynamic_cast of null gives null.
std::string FormKindOf(const TComponent* ARoot)
{
    if (dynamic_cast<const TFrame*>(ARoot))
        return "frame";
    return dynamic_cast<const TDataModule*>(ARoot) ? "datamodule" : "form";
}

TDravIdeSpot DesignerSpot(const IOTAModule& AModule, const IOTAFormEditor& ADesigner)
{
    const auto root = ADesigner.GetRootComponent();
    if (!root)
        return {};
    TDravIdeSpot spot{.Kind = iskForm,
                      .FileName = AModule.GetFileName(),
                      .FormClass = root->GetComponentType(),
                      .FormKind = FormKindOf(root->GetComponentHandle())};
    // With several components selected none of them is singled out, and the spot stays the form
    // itself.
    const auto selected = ADesigner.GetSelCount() == 1 ? ADesigner.GetSelComponent(0) : nullptr;
    const auto* component = selected ? selected->GetComponentHandle() : nullptr;
    // The root can be the selected component too; that is the form, not a component on it. A
    // component without a name could not be found again by one.
    if (component && component != root->GetComponentHandle() && !component->Name().empty()) {
        spot.Kind = iskComponent;
        spot.ComponentName = component->Name();
    }
    return spot;
}

TDravIdeSpot EditorSpot(const IOTAEditView& AView)
{
    const auto buffer = AView.GetBuffer();
    const auto cursor = AView.GetCursorPos();
    // Reads from the start of the cursor's line and cuts at the first line break. If there is
    // none, find_first_of gives npos and substr keeps everything. A byte order mark before the
    // first line would shift its columns, so it is taken off.
    const auto bytes = buffer->CreateReader()->GetText(AView.CharPosToPos({.Line = cursor.Line}), MaxLineBytes);
    const auto line = DecodeStrict(WithoutUtf8Bom(bytes.substr(0, bytes.find_first_of(CrLf))), encUtf8);
    // Text that is not valid UTF-8 only costs the word; the file and line are still given.
    return {iskEditor, buffer->GetFileName(), cursor.Line, WordAtColumn(line.value_or(""), cursor.Col)};
}

} // namespace

TDravOpenResult TDravLinkActions::Open(const TDravLink& ALink) const
{
    // OpenInIde compares the type with lower-case words, so it must get this form and not
    // ALink.LinkType.
    const auto type = LowerCase(ALink.LinkType);
    // A "vcs" target that is no web address, such as a bare commit id, falls through to the
    // clipboard at the end.
    if (type == "url" || (type == "vcs" && IsWebAddress(TrimView(ALink.Target))))
        return OpenAddress(Trim(ALink.Target));
    if (MatchText(type, {"file", "log", "symbol", "form", "component"}))
        return OpenInIde(ALink, type);
    return CopyInstead("Link.Copied", "This link has no place in the IDE to open. The target is on the clipboard: %s",
                       ALink.Target);
}

TDravOpenResult TDravLinkActions::OpenInIde(const TDravLink& ALink, std::string_view AType) const
{
    const auto resolution = FCodec.Resolve(ALink);
    const auto& path = resolution.ResolvedPath;
    if (resolution.State == dlsMissing || path.empty())
        return Failure("Link.CannotOpen", "The link cannot be opened: %s", ReasonText(resolution.Reason));
    // Only a "component" link names something on the form; for a "form" link the empty name makes
    // OpenForm stop once the designer shows.
    if (AType == "form" || AType == "component")
        return OpenForm(path, AType == "component" ? ALink.Target : "");
    // A line stored in the link wins. Without one the symbol is searched for in the file's text,
    // and a file that cannot be read is searched as empty text.
    if (AType == "symbol" && ALink.Line == 0)
        return OpenFileAt(path, FCodec.SymbolLine(DecodeAnyText(TryReadFileBytes(path).value_or("")), ALink.Target));
    return OpenFileAt(path, ALink.Line);
}

bool TDravLinkActions::OpenAndReport(const TDravLink& ALink) const
{
    const auto result = Open(ALink);
    if (!result.Message.empty())
        MessageDlg(result.Message, result.Succeeded ? mtInformation : mtWarning);
    return result.Succeeded;
}

TDravIdeSpot TDravLinkActions::CaptureFromIde()
{
    const auto modules = IdeService<IOTAModuleServices>();
    if (const auto module = modules ? modules->CurrentModule() : nullptr)
        if (const auto designer = Supports<IOTAFormEditor>(module->GetCurrentEditor()))
            return DesignerSpot(*module, *designer);
    const auto view = TopView();
    return view ? EditorSpot(*view) : TDravIdeSpot{};
}

// Finds a character of the word and widens from there in both directions. In "x := Foo.Bar;"
// column 10 is the "B" at index 9, which widens to indexes 5 to 11 and gives "Foo.Bar".
std::string WordAtColumn(std::string_view ALine, int AColumn)
{
    const auto line = ToUtf16(ALine);
    const auto isWordAt = [&](std::ptrdiff_t AIndex) {
        return AIndex >= 0 && AIndex < std::ssize(line) &&
               (line[AIndex] == '_' || line[AIndex] == '.' || IsUnicodeLetterOrDigit(line[AIndex]));
    };
    // A cursor just behind a word still means that word: column 13 in the example is the ";", so
    // the "r" before it is tried. Columns outside the line are harmless, because isWordAt checks
    // the range.
    std::ptrdiff_t start = isWordAt(AColumn - 1) ? AColumn - 1 : AColumn - 2;
    auto end = start;
    if (!isWordAt(start))
        return {};
    while (isWordAt(start - 1))
        --start;
    while (isWordAt(end))
        ++end;
    // Dots count as word characters only to join qualifiers, so "Foo." gives "Foo". A run of dots
    // alone shrinks to nothing, which the test below must catch before it reads line[start].
    while (start < end && line[start] == '.')
        ++start;
    while (start < end && line[end - 1] == '.')
        --end;
    // An identifier cannot begin with a digit, so "1.5" gives no word.
    if (start == end || (line[start] != '_' && !IsUnicodeLetter(line[start])))
        return {};
    return ToUtf8(std::u16string_view(line).substr(start, end - start));
}

} // namespace Kelm::Drav
