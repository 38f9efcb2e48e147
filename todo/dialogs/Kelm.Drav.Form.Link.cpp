/*
 * Shows one link in a modal form and hands the edited link back, or points a link at the user's
 * spot in the IDE. A link enters the controls through ShowLinkFields and comes back through
 * ReadLinkFields, after which the codec normalises it. The chosen type decides which kinds are
 * offered and whether the kind, file and line fields are enabled. Accept validates the same
 * normalised link that GetLink returns afterwards. The From IDE button sends the current fields
 * through LinkToIdeSpot, which also works without the form.
 */
#include "todo/dialogs/Kelm.Drav.Form.Link.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "todo/dialogs/Kelm.Drav.Dialog.h"
#include "todo/model/Kelm.Drav.ReasonText.h"

namespace Kelm::Drav {
namespace {

/// 0 for no line; nothing for a text that is no line number.
std::optional<int> ParseLineField(std::string_view AText)
{
    const auto text = TrimView(AText);
    const auto line = text.empty() ? 0 : TryStrToInt(text);
    // An empty optional compares less than 0, so this one test refuses both unreadable text and
    // negative numbers: "12" gives 12, "" gives 0, "-3" and "abc" give nothing.
    return line >= 0 ? line : std::nullopt;
}

class TfrmDravLink : public TDravDialog
{
public:
    TfrmDravLink(const std::string& AProjectDir, const TDravLink& ALink)
        : TDravDialog("frmDravLink", "Link"), FCodec(AProjectDir), FLinkId(ALink.Id)
    {
        cmbType.SetMinSize(160, 0);
        btnFromIde.SetMinSize(160, 0);
        edtLine.SetFixedSize(80, 0);
        edtLine.NumbersOnly = true;
        SetLayout(Column({Grid(2, {CaptionOf(cmbType), Row({cmbType, Space(6), CaptionOf(cmbKind), Grow(cmbKind)}),
                                   CaptionOf(edtTarget), Grow(edtTarget), CaptionOf(edtFile), edtFile,
                                   CaptionOf(edtLine), AtLeft(edtLine), CaptionOf(edtScope), edtScope,
                                   CaptionOf(edtLabel), edtLabel, CaptionOf(edtNote), edtNote}),
                          Stretch(), Row({btnFromIde, Stretch(), btnOK, btnCancel})}));
        SetClientSize(560, 0);
        SetHints();
        Localize();

        // Passes the kind on display, so that it survives a change of type if the new type offers
        // it too.
        cmbType.OnChange = [this] { UpdateTypeFields(cmbKind.Text()); };
        // The fields are read unchecked here, so an unreadable line counts as 0. Without a spot
        // LinkToIdeSpot has already told the user, and the fields stay as they are.
        btnFromIde.OnClick = [this] {
            if (const auto link = LinkToIdeSpot(ReadLinkFields()))
                ShowLinkFields(FCodec.Normalize(*link));
        };
        ShowLinkFields(ALink);
    }

    TDravLink GetLink() const { return FCodec.Normalize(ReadLinkFields()); }

private:
    void ShowLinkFields(const TDravLink& ALink)
    {
        // The type has to be selected first, because UpdateTypeFields reads it from cmbType to
        // build the list of kinds.
        SelectWord(cmbType, LinkTypes, ALink.LinkType);
        UpdateTypeFields(ALink.Kind);
        edtTarget.SetText(ALink.Target);
        edtFile.SetText(ALink.FileName);
        // 0 stands for no line and shows as an empty field, which ParseLineField turns back into
        // 0.
        edtLine.SetText(ALink.Line > 0 ? std::to_string(ALink.Line) : "");
        edtScope.SetText(ALink.Scope);
        edtLabel.SetText(ALink.LinkLabel);
        edtNote.SetText(ALink.Note);
    }

