#include "buildprofiles/model/Kelm.Anvilor.ErrorWordings.h"
#include "mcp/tests/support/McpWorkbench.h"
#include "tests/support/WordingChecks.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

/// Pins German: the Kelm tab shows the build-profile tools' errors, and the service's, in German while agents read
/// them in English.
class BuildProfileToolsInGerman : public TMcpWorkbenchTest
{
protected:
    BuildProfileToolsInGerman() : TMcpWorkbenchTest(TJson::Object(), {.Language = Workbench::TLanguage::lgGerman})
    {
        Ide.Open(Example.Group());
    }

    void SetProfile(const char* AProfile)
    {
        Succeed("buildprofile_set",
                TJson::Object(
                    {{"project", "Invoice"},
                     {"profile", AProfile},
                     {"data", TJson::Object({{"cells", TJson::Array({TJson::Object(
                                                           {{"platform", "Linux64"}, {"config", "Debug"}})})}})}}));
    }
};

TEST_F(BuildProfileToolsInGerman, AnErrorShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    SetProfile("Alpha");
    SetProfile("Beta");
    struct TCase
    {
        const char* Tool;
        TJson Arguments;
        const char *English, *German;
    };
    const TCase cases[] = {
        // The MCP server's own refusals, before the service is asked.
        {"buildprofile_list", TJson::Object({{"project", " "}}),
         "project is required - a project of the open project group, or \"GROUP\" for the group itself.",
         "project ist erforderlich - ein Projekt der offenen Projektgruppe, oder \"GROUP\" für die Gruppe selbst."},
        {"buildprofile_run", TJson::Object({{"project", "Invoice"}, {"profile", "Alpha"}, {"waitSeconds", 1801}}),
         "waitSeconds must be a whole number from 0 to 1800, not \"1801\".",
         "waitSeconds muss eine ganze Zahl von 0 bis 1800 sein, nicht \"1801\"."},
        {"buildprofile_set",
         TJson::Object(
             {{"project", "Invoice"},
              {"profile", "Alpha"},
              {"data", TJson::Object({{"versionInfo", TJson::Object({{"Comments", std::string(5000, 'c')}})}})}}),
         "Profile \"Alpha\" was not written.", "Das Profil \"Alpha\" wurde nicht geschrieben."},
        // The service's refusals; the names and paths in them stay as they are.
        {"buildprofile_get", TJson::Object({{"project", "Nowhere"}, {"profile", "Alpha"}}),
         "Project \"Nowhere\" is not part of the open project group (projects: ",
         "Das Projekt \"Nowhere\" gehört nicht zur offenen Projektgruppe (Projekte: "},
        {"buildprofile_get", TJson::Object({{"project", "Invoice"}, {"profile", "Gone"}}),
         "Project \"Invoice.dproj\" has no profile \"Gone\" (profiles: Alpha, Beta).",
         "Das Projekt \"Invoice.dproj\" hat kein Profil \"Gone\" (Profile: Alpha, Beta)."},
        {"buildprofile_get", TJson::Object({{"project", "GROUP"}, {"profile", "Gone"}}),
         "The project group has no profile \"Gone\" (profiles: (none)).",
         "Die Projektgruppe hat kein Profil \"Gone\" (Profile: (keine))."},
        {"buildprofile_set", TJson::Object({{"project", "Invoice"}, {"profile", "Alpha"}, {"data", "[1]"}}),
         "data must be a JSON object.", "data muss ein JSON-Objekt sein."},
        {"buildprofile_run", TJson::Object({{"project", "Invoice"}, {"profile", "Alpha"}, {"mode", "Rebuild"}}),
         "mode \"Rebuild\" is not valid (allowed: Clean, Make, Build).",
         "Der Modus \"Rebuild\" ist ungültig (erlaubt: Clean, Make, Build)."},
        {"buildprofile_cancel", TJson::Object(), "No build run is active.", "Es ist kein Build-Lauf aktiv."},
        // A problem of the profiles' model, in the words of the plug-in's windows.
        {"buildprofile_rename", TJson::Object({{"project", "Invoice"}, {"profile", "Alpha"}, {"newName", "beta"}}),
         "A profile named \"Beta\" already exists.", "Ein Profil \"Beta\" gibt es schon."}};
    for (const auto& [tool, arguments, english, german] : cases) {
        const auto line = FailedCallLine(tool, arguments, english);
        EXPECT_THAT(line, HasSubstr("ms) - " + std::string(german))) << english;
        EXPECT_THAT(line, testing::Not(HasSubstr(english)));
    }
}

/// Each wording has its German text with the same values, and a text made from it is read back by that wording rather
/// than by a wider one that would also fit it.
TEST(BuildProfileErrorWordings, EveryOneReadsBackInGerman)
{
    ExpectEachWordingReadsBackInGerman(Anvilor::BuildProfileErrorWordings(), Anvilor::BuildProfileErrorText);
}

} // namespace
} // namespace Kelm::Testing
