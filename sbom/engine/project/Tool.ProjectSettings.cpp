/*
 * Maps the SBOM settings of a project to named texts and back, and fills them from the user's
 * defaults. One table ties each stored name to its field, and both reading and writing walk it, so
 * the two cannot differ in their names. Loading looks for the property group that holds the
 * settings and feeds its child elements to the same reader. Applying and assigning defaults share
 * one routine and differ in whether a filled field may be replaced. Suppliers are converted
 * between their record and the three texts that the settings keep.
 */
#include "sbom/engine/project/Tool.ProjectSettings.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/paths/ProjectDocument.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>

namespace Kelm::Sbom {
namespace {

using TSettings = TSBOMGenerationSettings;

/// One stored value: a switch or a text.
struct TSetting
{
    // The type of the member pointer decides whether Switch or Text is set, and the other stays
    // null. Reading and writing test Switch and otherwise use Text without a check.
    TSetting(const char* AName, bool TSettings::*ASwitch) : Name(AName), Switch(ASwitch) {}
    TSetting(const char* AName, std::string TSettings::*AText, std::string (*ANormalize)(std::string_view) = nullptr)
        : Name(AName), Text(AText), Normalize(ANormalize)
    {}

    std::string StoredForm(const std::string& AText) const { return Normalize ? Normalize(AText) : AText; }

    const char* Name;
    bool TSettings::*Switch = nullptr;
    std::string TSettings::*Text = nullptr;
    std::string (*Normalize)(std::string_view) = nullptr;
};

// A field without a row here is neither read nor written. The function in a row is applied in both
// directions, so configurations edited as " Debug " are also written as "Debug".
const TSetting StoredSettings[] = {{"SBOM_Enabled", &TSettings::Enabled},
                                   {"SBOM_Configurations", &TSettings::Configurations, Trim},
                                   {"SBOM_IncludeEvidence", &TSettings::IncludeEvidence},
                                   {"SBOM_BsiProfile", &TSettings::BsiProfile},
                                   {"SBOM_ReferenceModuleSboms", &TSettings::ReferenceModuleSboms},
                                   {"SBOM_DependencyCompleteness", &TSettings::DependencyCompleteness},
                                   {"SBOM_OutputDir", &TSettings::OutputDir},
                                   {"SBOM_AutoOpen", &TSettings::AutoOpen},
                                   {"SBOM_NameFromFileInfo", &TSettings::NameFromFileInfo},
                                   {"SBOM_VersionFromFileInfo", &TSettings::VersionFromFileInfo},
                                   {"SBOM_CopyrightFromFileInfo", &TSettings::CopyrightFromFileInfo},
                                   {"SBOM_CompanyFromFileInfo", &TSettings::CompanyFromFileInfo},
                                   {"SBOM_ProjectName", &TSettings::ProjectName},
                                   {"SBOM_ProjectVersion", &TSettings::ProjectVersion},
                                   {"SBOM_Copyright", &TSettings::Copyright},
                                   {"SBOM_CompanyName", &TSettings::CompanyName},
                                   {"SBOM_Description", &TSettings::Description},
                                   {"SBOM_Namespace", &TSettings::Namespace},
                                   {"SBOM_Publisher", &TSettings::Publisher},
                                   {"SBOM_License", &TSettings::License},
                                   {"SBOM_Ecosystem", &TSettings::Ecosystem},
                                   {"SBOM_SupplierName", &TSettings::SupplierName},
                                   {"SBOM_SupplierURLs", &TSettings::SupplierURLs},
                                   {"SBOM_SupplierContacts", &TSettings::SupplierContacts},
                                   {"SBOM_ManufacturerName", &TSettings::ManufacturerName},
                                   {"SBOM_ManufacturerURLs", &TSettings::ManufacturerURLs},
                                   {"SBOM_ManufacturerContacts", &TSettings::ManufacturerContacts},
                                   {"SBOM_ExternalRefs", &TSettings::ExternalRefs},
                                   {"SBOM_SecurityEmail", &TSettings::SecurityEmail, NormalizeSecurityEmail},
                                   {"SBOM_SecurityUrl", &TSettings::SecurityUrl, Trim},
                                   {"SBOM_SecurityTxt", &TSettings::SecurityTxt, Trim},
                                   {"SBOM_ExternalPackages", &TSettings::ExternalPackages}};

bool HoldsSettings(const TXmlElement& AGroup)
{
    // The settings belong to the base configuration as a whole. A condition that names "$(Base)"
    // together with, say, "$(Base_Win32)" is that of one platform, and the second test refuses it.
    // SBOM_Enabled tells the group from other base groups; WriteSBOMSettings passes that value on
    // even when it is False.
    const auto condition = AGroup.Attribute("Condition");
    return Contains(condition, "$(Base)") && !Contains(condition, "$(Base_") && AGroup.Child("SBOM_Enabled");
}

// Gives the names of the items taken. AOverwrite lets a default replace a filled field, but an
// empty default clears nothing in either mode. When overwriting, an item is also reported if its
// new value equals the old one.
TStringArray TakeDefaults(TSettings& ASettings, const TSBOMProjectDefaults& ADefaults, bool AOverwrite)
{
    TStringArray taken;
    const auto takeText = [&](const char* AItem, std::string& AField, const std::string& ADefault, auto ANormalize) {
        // Both sides are normalized before the test, so a field that holds nothing but blanks
        // counts as empty.
        if (ANormalize(ADefault).empty() || !(AOverwrite || ANormalize(AField).empty()))
            return;
        AField = ANormalize(ADefault);
        taken.emplace_back(AItem);
    };
    const auto takeEntity = [&](const char* AItem, const TSBOMSupplier& ADefault, std::string& AName,
                                std::string& AURLs, std::string& AContacts) {
        // The three texts count as one item. If just a contact is filled in, the default's name
        // and addresses stay out too, so that the details of two companies are not mixed.
        if (ADefault.IsEmpty() || !(AOverwrite || Trim(AName + AURLs + AContacts).empty()))
            return;
        const auto texts = SupplierToSettings(ADefault);
        std::tie(AName, AURLs, AContacts) = std::tie(texts.Name, texts.URLs, texts.Contacts);
        taken.emplace_back(AItem);
    };

    takeEntity("supplier", ADefaults.Supplier, ASettings.SupplierName, ASettings.SupplierURLs,
               ASettings.SupplierContacts);
    takeEntity("manufacturer", ADefaults.Manufacturer, ASettings.ManufacturerName, ASettings.ManufacturerURLs,
               ASettings.ManufacturerContacts);
    takeText("license", ASettings.License, ADefaults.License, Trim);
    takeText("configurations", ASettings.Configurations, ADefaults.Configurations, Trim);
    // A switch has no empty state, so off counts as empty, and a default of off changes nothing.
    // The exchange stands before AOverwrite so that it runs in both modes. A switch that was
    // already on is reported when overwriting, but not when filling.
    if (ADefaults.BsiProfile && (!std::exchange(ASettings.BsiProfile, true) || AOverwrite))
        taken.emplace_back("bsiProfile");
    takeText("securityEmail", ASettings.SecurityEmail, ADefaults.SecurityEmail, NormalizeSecurityEmail);
    takeText("securityUrl", ASettings.SecurityUrl, ADefaults.SecurityUrl, Trim);
    takeText("securityTxt", ASettings.SecurityTxt, ADefaults.SecurityTxt, Trim);
    return taken;
}

} // namespace

bool TSBOMGenerationSettings::AppliesToConfiguration(std::string_view AConfig) const
{
    const auto listed = SplitTrimmed(Configurations, ";");
    return listed.empty() || IndexOfText(listed, TrimView(AConfig));
}

std::string TSBOMGenerationSettings::SbomFolder(std::string_view AProjectFile) const
{
    // An empty OutputDir has to stay empty, as that stands for "beside the binary". With "sbom"
    // and a project in C:\Work the result is C:\Work\sbom.
    return OutputDir.empty() ? std::string() : ExpandFileName(OutputDir, ExtractFileDir(AProjectFile));
}

TSettings ReadSBOMSettings(const std::function<std::string(const std::string&)>& AGet)
{
    TSettings settings;
    for (const auto& setting : StoredSettings) {
        const auto text = Trim(AGet(setting.Name));
        // A blank text leaves the field at its initial value, which need not be off or empty: the
        // four FileInfo switches start as true, and DependencyCompleteness as "unknown".
        if (text.empty())
            continue;
        // Other texts than "True" turn a switch off, so "1" or "yes" reads as false.
        if (setting.Switch)
            settings.*setting.Switch = SameText(text, "True");
        else
            settings.*setting.Text = setting.StoredForm(text);
    }
    return settings;
}

void WriteSBOMSettings(const TSettings& ASettings,
                       const std::function<void(const std::string&, const std::string&)>& ASet)
{
    // ASet gets every setting, also those that are empty or at their default. An emptied
    // DependencyCompleteness is passed as "", which reads back as "unknown".
    for (const auto& setting : StoredSettings)
        if (setting.Switch)
            ASet(setting.Name, ASettings.*setting.Switch ? "True" : "False");
        else
            ASet(setting.Name, setting.StoredForm(ASettings.*setting.Text));
}

TSettings LoadSBOMSettingsFromDproj(const TProjectContext& AProject)
{
    // Tested first, so that a project without a file gives the defaults and no error in the log.
    if (!FileExists(AProject.File()))
        return {};
    try {
        // The first matching group decides, and later ones are not merged into it. After an
        // exception the result is the plain defaults, not the part that was read before it.
        for (const auto& group : AProject.Document().PropertyGroups())
            if (HoldsSettings(group))
                return ReadSBOMSettings([&](const std::string& AName) { return group.Child(AName).Text(); });
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::SBOMSettingsCannotReadDefaults.English, AProject.File(), error.what()), llError);
    }
    return {};
}

