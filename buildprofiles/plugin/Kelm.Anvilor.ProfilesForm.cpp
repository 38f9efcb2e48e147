#include "Kelm.Anvilor.ProfilesForm.h"

#include "buildprofiles/build/Kelm.Anvilor.ProjectBuild.h"
#include "buildprofiles/plugin/Kelm.Anvilor.SchemeForms.h"
#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.BaseForm.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"

#include "platform/os/Path.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListBox.h"

#include <memory>

namespace Kelm::Anvilor {
namespace {

std::string Translate(std::string_view AKey, std::string_view AEnglish)
{
    return Loc::Text(AKey, AEnglish);
}

void Warn(const std::string& AText)
{
    MessageDlg(AText, mtWarning);
}

std::string VariablesText(const TVersionVariables& AVariables)
{
    TStringList parts;
    for (const auto& variable : AVariables.Items())
        parts.push_back(variable.Name + " = " + std::to_string(variable.Value));
    return parts.empty() ? Loc::Text("Profiles.VariablesNone", "(none)") : Join(parts, ", ");
}

class TfrmProjectProfiles : public TBaseForm
{
public:
    TfrmProjectProfiles(IOTAProject& AProject, TProjectSettings& ASettings) : FSettings(ASettings)
    {
        SetName("frmProjectProfiles");
        SetCaption("Build profiles of the project");
        SetBorderStyle(bsDialog);
        Position = poMainFormCenter;
        BuildLayout();
        LocalizeComponents(*this);
        AttachMdHint(*this);
        SetCaption(Loc::Format("Profiles.Caption", "Build profiles of %s",
                               ExtractFileName(ToSlashes(AProject.GetFileName()))));
        ReadCells(AProject);
        chkDisableIdeAutoInc.SetChecked(FSettings.DisableIdeAutoInc());
        if (!FSettings.Pattern().IsKeep())
            edtPattern.SetText(FSettings.Pattern().ToString());
        FTargetName = ExtractFileName(ToSlashes(AProject.GetFileName()));
        ShowScheme();
        FillProfiles({});
    }

