/*
 * Builds and runs the two modal dialogs that edit build profiles, one for a project and one for a
 * project group. A shared base form holds the profile list and the version fields; the derived
 * forms add a panel for the selected profile, either a grid of platform and configuration check
 * boxes or a list of projects with a profile for each. Selection runs from FillProfiles or a click
 * through SelectionChanged to the virtual ProfileSelected, which redraws that panel. Edits to
 * profiles go straight into the caller's settings object, while the version pattern is written
 * only once Accept has passed its checks.
 */
#include "Kelm.Anvilor.ProfilesForm.h"

#include "buildprofiles/build/Kelm.Anvilor.ProjectBuild.h"
#include "buildprofiles/plugin/Kelm.Anvilor.SchemeForms.h"
#include "common/ide/Kelm.OTAHelper.BaseDialog.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.h"

#include "buildprofiles/store/Kelm.Anvilor.SettingsStore.h"
#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"

#include <memory>

namespace Kelm::Anvilor {
namespace {

void Warn(const std::string& AText)
{
    MessageDlg(AText, mtWarning);
}

// Joins the variables for the label beside the button: x with 3 and n with 12 give "x = 3, n =
// 12". Without variables the localized "(none)" appears instead of an empty caption.
std::string VariablesText(const TVersionVariables& AVariables)
{
    TStringList parts;
    for (const auto& variable : AVariables.Items())
        parts.push_back(variable.Name + " = " + std::to_string(variable.Value));
    return parts.empty() ? Loc::Text("Profiles.VariablesNone", "(none)") : Join(parts, ", ");
}

/// The texts in which the project's dialog and the group's differ.
struct TProfileTexts
{
    // Both dialogs fill this struct by position in their Setup call, so a change in the order of
    // the fields must be made there too.
    std::string NewTitle;
    std::string RenameTitle;
    // This text and VerInfoCaption carry a %s that is replaced by the file name of the project or
    // group when the button is clicked.
    std::string VariablesCaption;
    std::string VerInfoCaption;
    std::string VerInfoNone;
};

/// The profile list, the version pattern and the buttons to the variables and the version information.
class TfrmProfilesBase : public TBaseDialog
{
public:
    // The control references are bound by these initializers before the constructor body runs, so
    // the body can already attach handlers to them.
    TListBox& lbProfiles = Labeled<TListBox>(*this, {"lblProfiles", "Profiles"}, "lbProfiles");
    TButton& btnAdd = Make<TButton>("btnAdd", "New...");
    TButton& btnRename = Make<TButton>("btnRename", "Rename...");
    TButton& btnDelete = Make<TButton>("btnDelete", "Delete");
    TGroupBox& grpVersion = Make<TGroupBox>("grpVersion", " Version ");
    TEdit& edtPattern = Labeled<TEdit>(*this, {"lblPattern", "Version pattern"}, "edtPattern");
    TButton& btnVariables = Make<TButton>("btnVariables", "Variables...");
    TLabel& lblVariables = Make<TLabel>("lblVariables", "(none)");
    TButton& btnVerInfo = Make<TButton>("btnVerInfo", "Version information...");
    TLabel& lblVerInfo = Make<TLabel>("lblVerInfo", "(none)");

protected:
    // Only attaches handlers and keeps a reference to ASettings, which must outlive the form.
    // Filling the list here would call the pure virtual ProfileSelected before the derived part
    // exists; that is why Setup is separate and is called from the derived constructors.
    TfrmProfilesBase(const std::string& AName, TProfileSettings& ASettings) : TBaseDialog(AName), FSettings(ASettings)
    {
        SetBorderStyle(bsDialog);
        for (auto* label : {&lblVariables, &lblVerInfo})
            label->SetEllipsisPosition(epEndEllipsis);
        btnAdd.OnClick = [this] { AddProfile(); };
        btnRename.OnClick = [this] { RenameProfile(); };
        btnDelete.OnClick = [this] { DeleteProfile(); };
        btnVariables.OnClick = [this] { EditVariables(); };
        btnVerInfo.OnClick = [this] { EditVerInfo(); };
        lbProfiles.OnClick = [this] { SelectionChanged(); };
    }

