/*
 * Checks how SBOM settings travel between a project file, the settings structure, the user's
 * defaults and the list of external references. The settings tests share a fixture that supplies a
 * temporary folder and collects reported problems, so a test takes the problems out to prove that
 * a step was silent or reported exactly one error. Round trips carry much of the proof: values are
 * written, read and written again, or split and compared with what went in. The tests for security
 * contacts need no fixture, since they work on plain values.
 */
#include "sbom/engine/detection/tests/DetectionFixture.h"
#include "sbom/engine/project/SecurityContact.h"
#include "sbom/engine/project/Tool.ProjectSettings.h"

namespace Kelm::Sbom {
namespace {

using namespace testing;

using ProjectSettings = TDetectionTest;

// The switch decides which group counts. The first Base group holds a licence but no SBOM_Enabled,
// so its "x" must not turn up in either result, even when a second Base group has the switch.
TEST_F(ProjectSettings, OnlyTheBaseGroupThatHasTheSwitchIsRead)
{
    // Each call writes App.dproj anew, so a result depends only on the groups passed in.
    const auto load = [&](const std::string& AGroups) {
        return LoadSBOMSettingsFromDproj(TProjectContext(FTemp.Write("App.dproj", ProjectXml(AGroups))));
    };
    const std::string enabled = "<SBOM_Enabled> true </SBOM_Enabled>";
    const auto others =
        Group("Base_Win32", enabled) + Group("Cfg_1", enabled) + Group("Base", "<SBOM_License>x</SBOM_License>");
    EXPECT_EQ(load(others), TSBOMGenerationSettings());
    // Blank or empty elements and the value "yes" leave their fields at the defaults. The address
    // loses its blanks and its prefix in any letter case, so " MAILTO: a@b " becomes "a@b".
    EXPECT_EQ(load(others + Group("Base", enabled + "<sbom_bsiprofile>yes</sbom_bsiprofile><SBOM_NameFromFileInfo> "
                                                    "</SBOM_NameFromFileInfo><SBOM_DependencyCompleteness/>"
                                                    "<SBOM_SecurityEmail> MAILTO: a@b </SBOM_SecurityEmail>")),
              (TSBOMGenerationSettings{.Enabled = true, .SecurityEmail = "a@b"}));
    EXPECT_THAT(TakeProblems(), IsEmpty());

    // The unclosed element makes the XML malformed. The caller still gets default settings, and
    // the failure shows only as a single reported problem.
    EXPECT_EQ(load("<Unclosed>"), TSBOMGenerationSettings());
    EXPECT_THAT(TakeProblems(), ElementsAre(StartsWith("Error: SBOM settings: cannot read ~/App.dproj (")));
}

TEST_F(ProjectSettings, EveryValueHasAFieldOfItsOwn)
{
    // Each name gets a text of its own and each switch the opposite of its default. Two names
    // sharing a field, or a field that is not read back, would then make the second write differ
    // from the first.
    std::map<std::string, std::string> stored;
    WriteSBOMSettings({}, [&](const std::string& name, const std::string& text) {
        stored[name] = text == "True" ? "False" : text == "False" ? "True" : "text of " + name;
    });
    EXPECT_EQ(stored.size(), 32u);

    std::map<std::string, std::string> written;
    // The call to at() throws for a name that was not written, so a name that is read but not
    // stored fails the test as well.
    WriteSBOMSettings(ReadSBOMSettings([&](const std::string& name) { return stored.at(name); }),
                      [&](const std::string& name, const std::string& text) { written[name] = text; });
    EXPECT_EQ(written, stored);
}

TEST_F(ProjectSettings, NoListedConfigurationMeansAll)
{
    // A list of separators alone names no configuration and so allows every one. Names match
    // without regard to case or outer blanks, and a switch that is off wins over a listed name.
    EXPECT_TRUE((TSBOMGenerationSettings{true, ";;"}).EnabledFor("Debug"));
    EXPECT_TRUE((TSBOMGenerationSettings{true, "Debug; Release"}).EnabledFor(" release "));
    EXPECT_FALSE((TSBOMGenerationSettings{true, "Release"}).EnabledFor("Debug"));
    EXPECT_FALSE((TSBOMGenerationSettings{false, "Release"}).EnabledFor("Release"));
}

TEST_F(ProjectSettings, TheUsersDefaultsFillGapsOrOverwrite)
{
    const TSBOMProjectDefaults defaults{.Supplier = {"Acme", {"https://a", "https://b"}, {{"Ann", ""}}},
                                        .License = " MIT ",
                                        .BsiProfile = true,
                                        .SecurityEmail = "mailto:s@a"};
    TSBOMGenerationSettings settings{.Configurations = "Release", .SupplierURLs = "https://mine"};
    // The supplier counts as one unit: its URL is already set, so neither name nor contacts are
    // filled in and "supplier" is not reported. The second call finds no gaps left and reports
    // nothing.
    EXPECT_THAT(ApplyProjectDefaults(settings, defaults), ElementsAre("license", "bsiProfile", "securityEmail"));
    EXPECT_THAT(ApplyProjectDefaults(settings, defaults), IsEmpty());
    // Assigning reports a default even where the setting already holds that value, as the licence
    // does here. Configurations has no default and keeps "Release".
    EXPECT_THAT(AssignProjectDefaults(settings, defaults),
                ElementsAre("supplier", "license", "bsiProfile", "securityEmail"));
    EXPECT_EQ(settings, (TSBOMGenerationSettings{.Configurations = "Release",
                                                 .BsiProfile = true,
                                                 .License = "MIT",
                                                 .SupplierName = "Acme",
                                                 .SupplierURLs = "https://a;https://b",
                                                 .SupplierContacts = "Ann=",
                                                 .SecurityEmail = "s@a"}));
    // The joined texts must parse back into the same supplier, including the contact without an
    // address, which is stored as "Ann=".
    EXPECT_EQ(SupplierFromSettings(settings.SupplierName, settings.SupplierURLs, settings.SupplierContacts),
              defaults.Supplier);
}

TEST(SecurityContact, TurnsIntoReferencesAndBack)
{
    const TSecurityContact contact{"s@a", "https://a/report", "https://a/security.txt"};
    const std::vector<TSBOMExternalRef> others{{"vcs", "https://v"}, {"Security-Contact", "mailto:second@a"}};
    auto refs = SecurityExternalRefs(contact);
    refs.insert(refs.end(), others.begin(), others.end());
    // Splitting takes the contact's references out of the list it is given. The further
    // Security-Contact entry stays behind instead of replacing s@a, so it is not lost.
    EXPECT_EQ(SplitSecurityRefs(refs), contact);
    EXPECT_EQ(refs, others);
    // A prefix without an address counts as blank, and blank fields yield no reference.
    EXPECT_THAT(SecurityExternalRefs({" mailto: ", " ", ""}), IsEmpty());
}

TEST(SecurityContact, NamesWhatIsMalformed)
{
    // An empty field is no problem, and the scheme may be in upper case.
    EXPECT_THAT(SecurityContactProblems({"mailto:a@b", "HTTP://a", ""}), IsEmpty());
    // Plain http is accepted for the second field in the line above but refused for the third.
    EXPECT_THAT(SecurityContactProblems({"", "ftp://a", "http://a"}), ElementsAre(scpUrl, scpSecurityTxt));
    // In turn: no at sign, nothing before it, nothing after it, two of them, and a blank inside.
    for (const auto* email : {"ab", "@b", "a@", "a@@b", "a b@c"})
        EXPECT_THAT(SecurityContactProblems({email}), ElementsAre(scpEmail)) << email;
}

} // namespace
} // namespace Kelm::Sbom