    TLabel& lblProfiles = Make<TLabel>("lblProfiles", "Profiles");
    TListBox& lbProfiles = Make<TListBox>("lbProfiles");
    TButton& btnAdd = Make<TButton>("btnAdd", "New...");
    TButton& btnRename = Make<TButton>("btnRename", "Rename...");
    TButton& btnDelete = Make<TButton>("btnDelete", "Delete");
    TGroupBox& grpVersion = Make<TGroupBox>("grpVersion", " Version of the project ");
    TLabel& lblPattern = Make<TLabel>("lblPattern", "Version pattern");
    TEdit& edtPattern = Make<TEdit>("edtPattern");
    TButton& btnVariables = Make<TButton>("btnVariables", "Variables...");
    TLabel& lblVariables = Make<TLabel>("lblVariables", "(none)");
    TButton& btnVerInfo = Make<TButton>("btnVerInfo", "Version information...");
    TLabel& lblVerInfo = Make<TLabel>("lblVerInfo", "(none)");
    TCheckBox& chkDisableIdeAutoInc =
        Make<TCheckBox>("chkDisableIdeAutoInc", "Switch off the IDE's own auto-increment");
    TGroupBox& grpMatrix = Make<TGroupBox>("grpMatrix", " Platforms and configurations of the selected profile ");
    TCheckBox& chkVersionOnly = Make<TCheckBox>("chkVersionOnly", "Only set the version information - do not compile");
    TScrollBox& sbxMatrix = Make<TScrollBox>("sbxMatrix");
    TLabel& lblMatrixHint =
        Make<TLabel>("lblMatrixHint",
                     "Greyed-out platforms are not enabled in the project; enable them in the Projects window first.");
    TButton& btnOK = Make<TButton>("btnOK", "OK");
    TButton& btnCancel = Make<TButton>("btnCancel", "Cancel");

private:
    void BuildLayout()
    {
        edtPattern.SetTextHint("e.g. 1.1.{x}.*");
        edtPattern.SetHint("Major.Minor.Release.Build, each part a number, a variable {name} or * (as in the project "
                           "options, e.g. the build number the IDE counts) - written into the built configurations "
                           "before every Make and Build; a group can override parts of it");
        chkVersionOnly.SetHint("A run of this profile writes the version number and version information into the "
                               "checked configurations and does not start the compiler - for a project that is built "
                               "elsewhere but should carry the version of the run. Clean does nothing for it.");
        for (auto* label : {&lblVariables, &lblVerInfo})
            label->SetEllipsisPosition(epEndEllipsis);
        lblMatrixHint.SetWordWrap(true);
        btnOK.MakeDefault(mrNone);
        btnCancel.MakeCancel();
        btnAdd.OnClick = [this] { AddProfile(); };
        btnRename.OnClick = [this] { RenameProfile(); };
        btnDelete.OnClick = [this] { DeleteProfile(); };
        btnOK.OnClick = [this] { Accept(); };
        btnVariables.OnClick = [this] { EditVariables(); };
        btnVerInfo.OnClick = [this] { EditVerInfo(); };
        btnVariables.SetHint("The variables of the project: counters for the version pattern and the version "
                             "information texts");
        btnVerInfo.SetHint("Copyright, company, product name and the other texts of the version information - written "
                           "into the built configurations before every Make and Build (the group can set them for all "
                           "projects)");
        lbProfiles.OnClick = [this] { ProfileSelected(); };
        chkVersionOnly.OnClick = [this] {
            if (auto* profile = SelectedProfile())
                profile->SetVersionOnly(chkVersionOnly.Checked());
        };
        grpVersion.SetLayout(Column(
            {Grid(2, {lblPattern, Grow(edtPattern), btnVariables, Grow(lblVariables), btnVerInfo, Grow(lblVerInfo)}),
             chkDisableIdeAutoInc}));
        grpMatrix.SetLayout(Column({chkVersionOnly, Grow(sbxMatrix), lblMatrixHint}));
        SetLayout(Column({Row({Column({lblProfiles, Grow(lbProfiles), Row({btnAdd, btnRename, btnDelete})}),
                               Grow(Column({grpVersion, Grow(grpMatrix)}))}),
                          Row({Stretch(), btnOK, btnCancel})}));
        SetClientSize(760, 460);
    }

    void ShowScheme()
    {
        lblVariables.SetCaption(VariablesText(FSettings.Variables()));
        TStringList keys;
        for (const auto& entry : FSettings.VerInfo().Entries())
            keys.push_back(entry.Key);
        lblVerInfo.SetCaption(keys.empty() ? Loc::Text("Profiles.VerInfoNone", "(none - as in the project options)")
                                           : Join(keys, ", "));
    }

    void EditVariables()
    {
        if (ShowVersionVariables(Loc::Format("Profiles.VariablesCaption", "Version variables of %s", FTargetName),
                                 FSettings.Variables()))
            ShowScheme();
    }

    void EditVerInfo()
    {
        if (ShowVerInfo(Loc::Format("Profiles.VerInfoCaption", "Version information of %s", FTargetName),
                        FSettings.VerInfo()))
            ShowScheme();
    }

    void ReadCells(IOTAProject& AProject)
    {
        const TBuildProject project(&AProject);
        for (const auto& platform : AProject.GetSupportedPlatforms()) {
            std::string match;
            FPlatforms.push_back(platform);
            FPlatformEnabled.push_back(project.PlatformState(platform, match) == TPlatformState::psEnabled);
        }
        FConfigs = project.ConfigurationNames();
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

    TProjectProfile* SelectedProfile() const
    {
        const int index = lbProfiles.ItemIndex();
        return index >= 0 ? FSettings.FindProfile(lbProfiles.Items()[index]) : nullptr;
    }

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
        ProfileSelected();
    }

    void ProfileSelected()
    {
        auto* profile = SelectedProfile();
        btnRename.SetEnabled(profile);
        btnDelete.SetEnabled(profile);
        chkVersionOnly.SetEnabled(profile);
        chkVersionOnly.SetChecked(profile && profile->VersionOnly());
        BuildMatrix(profile);
    }