    /// The last step of a dialog's setup: the layout around AContent, the texts, the settings and the list.
    void Setup(const std::string& ATargetName, const TProfileTexts& ATexts, std::vector<TLayoutItem> AVersionExtra,
               TLayoutItem AContent)
    {
        // Stored first because ShowScheme below already reads FTexts.VerInfoNone.
        FTargetName = ATargetName;
        FTexts = ATexts;
        // The pattern and the two button rows are common to both dialogs. AVersionExtra goes below
        // them: the project passes its auto-increment check box, the group nothing.
        std::vector<TLayoutItem> version{
            Fields({edtPattern, {btnVariables, Grow(lblVariables)}, {btnVerInfo, Grow(lblVerInfo)}})};
        version.insert(version.end(), AVersionExtra.begin(), AVersionExtra.end());
        grpVersion.SetLayout(Column(std::move(version)));
        SetLayout(Column({Row({Column({CaptionOf(lbProfiles), Grow(lbProfiles), Row({btnAdd, btnRename, btnDelete})}),
                               Grow(Column({grpVersion, Grow(std::move(AContent))}))}),
                          Row({Stretch(), btnOK, btnCancel})}));
        SetClientSize(760, 460);
        // Runs before the fields are filled, so that the captions computed by ShowScheme are
        // written last and are not overwritten by a translation of the initial ones.
        Localize();
        // A pattern that keeps everything is shown as an empty field, which leaves the text hint
        // with its example visible.
        if (!FSettings.Pattern().IsKeep())
            edtPattern.SetText(FSettings.Pattern().ToString());
        ShowScheme();
        FillProfiles({});
    }

    /// The stored spelling of the selected profile's name; empty without a selection.
    std::string SelectedName() const
    {
        const int index = lbProfiles.ItemIndex();
        return index >= 0 ? FSettings.ProfileName(lbProfiles.Items()[index]) : std::string();
    }

    // Called on each refresh of the selection, first from within Setup, so an override may rely
    // only on what its constructor prepared before that call. AName is empty when no profile is
    // selected.
    virtual void ProfileSelected(const std::string& AName) = 0;
    // Accept calls this after its checks have passed, for values that a dialog holds back until
    // OK. The group dialog has none and keeps this empty version.
    virtual void StoreOwnValues() {}

private:
    // Lists the variables with their values but only the keys of the version information, whose
    // texts could be long. Must run again after either sub-dialog reports a change.
    void ShowScheme()
    {
        lblVariables.SetCaption(VariablesText(FSettings.Variables()));
        TStringList keys;
        for (const auto& entry : FSettings.VerInfo().Entries())
            keys.push_back(entry.Key);
        lblVerInfo.SetCaption(keys.empty() ? FTexts.VerInfoNone : Join(keys, ", "));
    }

    void EditVariables()
    {
        if (ShowVersionVariables(Format(RuntimePattern(FTexts.VariablesCaption), FTargetName), FSettings.Variables()))
            ShowScheme();
    }

    void EditVerInfo()
    {
        if (ShowVerInfo(Format(RuntimePattern(FTexts.VerInfoCaption), FTargetName), FSettings.VerInfo()))
            ShowScheme();
    }

    // Rebuilds the list from the settings and selects ASelect, or the first profile if no name
    // matches. With Debug and Release, "release" selects index 1 and an empty ASelect index 0;
    // without profiles the index is -1.
    void FillProfiles(std::string_view ASelect)
    {
        lbProfiles.Items().Clear();
        int selected = FSettings.ProfileCount() ? 0 : -1;
        for (int index = 0; index < FSettings.ProfileCount(); ++index) {
            lbProfiles.Items().Add(FSettings.ProfileAt(index).Name());
            if (SameText(FSettings.ProfileAt(index).Name(), ASelect))
                selected = index;
        }
        lbProfiles.SetItemIndex(selected);
        // Called directly rather than left to OnClick, so that the buttons and the panel also
        // follow when the list has become empty.
        SelectionChanged();
    }