TStringArray ApplyProjectDefaults(TSettings& ASettings, const TSBOMProjectDefaults& ADefaults)
{
    return TakeDefaults(ASettings, ADefaults, false);
}

TStringArray AssignProjectDefaults(TSettings& ASettings, const TSBOMProjectDefaults& ADefaults)
{
    return TakeDefaults(ASettings, ADefaults, true);
}

TSBOMSupplier SupplierFromSettings(std::string_view AName, std::string_view AURLs, std::string_view AContacts)
{
    return {std::string(AName), Split(AURLs, ';'), ParseContacts(AContacts)};
}

TSupplierTexts SupplierToSettings(const TSBOMSupplier& ASupplier)
{
    TStringArray contacts;
    // The "=" is written even when the name or the e-mail is empty. Contacts A and B with the
    // e-mails x and y become "A=x;B=y".
    for (const auto& contact : ASupplier.Contacts)
        contacts.push_back(contact.Name + "=" + contact.Email);
    return {ASupplier.Name, Join(ASupplier.URLs, ";"), Join(contacts, ";")};
}

bool IsDependencyCompletenessValue(std::string_view AText)
{
    // The comparison is exact: "complete" passes, while "Complete" and an empty text do not.
    // ReadSBOMSettings does not apply this test.
    return std::ranges::count(DependencyCompletenessValues, AText) > 0;
}

} // namespace Kelm::Sbom
