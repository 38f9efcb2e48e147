#include "buildprofiles/model/Kelm.Anvilor.Json.h"
#include "buildprofiles/model/Kelm.Anvilor.SettingsXml.h"
#include "fuzz/Targets.h"

namespace Kelm::Fuzz {

namespace {

using namespace Anvilor;

/// What is written reads back to the same text, since the next save writes it again.
template <typename TSettings, typename TRead, typename TWrite>
void RoundTrip(const TXmlElement& ASection, TRead ARead, TWrite AWrite)
{
    TSettings settings;
    TSettingsXml xml;
    (xml.*ARead)(ASection, settings);
    if (!settings.CanSave())
        return;
    TXmlDocument first("KelmAnvilor"), second("KelmAnvilor");
    (xml.*AWrite)(settings, first.Root());
    TSettings again;
    (xml.*ARead)(first.Root(), again);
    (xml.*AWrite)(again, second.Root());
    Require(first.ToBytes() == second.ToBytes(), "a written section reads back differently");
}

/// A project's and a group's section; the root element stands for it.
void Section(std::string_view AInput)
{
    const TXmlDocument document = TXmlDocument::Parse(AInput);
    RoundTrip<TProjectSettings>(document.Root(), &TSettingsXml::ReadProject, &TSettingsXml::WriteProject);
    RoundTrip<TGroupSettings>(document.Root(), &TSettingsXml::ReadGroup, &TSettingsXml::WriteGroup);
}

/// A caller's data for a project profile and a group profile; a refusal leaves the settings as they were.
void Data(std::string_view AInput)
{
    const TJson data = TJson::Parse(AInput);
    const TProjectOffer offer{{"Win64", "Linux64"}, {"Debug", "Release"}, "Base"};
    const TGroupProjectOffers offers{{"app\\App.dproj", "/g/app/App.dproj", {"All"}},
                                     {"lib\\Lib.dproj", "/g/lib/Lib.dproj", {"Debug"}}};
    TProfileJson json;
    TProjectSettings project;
    project.AddProfile("All").SetCell("Win64", "Debug", true);
    TJson before = TJson::Object();
    json.WriteProjectProfile(before, project, *project.FindProfile("All"), offer);
    if (!json.ApplyProjectProfile(data, project, "All", offer)) {
        TJson after = TJson::Object();
        json.WriteProjectProfile(after, project, *project.FindProfile("All"), offer);
        Require(after == before, "a refused apply changed the project profile");
    }
    TGroupSettings group;
    json.ApplyGroupProfile(data, group, "Nightly", offers);
}

} // namespace

TTargets BuildProfileTargets()
{
    return {{"anvilor", Section}, {"anvilordata", Data}};
}

} // namespace Kelm::Fuzz