    void SelectionChanged()
    {
        const auto name = SelectedName();
        btnRename.SetEnabled(!name.empty());
        btnDelete.SetEnabled(!name.empty());
        ProfileSelected(name);
    }

    // Cancel and a blank answer both give nullopt, so callers need one test only. Otherwise the
    // name comes back trimmed: " Nightly " becomes "Nightly".
    std::optional<std::string> AskName(const std::string& ATitle, const std::string& AStart) const
    {
        const auto answer = InputQuery(ATitle, Loc::Text("Profiles.NamePrompt", "Name:"), AStart);
        if (!answer || Trim(*answer).empty())
            return std::nullopt;
        return Trim(*answer);
    }

    void AddProfile()
    {
        const auto name = AskName(FTexts.NewTitle, {});
        if (!name)
            return;
        // NewProfile itself decides whether the name is acceptable and throws if not. The warning
        // then shows its translated reason, and the list with its selection stays as it was.
        try {
            FSettings.NewProfile(*name);
        } catch (const EAnvilorError& error) {
            Warn(error.Translated(Loc::Text));
            return;
        }
        FillProfiles(*name);
    }

    void RenameProfile()
    {
        const auto current = SelectedName();
        if (current.empty())
            return;
        const auto name = AskName(FTexts.RenameTitle, current);
        if (!name)
            return;
        // ProfileName returns the stored spelling, or empty for an unknown name. The second test
        // lets a profile change the case of its own name: renaming "debug" to "Debug" finds the
        // profile itself, which must not count as a duplicate.
        if (FSettings.ProfileName(*name).empty() || SameText(*name, current)) {
            FSettings.RenameProfile(current, *name);
            FillProfiles(*name);
        } else
            Warn(Loc::Format("Profiles.NameTaken", "A profile named \"%s\" already exists.", *name));
    }

    void DeleteProfile()
    {
        const auto name = SelectedName();
        if (name.empty())
            return;
        if (MessageDlg(Loc::Format("Profiles.DeleteConfirm", "Delete profile \"%s\"?", name), mtConfirmation,
                       {mbYes, mbNo}) != mrYes)
            return;
        FSettings.RemoveProfile(name);
        // The deleted name can no longer be selected, so the selection moves to the first
        // remaining profile, or to none.
        FillProfiles({});
    }

    // Checks the pattern before storing anything. Each refusal warns, puts the focus on the
    // pattern field and returns false with the stored pattern and the dialog's held-back values
    // unchanged.
    bool Accept() override
    {
        TVersionPattern pattern;
        TFinding error;
        // A blank field is not parsed; the default-constructed pattern then goes through the
        // scheme check and is stored like an entered one.
        if (!Trim(edtPattern.Text()).empty() && !TVersionPattern::TryParse(edtPattern.Text(), pattern, error)) {
            Warn(Loc::Text("Profiles.BadPattern", "The version pattern has four parts separated by \".\", each a "
                                                  "number, a variable in braces or \"*\" - e.g. 1.1.{x}.*."));
            edtPattern.SetFocus();
            return false;
        }
        // The entered pattern is passed in because FSettings still holds the previous one at this
        // point. All problems found are shown together, one per line.
        if (const auto problems = FSettings.SchemeProblems(pattern); !problems.empty()) {
            Warn(Join(FindingTexts(problems, Loc::Text), "\n"));
            edtPattern.SetFocus();
            return false;
        }
        StoreOwnValues();
        FSettings.SetPattern(pattern);
        return true;
    }

