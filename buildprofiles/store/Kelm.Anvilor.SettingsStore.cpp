/*
 * Reads project and group settings from their section in the IDE's project-file storage, writes
 * them back, and resolves the project paths that group items store. Loading passes the fetched
 * section to TSettingsXml and returns its findings as two-language texts. Both save methods go
 * through SaveSection and differ only in the writer they pass. CheckGroup joins path lookup and
 * loading: it finds each item's project and then looks for the profile in that project's settings.
 */
#include "Kelm.Anvilor.SettingsStore.h"

#include "buildprofiles/model/Kelm.Anvilor.ErrorWordings.h"
#include "buildprofiles/model/Kelm.Anvilor.SettingsXml.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.h"

#include "platform/ide/IdeServices.h"
#include "platform/ide/ProjectStorage.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

namespace Kelm::Anvilor {

namespace {

const std::string SectionName(SettingsSectionName);

// Throws instead of returning null, so the callers here use the result without a check.
TRef<IOTAProjectFileStorage> FileStorage()
{
    const auto storage = IdeService<IOTAProjectFileStorage>();
    if (!storage)
        throw EAnvilorError(Loc::FormatBoth(StoreErrors::NoFileStorage.Key, StoreErrors::NoFileStorage.English));
    return storage;
}

// The result can be empty when the module has no section yet; SaveSection tests for that, while
// the load methods pass it on to the reader as it is.
TXmlElement FetchSection(IOTAModule& AModule)
{
    return FileStorage()->GetProjectStorageNode(AModule, SectionName);
}

std::vector<Loc::TBilingual> TranslatedFindings(const TSettingsXml& AXml)
{
    std::vector<Loc::TBilingual> texts;
    for (const auto& finding : AXml.Findings())
        texts.push_back(BilingualText(finding));
    return texts;
}

/// Writes the section with AWrite, or removes it for empty settings; marks the module modified when anything changed.
template <typename TWrite>
void SaveSection(const TSettingsStore& AStore, IOTAModule& AModule, const TProfileSettings& ASettings, TWrite AWrite)
{
    // Stands before any access to the section, so refused settings leave the module untouched. The
    // false passed to WriteBlocker makes it return the reason instead of an empty text.
    if (!ASettings.CanSave())
        throw EAnvilorError(AStore.WriteBlocker(AModule, false, ASettings.SchemaVersion()));
    TXmlElement section = FetchSection(AModule);
    // Empty settings never create a section. If there is none, the module is not even marked
    // modified; an existing one is removed and the module marked.
    if (ASettings.IsEmpty()) {
        if (!section)
            return;
        section.Remove();
        AModule.MarkModified();
        return;
    }
    if (!section)
        section = FileStorage()->AddNewSection(AModule, SectionName);
    // Adding can also yield no section; writing must not start then, and the module stays
    // unmarked.
    if (!section)
        throw EAnvilorError(Loc::FormatBoth(StoreErrors::SectionFailed.Key, StoreErrors::SectionFailed.English,
                                            ExtractFileName(AModule.GetFileName())));
    AWrite(TSettingsXml(), section);
    AModule.MarkModified();
}

} // namespace

Loc::TBilingual TSettingsStore::WriteBlocker(const IOTAModule& AModule, bool ACanSave, int ASchemaVersion) const
{
    if (ACanSave)
        return {};
    return Loc::FormatBoth(StoreErrors::NewerSchema.Key, StoreErrors::NewerSchema.English,
                           ExtractFileName(AModule.GetFileName()), ASchemaVersion, CurrentSchemaVersion);
}

std::vector<Loc::TBilingual> TSettingsStore::LoadProject(IOTAProject& AProject, TProjectSettings& ASettings) const
{
    TSettingsXml xml;
    xml.ReadProject(FetchSection(AProject), ASettings);
    return TranslatedFindings(xml);
}

std::vector<Loc::TBilingual> TSettingsStore::LoadGroup(IOTAProjectGroup& AGroup, TGroupSettings& ASettings) const
{
    TSettingsXml xml;
    xml.ReadGroup(FetchSection(AGroup), ASettings);
    return TranslatedFindings(xml);
}

void TSettingsStore::SaveProject(IOTAProject& AProject, const TProjectSettings& ASettings) const
{
    SaveSection(*this, AProject, ASettings,
                [&](const TSettingsXml& AXml, const TXmlElement& ASection) { AXml.WriteProject(ASettings, ASection); });
}

void TSettingsStore::SaveGroup(IOTAProjectGroup& AGroup, const TGroupSettings& ASettings) const
{
    SaveSection(*this, AGroup, ASettings,
                [&](const TSettingsXml& AXml, const TXmlElement& ASection) { AXml.WriteGroup(ASettings, ASection); });
}

std::vector<Loc::TBilingual> TSettingsStore::CheckGroup(IOTAProjectGroup& AGroup, const TGroupSettings& ASettings) const
{
    std::vector<Loc::TBilingual> remarks;
    // One object serves all items. Each load clears it first, so a profile of the previous project
    // cannot be mistaken for one of the next.
    TProjectSettings scratch;
    for (int index = 0; index < ASettings.ProfileCount(); ++index) {
        const TGroupProfile& profile = ASettings.ProfileAt(index);
        for (const TGroupItem& item : profile.Items()) {
            const TRef<IOTAProject> project = FindGroupProject(AGroup, item.ProjectPath);
            if (!project) {
                remarks.push_back(Loc::FormatBoth("Check.ProjectMissing",
                                                  "Group profile \"%s\": project %s is not in the group.",
                                                  profile.Name(), item.ProjectPath));
                // Without a project there are no settings to search, so an item yields one remark
                // at most.
                continue;
            }
            // The findings of this load are dropped on purpose of the check: only whether the
            // profile exists counts here.
            LoadProject(*project, scratch);
            if (!scratch.FindProfile(item.ProfileName))
                remarks.push_back(Loc::FormatBoth("Check.ProfileMissing",
                                                  "Group profile \"%s\": project %s has no profile \"%s\".",
                                                  profile.Name(), item.ProjectPath, item.ProfileName));
        }
    }
    return remarks;
}

// Both paths are turned to forward slashes for the calculation and only the result is turned back.
// A group file in C:\Work and the project C:\Work\Invoice\Invoice.dproj give
// Invoice\Invoice.dproj.
std::string TSettingsStore::RelativeProjectPath(const IOTAProjectGroup& AGroup, const IOTAProject& AProject) const
{
    const std::string relative =
        ExtractRelativePath(ExtractFilePath(ToSlashes(AGroup.GetFileName())), ToSlashes(AProject.GetFileName()));
    return ReplaceAll(relative, "/", "\\");
}

// Compares full paths, so Invoice/Invoice.dproj and Invoice\Invoice.dproj name the same project.
// An exact match wins, then the first one that differs only in case; otherwise the result is null.
TRef<IOTAProject> TSettingsStore::FindGroupProject(const IOTAProjectGroup& AGroup, std::string_view ARelativePath) const
{
    // The stored path is resolved against the group file's folder, not against the current
    // directory.
    const std::string wanted =
        ExpandFileName(ToSlashes(ARelativePath), ExtractFilePath(ToSlashes(AGroup.GetFileName())));
    TRef<IOTAProject> caseBlind;
    for (const auto& project : GroupProjects(AGroup)) {
        const std::string name = ExpandFileName(ToSlashes(project->GetFileName()));
        if (name == wanted)
            return project;
        // Remembered but not returned yet, because a later project may still match exactly.
        if (!caseBlind && SameText(name, wanted))
            caseBlind = project;
    }
    return caseBlind;
}

} // namespace Kelm::Anvilor