    void UpdateTypeFields(const std::string& AKind)
    {
        const auto type = ChosenWord(cmbType, LinkTypes);
        const bool anyKind = type == "custom";
        SetItems(cmbKind, TDravLinkCodec::KindList(type));
        // Blanks a kind that the new type does not list, unless the type is custom. A symbol of
        // kind class that is switched to form loses its kind, for instance.
        cmbKind.SetText(anyKind || cmbKind.Items().IndexOf(AKind) >= 0 ? AKind : "");
        EnableControls({CaptionOf(cmbKind), cmbKind}, anyKind || cmbKind.Items().Count() > 0);
        // A symbol uses both file and line, a form or component only the file. For file and log
        // the path is the target, so they use only the line.
        EnableControls({CaptionOf(edtFile), edtFile}, MatchText(type, {"symbol", "form", "component"}));
        EnableControls({CaptionOf(edtLine), edtLine}, MatchText(type, {"file", "log", "symbol"}));
    }

    /// A disabled field keeps its text on screen, but does not count.
    static std::string TextIfEnabled(const TControl& AField) { return AField.Enabled() ? AField.Text() : ""; }

    TDravLink ReadLinkFields() const
    {
        return {.Id = FLinkId,
                .LinkType = ChosenWord(cmbType, LinkTypes),
                .Target = edtTarget.Text(),
                .Kind = TextIfEnabled(cmbKind),
                .FileName = TextIfEnabled(edtFile),
                .Line = ParseLineField(TextIfEnabled(edtLine)).value_or(0),
                .Scope = edtScope.Text(),
                .LinkLabel = edtLabel.Text(),
                .Note = edtNote.Text()};
    }

    bool Accept() override
    {
        // Has to run before the link is read, because ReadLinkFields turns an unreadable line into
        // 0 and Validate would not notice. Text left in a disabled line field does not block OK.
        if (!ParseLineField(TextIfEnabled(edtLine)))
            return RefuseField(edtLine,
                               Loc::Format("Link.LineInvalid",
                                           "The line must be a whole number of 1 or higher (empty = none), not: %s",
                                           Trim(edtLine.Text())));
        const auto problem = TDravLinkCodec::Validate(GetLink());
        if (problem)
            MessageDlg(Loc::Text("Link.Invalid", "The link is not valid:") + "\r\n\r\n" + TodoErrorText(*problem).Shown,
                       mtWarning);
        return !problem;
    }

    void SetHints();