    TProfileSettings& FSettings;
    std::string FTargetName;
    TProfileTexts FTexts;
};

// Shows the selected profile as a grid with a column per platform and a row per configuration.
// Cells and the version-only box write to the profile on click; the auto-increment box waits for
// OK.
class TfrmProjectProfiles : public TfrmProfilesBase
{
public:
    TfrmProjectProfiles(IOTAProject& AProject, TProjectSettings& ASettings)
        : TfrmProfilesBase("frmProjectProfiles", ASettings), FSettings(ASettings)
    {
        SetCaption("Build profiles of the project");
        const auto name = ExtractFileName(AProject.GetFileName());
        grpVersion.SetCaption(" Version of the project ");
        edtPattern.SetTextHint("e.g. 1.1.{x}.*");
        edtPattern.SetHint("Major.Minor.Release.Build, each part a number, a variable {name} or * (as in the project "
                           "options, e.g. the build number the IDE counts) - written into the built configurations "
                           "before every Make and Build; a group can override parts of it");
        btnVariables.SetHint("The variables of the project: counters for the version pattern and the version "
                             "information texts");
        btnVerInfo.SetHint("Copyright, company, product name and the other texts of the version information - written "
                           "into the built configurations before every Make and Build (the group can set them for all "
                           "projects)");
        chkVersionOnly.SetHint("A run of this profile writes the version number and version information into the "
                               "checked configurations and does not start the compiler - for a project that is built "
                               "elsewhere but should carry the version of the run. Clean does nothing for it.");
        lblMatrixHint.SetWordWrap(true);
        // Looks the profile up by name at each click instead of keeping a pointer, so adding,
        // renaming or deleting profiles cannot leave the handler with an outdated one.
        chkVersionOnly.OnClick = [this] {
            if (auto* profile = FSettings.FindProfile(SelectedName()))
                profile->SetVersionOnly(chkVersionOnly.Checked());
        };
        grpMatrix.SetLayout(Column({chkVersionOnly, Grow(sbxMatrix), lblMatrixHint}));
        // Must come before Setup, which selects a profile and thereby builds the grid from
        // FPlatforms and FConfigs. In the other order the first grid would have no rows or
        // columns.
        ReadCells(AProject);
        chkDisableIdeAutoInc.SetChecked(FSettings.DisableIdeAutoInc());
        Setup(name,
              {Loc::Text("Profiles.NewTitle", "New profile"), Loc::Text("Profiles.RenameTitle", "Rename profile"),
               Loc::Text("Profiles.VariablesCaption", "Version variables of %s"),
               Loc::Text("Profiles.VerInfoCaption", "Version information of %s"),
               Loc::Text("Profiles.VerInfoNone", "(none - as in the project options)")},
              {chkDisableIdeAutoInc}, grpMatrix);
        // Set again after Setup, so that the caption with the file name replaces the plain one
        // that was there when Localize ran.
        SetCaption(Loc::Format("Profiles.Caption", "Build profiles of %s", name));
    }

    TCheckBox& chkDisableIdeAutoInc =
        Make<TCheckBox>("chkDisableIdeAutoInc", "Switch off the IDE's own auto-increment");
    TGroupBox& grpMatrix = Make<TGroupBox>("grpMatrix", " Platforms and configurations of the selected profile ");
    TCheckBox& chkVersionOnly = Make<TCheckBox>("chkVersionOnly", "Only set the version information - do not compile");
    TScrollBox& sbxMatrix = Make<TScrollBox>("sbxMatrix");
    TLabel& lblMatrixHint =
        Make<TLabel>("lblMatrixHint",
                     "Greyed-out platforms are not enabled in the project; enable them in the Projects window first.");

private:
    // Without a profile the version-only box is cleared and disabled, and the grid is still drawn,
    // with each cell disabled.
    void ProfileSelected(const std::string& AName) override
    {
        auto* profile = FSettings.FindProfile(AName);
        chkVersionOnly.SetEnabled(profile);
        chkVersionOnly.SetChecked(profile && profile->VersionOnly());
        BuildMatrix(profile);
    }

    void StoreOwnValues() override { FSettings.SetDisableIdeAutoInc(chkDisableIdeAutoInc.Checked()); }

