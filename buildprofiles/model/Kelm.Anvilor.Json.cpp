/*
 * Writes settings, profiles and the choices available for them as JSON, and finds the project of
 * the group that a text means. The list and profile writers add their members to an object that
 * the caller supplies, and share the helpers for the version scheme. Group answers differ from
 * project answers in that they leave out the project-only version flag. The member names match
 * those that the apply methods read, so a change to one side affects the other.
 */
#include "Kelm.Anvilor.Json.h"

#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

namespace Kelm::Anvilor {

namespace {

TJson StringArray(const TStringList& ATexts)
{
    return TJson::ArrayOf(ATexts);
}

// AProject is null for the group. For a project it is the same object as ASettings, passed again
// because the flag exists only in the project's type.
TJson VersionObject(const TProfileSettings& ASettings, const TProjectSettings* AProject)
{
    TJson version = TJson::Object({{"pattern", ASettings.Pattern().ToString()}});
    if (AProject)
        version.Add("disableIdeAutoInc", AProject->DisableIdeAutoInc());
    // Keyed by name, as the apply side expects; a variable therefore does not repeat its name
    // inside its own object.
    TJson variables = TJson::Object();
    for (const TVersionVariable& variable : ASettings.Variables().Items())
        variables.Add(variable.Name, TJson::Object({{"value", variable.Value},
                                                    {"count", CountBuildName(variable.Count)},
                                                    {"onlyOnBuild", variable.OnlyOnBuild},
                                                    {"resets", StringArray(variable.Resets)}}));
    version.Add("variables", std::move(variables));
    return version;
}

TJson VersionInfoObject(const TVerInfoValues& AValues)
{
    TJson info = TJson::Object();
    for (const TVerInfoEntry& entry : AValues.Entries())
        info.Add(entry.Key, entry.Value);
    return info;
}

void WriteScheme(TJson& AObject, const TProfileSettings& ASettings, const TProjectSettings* AProject)
{
    AObject.Add("version", VersionObject(ASettings, AProject));
    AObject.Add("versionInfo", VersionInfoObject(ASettings.VerInfo()));
}

// These are the lists against which the cells of an apply are checked, so a name taken from here
// is accepted there. The base configuration is not added.
TJson ProjectAvailable(const TProjectOffer& AOffer)
{
    return TJson::Object({{"platforms", StringArray(AOffer.Platforms)}, {"configs", StringArray(AOffer.Configs)}});
}

TJson GroupAvailable(const TGroupProjectOffers& AOffers)
{
    TJson projects = TJson::Array();
    // Gives the path that also stands in the items of a group profile, with the profile names that
    // may be paired with it.
    for (const TGroupProjectOffer& offer : AOffers)
        projects.Append(TJson::Object({{"project", offer.Path}, {"profiles", StringArray(offer.Profiles)}}));
    return TJson::Object({{"projects", std::move(projects)}});
}

/// Either separator; compared ignoring case.
bool SamePathText(std::string_view ALeft, std::string_view ARight)
{
    return SameText(ToSlashes(ALeft), ToSlashes(ARight));
}

// Accepts the project's path as the group gives it or its full path.
bool MatchesByPath(const std::string& AText, const TGroupProjectOffer& AOffer)
{
    if (SamePathText(AText, AOffer.Path) || SamePathText(AText, AOffer.FullPath))
        return true;
    // Only an absolute text is expanded, because a relative one would be resolved against the
    // current directory of the process. Expanding makes "C:\Work\App\..\Lib\Lib.dproj" match
    // "C:\Work\Lib\Lib.dproj".
    return IsAbsolutePath(ToSlashes(AText)) &&
           SameText(ExpandFileName(ToSlashes(AText)), ExpandFileName(ToSlashes(AOffer.FullPath)));
}

bool MatchesByFileName(const std::string& AText, const TGroupProjectOffer& AOffer)
{
    const std::string fileName = ExtractFileName(AOffer.FullPath);
    // Only the last extension is removed: "My.App.dproj" is found as "My.App", but not as "My". A
    // text with a folder in it never matches here.
    return SameText(AText, fileName) || SameText(AText, ChangeFileExt(fileName, ""));
}

} // namespace

// The scheme is written here and with each single profile, since it is common to all profiles of
// the project.
void TProfileJson::WriteProjectList(TJson& AObject, const TProjectSettings& ASettings,
                                    const TProjectOffer& AOffer) const
{
    AObject.Add("profiles", StringArray(ASettings.ProfileNames()));
    WriteScheme(AObject, ASettings, &ASettings);
    AObject.Add("available", ProjectAvailable(AOffer));
}

void TProfileJson::WriteProjectProfile(TJson& AObject, const TProjectSettings& ASettings,
                                       const TProjectProfile& AProfile, const TProjectOffer& AOffer) const
{
    TJson cells = TJson::Array();
    for (const TBuildCell& cell : AProfile.Cells())
        cells.Append(TJson::Object({{"platform", cell.Platform}, {"config", cell.Config}}));
    AObject.Add("cells", std::move(cells));
    AObject.Add("versionOnly", AProfile.VersionOnly());
    WriteScheme(AObject, ASettings, &ASettings);
    AObject.Add("available", ProjectAvailable(AOffer));
}

void TProfileJson::WriteGroupList(TJson& AObject, const TGroupSettings& ASettings,
                                  const TGroupProjectOffers& AOffers) const
{
    AObject.Add("profiles", StringArray(ASettings.ProfileNames()));
    WriteScheme(AObject, ASettings, nullptr);
    AObject.Add("available", GroupAvailable(AOffers));
}

void TProfileJson::WriteGroupProfile(TJson& AObject, const TGroupSettings& ASettings, const TGroupProfile& AProfile,
                                     const TGroupProjectOffers& AOffers) const
{
    AObject.Add("hotkey", AProfile.Hotkey());
    TJson items = TJson::Array();
    for (const TGroupItem& item : AProfile.Items())
        items.Append(TJson::Object({{"project", item.ProjectPath}, {"profile", item.ProfileName}}));
    AObject.Add("items", std::move(items));
    WriteScheme(AObject, ASettings, nullptr);
    AObject.Add("available", GroupAvailable(AOffers));
}

void TProfileJson::WriteNotes(TJson& AObject, const TStringList& ANotes) const
{
    AObject.Add("notes", StringArray(ANotes));
}

// Tries paths before file names, so a path can always settle what a bare name leaves open. AIndex
// is valid only with plFound and is -1 otherwise.
TProjectLookup ResolveGroupProject(std::string_view AText, const TGroupProjectOffers& AOffers, int& AIndex)
{
    AIndex = -1;
    const std::string text = ReplaceAll(Trim(AText), "/", "\\");
    if (text.empty())
        return TProjectLookup::plNotFound;
    // The first path that matches wins without a search for others. With projects "App.dproj" and
    // "B\App.dproj", the text "App.dproj" means the first and is not ambiguous.
    for (size_t index = 0; index < AOffers.size(); ++index)
        if (MatchesByPath(text, AOffers[index])) {
            AIndex = static_cast<int>(index);
            return TProjectLookup::plFound;
        }
    int found = -1;
    int count = 0;
    // Runs through all projects instead of stopping at the first match, as a second one makes the
    // name ambiguous: "App" fits both "A\App.dproj" and "B\App.dproj", giving a count of 2.
    for (size_t index = 0; index < AOffers.size(); ++index)
        if (MatchesByFileName(text, AOffers[index])) {
            found = static_cast<int>(index);
            ++count;
        }
    if (count == 0)
        return TProjectLookup::plNotFound;
    if (count > 1)
        return TProjectLookup::plAmbiguous;
    // Set only now, with exactly one match, so that an ambiguous name does not hand out the last
    // project found.
    AIndex = found;
    return TProjectLookup::plFound;
}

} // namespace Kelm::Anvilor
