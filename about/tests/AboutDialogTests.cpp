/*
 * Tests the about dialog from outside, through the function exported by the loaded library. Show
 * opens it modally and hands the open form to a callback, which reads captions, sends input or
 * clicks, and then returns the function's result. Controls are found by name, so renaming one
 * breaks the tests that use it. The fixture loads the library for each test and checks at the end
 * that it is no longer mapped.
 */
#include "host/contract/Kelm.Main.About.Contract.h"
#include "platform/os/Module.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Pages.h"
#include "platform/ui/testing/UiTest.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace Kelm {
namespace {

using testing::Contains;
using testing::IsSupersetOf;
using Testing::Named;

/// Every caption in the dialog, on whichever page.
std::vector<std::string> Captions(const TForm& AForm)
{
    std::vector<std::string> captions{AForm.Caption()};
    for (const auto& window : WindowRegistry::Descendants(AForm.Handle()))
        captions.push_back(window.Title);
    return captions;
}

/// The record's language as the run asks for it, for the tests that check no wording.
const char16_t* RunLanguage()
{
    return Testing::RunInGerman() ? u"de" : u"en";
}

class AboutDialog : public Testing::TUiTest
{
protected:
    ~AboutDialog() override
    {
        // The opener may hold references to locals of the test, which are gone by now.
        SetDesktopOpener({});
        // Unloaded by hand, because the member's own destructor would run only after the check
        // below.
        Module.Unload();
        Testing::Pump();
        EXPECT_FALSE(IsModuleMapped(Path));
    }

    int Show(const TKelmAboutInfo* AInfo, const std::function<void(TForm&)>& AUse)
    {
        // Must exist before the call, which does not return until the dialog closes.
        const Testing::TModalAnswer answer(AUse);
        return Module.Find<TShowKelmAboutDialog>("ShowKelmAboutDialog")(0, AInfo);
    }

    std::vector<std::string> CaptionsFor(const TKelmAboutInfo* AInfo)
    {
        std::vector<std::string> captions;
        Show(AInfo, [&](TForm& form) { captions = Captions(form); });
        return captions;
    }

    /// A record of nothing but the run's language.
    const TKelmAboutInfo Record{.LanguageTag = RunLanguage()};
    // Declared before Module, whose initializer reads it.
    const std::string Path = Testing::BinPath("Kelm_IdeHostForms.so");
    TModule Module{Path};
};

// A record that is missing, too short or of another language shows the English defaults in every run.
TEST_F(AboutDialog, ShowsDefaultsForAMissingOrShortRecord)
{
    const TKelmAboutInfo tooShort{.StructSize = 63, .Version = u"1", .LanguageTag = u"de"};
    // Long enough, but the rows are null despite the count of 3; "de-DE" is not exactly "de", so
    // the texts stay English.
    const TKelmAboutInfo withoutRows{.PluginCount = 3, .LanguageTag = u"de-DE"};
    for (const auto* info : {static_cast<const TKelmAboutInfo*>(nullptr), &tooShort, &withoutRows})
        EXPECT_THAT(CaptionsFor(info),
                    IsSupersetOf({"About Kelm", "Kelm Tool-Suite", "Version ?", "No plugins registered."}));
}

TEST_F(AboutDialog, SpeaksTheLanguageOfEachCall)
{
    const TKelmPluginInfo unnamed;
    // Upper case counts as German too, and the second call must go back to English within the same
    // loaded library.
    TKelmAboutInfo info{.PluginCount = 1, .Plugins = &unnamed, .LanguageTag = u"DE"};
    EXPECT_THAT(CaptionsFor(&info), IsSupersetOf({"Über Kelm", "Erweiterungen für die Delphi-IDE", "Schließen",
                                                  "(unbenanntes Plugin)   v?"}));
    info.LanguageTag = u"en";
    EXPECT_THAT(CaptionsFor(&info), Contains("(unnamed plugin)   v?"));
}

TEST_F(AboutDialog, TellsItsButtonFromTheCloseBox)
{
    for (const int key : {vkEscape, vkReturn})
        EXPECT_EQ(Show(&Record, [&](TForm& form) { SendKey(form, key); }), -1) << key;
    EXPECT_EQ(Show(&Record, [](TForm& form) { form.Close(); }), 0);
}

TEST_F(AboutDialog, OpensOnlyWebAndMailAddresses)
{
    std::vector<std::string> opened;
    SetDesktopOpener([&](const std::string& target) { return opened.push_back(target), true; });
    // The scheme is matched without regard to case. The other two addresses must leave no trace in
    // the exact list below.
    for (const auto website : {u"HTTPS://example.org/?a&b", u"/bin/sh", u"file:///bin/sh"}) {
        const TKelmAboutInfo info{.Website = website, .LanguageTag = RunLanguage()};
        Show(&info, [](TForm& form) { Testing::ClickOn(Named<TControl>(form, "lblWebsite")); });
    }
    Show(&Record, [](TForm& form) { Testing::ClickOn(Named<TControl>(form, "lblEmail")); });
    EXPECT_THAT(opened, testing::ElementsAre("HTTPS://example.org/?a&b", "mailto:info@quarnel.example"));
}

TEST_F(AboutDialog, TheLogoStandsOnTheGroundOfTheTheme)
{
    Testing::InEachTheme([&](TTheme ATheme) {
        Show(&Record, [&](TForm& form) {
            // Resolved to RGB first, since what a system colour stands for depends on the theme.
            EXPECT_EQ(ColorToRGB(Named<TControl>(form, "Logo").Color()), ColorToRGB(form.Color())) << ATheme;
            Testing::SaveScreenshot(form, ATheme == thDark ? "about-dark" : "about-light");
        });
    });
}

TEST_F(AboutDialog, TheWheelScrollsThePluginsOnlyWhileTheyAreInFront)
{
    TBitmap icon(48, 48);
    icon.Clear(clTeal);
    const std::vector<TKelmPluginInfo> rows(10, {u"Plugin", u"1.0", u"https://example.org", &icon});
    const TKelmAboutInfo info{.PluginCount = 10, .Plugins = rows.data(), .LanguageTag = RunLanguage()};
    Show(&info, [](TForm& form) {
        auto& box = Named<TScrollBox>(form, "sbPlugins");
        // Turned over the header, outside the list, so the form itself has to pass the movement
        // on.
        const auto turnWheel = [&] { SendMouseWheel(Named<TControl>(form, "lblProduct"), {2, 2}, -120); };
        turnWheel();
        Named<TPageControl>(form, "pgcContent").Choose(1);
        Testing::Pump();
        // The tenth row starts below the margin and nine rows with their gaps: 8 + 9 * (56 + 8) =
        // 584.
        EXPECT_EQ(box.Controls().at(9)->Top(), 584);
        turnWheel();
        // The turn made before the page was chosen must not count, or this would be 240.
        EXPECT_EQ(box.ScrollPos().Y, 120);
        Testing::SaveScreenshot(form, "about-ten-plugins");
    });
}

} // namespace
} // namespace Kelm