    // Collects the axes of the grid once, when the dialog is created. FPlatforms and
    // FPlatformEnabled grow together, since BuildMatrix reads both with the same index.
    void ReadCells(IOTAProject& AProject)
    {
        const TBuildProject project(&AProject);
        for (const auto& platform : AProject.GetSupportedPlatforms()) {
            std::string match;
            FPlatforms.push_back(platform);
            FPlatformEnabled.push_back(project.PlatformState(platform, match) == TPlatformState::psEnabled);
        }
        FConfigs = project.ConfigurationNames();
        // Profiles can hold cells for platforms or configurations that the project does not list.
        // These are appended so that such cells stay visible: with Win32, Debug and Release in the
        // project, a stored cell Win64/Beta adds a disabled column Win64 and a row Beta.
        for (int index = 0; index < FSettings.ProfileCount(); ++index)
            for (const auto& cell : FSettings.ProfileAt(index).Cells()) {
                if (!IndexOfText(FPlatforms, cell.Platform)) {
                    FPlatforms.push_back(cell.Platform);
                    FPlatformEnabled.push_back(false);
                }
                if (!IndexOfText(FConfigs, cell.Config))
                    FConfigs.push_back(cell.Config);
            }
    }

    // Creates the whole grid anew for AProfile, which may be null. It must not be called from a
    // cell's OnClick, because clearing FMatrix destroys the box whose handler would still be
    // running.
    void BuildMatrix(TProjectProfile* AProfile)
    {
        FMatrix.clear();
        std::vector<TLayoutItem> items;
        // The layout item refers to the control and FMatrix owns it. The item has to be made
        // first, as AControl is null after the move; the control itself stays at its address when
        // FMatrix grows.
        const auto add = [&](std::unique_ptr<TControl> AControl) {
            items.emplace_back(*AControl);
            FMatrix.push_back(std::move(AControl));
        };
        // The empty label fills the top left corner. The items follow row by row, so each row
        // needs one control more than there are platforms: two platforms and two configurations
        // give 3 + 2 * 3 = 9 items.
        add(std::make_unique<TLabel>());
        for (size_t column = 0; column < FPlatforms.size(); ++column) {
            auto label = std::make_unique<TLabel>();
            label->SetCaption(FPlatforms[column]);
            label->SetEnabled(FPlatformEnabled[column]);
            add(std::move(label));
        }
        for (const auto& config : FConfigs) {
            auto label = std::make_unique<TLabel>();
            label->SetCaption(config);
            add(std::move(label));
            for (size_t column = 0; column < FPlatforms.size(); ++column) {
                auto box = std::make_unique<TCheckBox>();
                const auto platform = FPlatforms[column];
                const bool checked = AProfile && AProfile->HasCell(platform, config);
                box->SetName("chkCell_" + platform + "_" + config);
                box->SetChecked(checked);
                // A checked cell stays enabled even on a disabled platform, so that the user can
                // remove it. Once unchecked it can still be checked again until the grid is next
                // rebuilt; then it is greyed out.
                box->SetEnabled(AProfile && (FPlatformEnabled[column] || checked));
                auto* raw = box.get();
                // The raw pointer is valid whenever the handler runs, because the handler belongs
                // to that same box. Platform and configuration are captured as copies, independent
                // of the loop and the lists.
                box->OnClick = [this, raw, platform, config] {
                    if (auto* profile = FSettings.FindProfile(SelectedName()))
                        profile->SetCell(platform, config, raw->Checked());
                };
                add(std::move(box));
            }
        }
        // The grid keeps its size in the top left corner; the room around it stays empty.
        sbxMatrix.SetLayout(
            Column({Row({Grid(static_cast<int>(FPlatforms.size()) + 1, std::move(items)), Stretch()}), Stretch()}));
    }