    TComboBox& cmbType = MakeChoice({"lblType", "Type:"}, "cmbType", LinkTypes, dwsLinkType);
    TComboBox& cmbKind = MakeField<TComboBox>({"lblKind", "Kind:"}, "cmbKind");
    TEdit& edtTarget = MakeField<TEdit>({"lblTarget", "Target:"}, "edtTarget");
    TEdit& edtFile = MakeField<TEdit>({"lblFile", "File:"}, "edtFile");
    TEdit& edtLine = MakeField<TEdit>({"lblLine", "Line:"}, "edtLine");
    TEdit& edtScope = MakeField<TEdit>({"lblScope", "Scope:"}, "edtScope");
    TEdit& edtLabel = MakeField<TEdit>({"lblLabel", "Label:"}, "edtLabel");
    TEdit& edtNote = MakeField<TEdit>({"lblNote", "Note:"}, "edtNote");
    TButton& btnFromIde = Make<TButton>("btnFromIde", "From IDE");
    const TDravLinkCodec FCodec;
    // No control shows the id, so it is kept here for ReadLinkFields to put into each link it
    // builds.
    const std::string FLinkId;
};

// These texts repeat rules that UpdateTypeFields and LinkToIdeSpot carry out, so a change to the
// types or their fields has to be made here as well.
void TfrmDravLink::SetHints()
{
    cmbType.SetHint("### Type\n\n"
                    "What the link points at.\n\n"
                    "- `file`, `log`, `project`: a path, given as *Target*.\n"
                    "- `symbol`, `form`, `component`: something inside a unit; the unit goes under *File*.\n"
                    "- `db`, `debug`, `vcs`, `url`: outside the project; these are not looked up.\n"
                    "- `custom`: anything, with a kind of your own.\n\n"
                    "The fields the type does not use are greyed out.");
    cmbKind.SetHint(
        "### Kind\n\n"
        "Narrows the type: for a symbol `class`, `method` and so on, for a form `form`, `frame` or `datamodule`, "
        "for a database object `table`, `view` and the like.\n\n"
        "The list offers what the type knows; with `custom` any text is allowed. Types without kinds leave the "
        "field greyed out.");
    edtTarget.SetHint("### Target\n\n"
                      "What the link points at:\n\n"
                      "- a path for `file`, `log` and `project`, relative to the project folder or absolute;\n"
                      "- a name for `symbol` (`TFoo.Bar`), `form` (the class, `TfrmFoo`) and `component` (`btnOK`);\n"
                      "- otherwise a table, an exception class, a commit, an address or any text.\n\n"
                      "A path inside the project folder is stored relative to it.");
    edtFile.SetHint(
        "### File\n\n"
        "The unit a `symbol`, `form` or `component` lives in; for a component the form file (`.dfm`) works as "
        "well.\n\n"
        "Relative to the project folder or absolute. Other types do not use it.");
    edtLine.SetHint("### Line\n\n"
                    "Line in the file, log or unit; empty for none.\n\n"
                    "*Open* jumps there. A `symbol` without a line is looked up by its name instead.");
    edtScope.SetHint(
        "### Scope\n\n"
        "Where the target lives when its name alone is not enough: the database connection for `db`, the version "
        "control system or issue tracker for `vcs`, the source of a `log`.\n\n"
        "For a database link the name of a connection known to the IDE lets tools check it.");
    edtLabel.SetHint("### Label\n\n"
                     "Short name the link list shows in front of the target; empty shows the target alone.");
    edtNote.SetHint("### Note\n\n"
                    "One line on why the link matters for this todo. Longer text belongs in the notes of the todo.");
    btnFromIde.SetHint(
        "### From IDE\n\n"
        "Takes the place you are at in the IDE:\n\n"
        "- in the code editor the file and the line of the cursor; with type `symbol` the name under the cursor, "
        "with type `log` the file as a log;\n"
        "- in the form designer the form, or the component that is selected.\n\n"
        "It only reads; nothing in the IDE changes.");
}

// Replaces the four members that say where a link points; id, kind, scope, label and note stay as
// they were.
void PointAt(TDravLink& ALink, std::string AType, std::string ATarget, std::string AFileName, int ALine)
{
    ALink.LinkType = std::move(AType);
    ALink.Target = std::move(ATarget);
    ALink.FileName = std::move(AFileName);
    ALink.Line = ALine;
}

} // namespace

std::optional<TDravLink> ShowLinkDialog(const std::string& AProjectDir, const TDravLink& ALink)
{
    TfrmDravLink form(AProjectDir, ALink);
    // GetLink reads the controls after the form has closed, which works because the form lives
    // until this function returns.
    return form.ShowModal() == mrOk ? std::optional(form.GetLink()) : std::nullopt;
}

std::optional<TDravLink> LinkToIdeSpot(TDravLink ALink)
{
    const auto spot = TDravLinkActions::CaptureFromIde();
    switch (spot.Kind) {
    case iskEditor:
        if (ALink.LinkType == "symbol" && !spot.Word.empty())
            PointAt(ALink, "symbol", spot.Word, spot.FileName, spot.Line);
        else
            PointAt(ALink, ALink.LinkType == "log" ? "log" : "file", spot.FileName, "", spot.Line);
        return ALink;
    case iskForm:
        PointAt(ALink, "form", spot.FormClass, spot.FileName, 0);
        ALink.Kind = spot.FormKind;
        return ALink;
    case iskComponent:
        // The kind is not set here, unlike for a form. In the dialog, UpdateTypeFields then blanks
        // an old kind that component does not list.
        PointAt(ALink, "component", spot.ComponentName, spot.FileName, 0);
        return ALink;
    case iskNone:
        break;
    }
    MessageDlg(Loc::Text("Link.NoIdeSpot", "Neither a code editor nor a form designer is active in the IDE."),
               mtInformation);
    return std::nullopt;
}

} // namespace Kelm::Drav