    void BuildMatrix(TProjectProfile* AProfile)
    {
        FMatrix.clear();
        std::vector<TLayoutItem> items;
        const auto add = [&](std::unique_ptr<TControl> AControl) -> TControl& {
            auto& control = *AControl;
            FMatrix.push_back(std::move(AControl));
            items.emplace_back(control);
            return control;
        };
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
                box->SetEnabled(AProfile && (FPlatformEnabled[column] || checked));
                auto* raw = box.get();
                box->OnClick = [this, raw, platform, config] {
                    if (auto* profile = SelectedProfile())
                        profile->SetCell(platform, config, raw->Checked());
                };
                add(std::move(box));
            }
        }
        // The grid keeps its size in the top left corner; the room around it stays empty.
        sbxMatrix.SetLayout(
            Column({Row({Grid(static_cast<int>(FPlatforms.size()) + 1, std::move(items)), Stretch()}), Stretch()}));
    }

    std::optional<std::string> AskName(const std::string& ATitle, const std::string& AStart) const
    {
        const auto answer = InputQuery(ATitle, Loc::Text("Profiles.NamePrompt", "Name:"), AStart);
        if (!answer || Trim(*answer).empty())
            return std::nullopt;
        return Trim(*answer);
    }

    void AddProfile()
    {
        const auto name = AskName(Loc::Text("Profiles.NewTitle", "New profile"), {});
        if (!name)
            return;
        try {
            FSettings.NewProfile(*name);
        } catch (const EAnvilorError& error) {
            Warn(error.Translated(Translate));
            return;
        }
        FillProfiles(*name);
    }

    void RenameProfile()
    {
        const auto* profile = SelectedProfile();
        if (!profile)
            return;
        const auto current = profile->Name();
        const auto name = AskName(Loc::Text("Profiles.RenameTitle", "Rename profile"), current);
        if (!name)
            return;
        if (!FSettings.FindProfile(*name) || SameText(*name, current)) {
            FSettings.RenameProfile(current, *name);
            FillProfiles(*name);
        } else
            Warn(Loc::Format("Profiles.NameTaken", "A profile named \"%s\" already exists.", *name));
    }

    void DeleteProfile()
    {
        const auto* profile = SelectedProfile();
        if (!profile)
            return;
        const auto name = profile->Name();
        if (MessageDlg(Loc::Format("Profiles.DeleteConfirm", "Delete profile \"%s\"?", name), mtConfirmation,
                       {mbYes, mbNo}) != mrYes)
            return;
        FSettings.RemoveProfile(name);
        FillProfiles({});
    }

    void Accept()
    {
        TVersionPattern pattern;
        TFinding error;
        if (!Trim(edtPattern.Text()).empty() && !TVersionPattern::TryParse(edtPattern.Text(), pattern, error)) {
            Warn(Loc::Text("Profiles.BadPattern", "The version pattern has four parts separated by \".\", each a "
                                                  "number, a variable in braces or \"*\" - e.g. 1.1.{x}.*."));
            edtPattern.SetFocus();
            return;
        }
        if (const auto problems = FSettings.SchemeProblems(pattern); !problems.empty()) {
            Warn(Join(FindingTexts(problems, Translate), "\n"));
            edtPattern.SetFocus();
            return;
        }
        FSettings.SetDisableIdeAutoInc(chkDisableIdeAutoInc.Checked());
        FSettings.SetPattern(pattern);
        SetModalResult(mrOk);
    }

    TProjectSettings& FSettings;
    std::string FTargetName;
    TStringList FPlatforms;
    std::vector<bool> FPlatformEnabled;
    TStringList FConfigs;
    std::vector<std::unique_ptr<TControl>> FMatrix;
};

} // namespace

bool EditProjectProfiles(IOTAProject& AProject, TProjectSettings& ASettings)
{
    TfrmProjectProfiles form(AProject, ASettings);
    return form.ShowModal() == mrOk;
}

} // namespace Kelm::Anvilor