    // The same object as the base's private FSettings, here with the project's own type, which
    // gives access to the cells and the auto-increment setting.
    TProjectSettings& FSettings;
    TStringList FPlatforms;
    std::vector<bool> FPlatformEnabled;
    TStringList FConfigs;
    std::vector<std::unique_ptr<TControl>> FMatrix;
};

// Shows the group's projects with the profile each one builds in the selected group profile. The
// combo box edits the assignment of the selected row and writes it at once.
class TfrmGroupProfiles : public TfrmProfilesBase
{
public:
    TfrmGroupProfiles(IOTAProjectGroup& AGroup, TGroupSettings& ASettings)
        : TfrmProfilesBase("frmGroupProfiles", ASettings), FSettings(ASettings)
    {
        SetCaption("Build profiles of the project group");
        const auto name = ExtractFileName(AGroup.GetFileName());
        CaptionOf(lbProfiles).SetCaption("Group profiles");
        grpVersion.SetCaption(" Version for the whole group ");
        edtPattern.SetTextHint("e.g. *.{n}.*.*");
        edtPattern.SetHint("The parts of the version number the group sets for all its projects - a number or a "
                           "variable {name}; * takes the part from the project");
        btnVariables.SetHint(
            "The variables of the group: counters for its version pattern and its version information texts");
        btnVerInfo.SetHint("Product version, copyright, company and the other texts of the version information that "
                           "the group sets for all its projects - a value here takes precedence over the project's "
                           "own");
        cmbItemProfile.SetHint("Which of its profiles the selected project builds in this group profile; \"(none)\" "
                               "leaves the project out");
        cmbItemProfile.SetStyle(csDropDownList);
        lvProjects.AddColumn("Project", 240);
        lvProjects.AddColumn("Project profile", 200).SetAutoSize(true);
        lvProjects.OnSelectItem = [this](TListItem&, bool) { RowSelected(); };
        cmbItemProfile.OnChange = [this] { ProfileChosen(); };
        grpProjects.SetLayout(Column({Grow(lvProjects), Row({CaptionOf(cmbItemProfile), Grow(cmbItemProfile)})}));
        // Must come before Setup, whose first ProfileSelected fills the list from FRows.
        ReadRows(AGroup);
        Setup(name,
              {Loc::Text("Groups.NewTitle", "New group profile"),
               Loc::Text("Groups.RenameTitle", "Rename group profile"),
               Loc::Text("Groups.VariablesCaption", "Version variables of %s"),
               Loc::Text("Groups.VerInfoCaption", "Version information for the projects of %s"),
               Loc::Text("Groups.VerInfoNone", "(none - every project keeps its own)")},
              {}, grpProjects);
        SetCaption(Loc::Format("Groups.Caption", "Build profiles of %s", name));
    }

    TGroupBox& grpProjects = Make<TGroupBox>("grpProjects", " Projects of the selected group profile ");
    TListView& lvProjects = Make<TListView>("lvProjects");
    TComboBox& cmbItemProfile =
        Labeled<TComboBox>(*this, {"lblItemProfile", "Profile for this project:"}, "cmbItemProfile");

private:
    // One line of lvProjects. The list is filled in the order of FRows and both are addressed with
    // the same index, so sorting the list view alone would assign profiles to the wrong project.
    struct TProjectRow
    {
        std::string RelPath;
        std::string Display;
        bool InGroup = true;
        TStringList Profiles;
    };

    void ReadRows(IOTAProjectGroup& AGroup)
    {
        const TSettingsStore store;
        for (const auto& project : GroupProjects(AGroup)) {
            // Declared inside the loop so that each project starts with empty settings and its row
            // offers only its own profile names.
            TProjectSettings settings;
            store.LoadProject(*project, settings);
            FRows.push_back({store.RelativeProjectPath(AGroup, *project), ProjectTitle(project->GetFileName()), true,
                             settings.ProfileNames()});
        }
        // Adds a row for each assigned project that the group does not contain, so that its
        // assignment can be seen and cleared. Rows added here are searched too: a path used in two
        // group profiles appears once. Such a row offers no project profiles beyond its current
        // assignment.
        for (int index = 0; index < FSettings.ProfileCount(); ++index)
            for (const auto& item : FSettings.ProfileAt(index).Items())
                if (std::ranges::none_of(FRows, [&](const TProjectRow& ARow) {
                        return SameText(ToSlashes(ARow.RelPath), ToSlashes(item.ProjectPath));
                    }))
                    FRows.push_back(
                        {item.ProjectPath,
                         ProjectTitle(item.ProjectPath) + " " + Loc::Text("Groups.NotInGroup", "(not in the group)"),
                         false,
                         {}});
    }

    // Display text only; the settings store an empty name for it. The combo box recognizes the
    // entry by its index 0, never by its text, so a profile that happens to have this name remains
    // selectable.
    static std::string NoProfile() { return Loc::Text("Groups.NoProfile", "(none)"); }

    TGroupProfile* Selected() const { return FSettings.FindProfile(SelectedName()); }

    std::string ProfileText(const TProjectRow& ARow) const
    {
        const auto* profile = Selected();
        const auto name = profile ? profile->ProfileFor(ARow.RelPath) : std::string();
        return name.empty() ? NoProfile() : name;
    }

    // Refills the list for the new group profile. No row is chosen yet, so the combo box is
    // emptied and disabled until RowSelected runs.
    void ProfileSelected(const std::string&) override
    {
        lvProjects.Clear();
        for (const auto& row : FRows)
            lvProjects.Add(row.Display, {ProfileText(row)});
        lvProjects.SetEnabled(Selected() != nullptr);
        cmbItemProfile.Items().Clear();
        cmbItemProfile.SetEnabled(false);
    }

    void RowSelected()
    {
        // Keeps ProfileChosen from treating changes made by this refill as a choice of the user.
        // The scoped value restores the flag on the early return as well.
        TScopedValue updating(FUpdating, true);
        cmbItemProfile.Items().Clear();
        const int index = lvProjects.ItemIndex();
        auto* profile = Selected();
        cmbItemProfile.SetEnabled(index >= 0 && profile);
        if (index < 0 || !profile)
            return;
        const auto& row = FRows[static_cast<size_t>(index)];
        cmbItemProfile.Items().Add(NoProfile());
        for (const auto& name : row.Profiles)
            cmbItemProfile.Items().Add(name);
        const auto current = profile->ProfileFor(row.RelPath);
        // Keeps an assignment whose profile the project no longer has. With Debug and Release
        // available and "Nightly" stored, the entries are (none), Debug, Release, Nightly, and
        // index 3 is selected; without this line the box would show (none) for it.
        if (!current.empty() && !IndexOfText(row.Profiles, current))
            cmbItemProfile.Items().Add(current);
        int selected = 0;
        for (int item = 1; item < cmbItemProfile.Items().Count(); ++item)
            if (!current.empty() && SameText(cmbItemProfile.Items()[item], current))
                selected = item;
        cmbItemProfile.SetItemIndex(selected);
    }

    // Stores the user's choice for the selected row. Index 0 and -1 both store an empty name,
    // which leaves the project out of the group profile.
    void ProfileChosen()
    {
        const int index = lvProjects.ItemIndex();
        auto* profile = Selected();
        if (FUpdating || index < 0 || !profile)
            return;
        const auto& row = FRows[static_cast<size_t>(index)];
        const int chosen = cmbItemProfile.ItemIndex();
        profile->SetProfileFor(row.RelPath, chosen <= 0 ? std::string() : cmbItemProfile.Items()[chosen]);
        // The cell is read back from the profile, not copied from the combo box, so the list shows
        // what was stored.
        lvProjects.Item(index).SetCell(1, ProfileText(row));
    }

    TGroupSettings& FSettings;
    std::vector<TProjectRow> FRows;
    // True while RowSelected fills the combo box.
    bool FUpdating = false;
};

} // namespace

// True after OK. Since clicks write to ASettings immediately, false does not mean that it is
// unchanged; the caller must not take it over in that case.
bool EditProjectProfiles(IOTAProject& AProject, TProjectSettings& ASettings)
{
    TfrmProjectProfiles form(AProject, ASettings);
    return form.ShowModal() == mrOk;
}

// The same contract as for a project: ASettings is edited in place and is meant to be kept only
// when the result is true.
bool EditGroupProfiles(IOTAProjectGroup& AGroup, TGroupSettings& ASettings)
{
    TfrmGroupProfiles form(AGroup, ASettings);
    return form.ShowModal() == mrOk;
}

} // namespace Kelm::Anvilor
