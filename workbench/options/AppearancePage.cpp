/*
 * Builds the options page for theme and language and stores what the user picked. The dialog
 * creates the frame from the class that the page names and hands it back through FrameCreated,
 * which fills the boxes with the current values. DialogClosed reads the same boxes and acts only
 * when the dialog was accepted. The language is merely written to the settings, whereas the theme
 * goes straight to the theming feature.
 */
#include "workbench/options/AppearancePage.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "workbench/app/Workbench.h"
#include "workbench/theming/Theming.h"

namespace Kelm::Workbench {

namespace {

class TAppearanceFrame : public TFrame
{
public:
    explicit TAppearanceFrame(TComponent* AOwner) : TFrame(AOwner)
    {
        SetName("AppearanceFrame");
        for (auto* box : {&ThemeBox, &LanguageBox}) {
            box->SetStyle(csDropDownList);
            box->SetMinSize(180, 0);
        }
        // The order of the items has to match the theme values: FrameCreated passes CurrentTheme()
        // as the index, and DialogClosed compares the index with thDark.
        ThemeBox.Items().Assign({Tr("Light", "Hell"), Tr("Dark", "Dunkel")});
        // German must stay at index 1, which ShowLanguage sets and DialogClosed reads back as
        // "de".
        LanguageBox.Items().Assign({"English", "Deutsch"});
        auto& note = Make<TLabel>("RestartNote", Tr("Takes effect at the next start.", "Gilt ab dem nächsten Start."));
        for (auto* label : {&note, &SwitchNote}) {
            label->SetFontColor(clGrayText);
            label->SetWordWrap(true);
        }
        SwitchNote.SetVisible(false);
        SetLayout(
            Column({Grid(3, {CaptionOf(ThemeBox), ThemeBox, Space(), CaptionOf(LanguageBox), LanguageBox, Grow(note)}),
                    SwitchNote, Stretch()}));
    }

    /// The box shows the stored language, which a switch on the command line may have set aside for this run.
    void ShowLanguage(bool AStoredGerman)
    {
        LanguageBox.SetItemIndex(AStoredGerman ? 1 : 0);
        const bool german = Language() == TLanguage::lgGerman;
        SwitchNote.SetCaption(german ? Tr("This run is in German, as --language=de asks.",
                                          "Dieser Lauf ist deutsch, weil --language=de es verlangt.")
                                     : Tr("This run is in English, as --language=en asks.",
                                          "Dieser Lauf ist englisch, weil --language=en es verlangt."));
        // With "en" stored and --language=de given, german is true and AStoredGerman false, so the
        // note appears, in German. When both agree it stays hidden.
        SwitchNote.SetVisible(german != AStoredGerman);
    }

    // These initializers run before the constructor's body, which can therefore already style the
    // controls and lay them out.
    TComboBox& ThemeBox = Labeled<TComboBox>(*this, {"ThemeLabel", Tr("Theme:", "Farbschema:")}, "ThemeBox");
    TComboBox& LanguageBox = Labeled<TComboBox>(*this, {"LanguageLabel", Tr("Language:", "Sprache:")}, "LanguageBox");
    TLabel& SwitchNote = Make<TLabel>("SwitchNote");
};

class TAppearancePage : public TInterfacedObject<INTAAddInOptions>
{
public:
    explicit TAppearancePage(TWorkbench& AWorkbench) : FWorkbench(AWorkbench) {}

    std::string GetArea() override { return "Workbench"; }
    std::string GetCaption() override { return Tr("Appearance", "Darstellung"); }
    int GetHelpContext() override { return 0; }
    TFrameClass GetFrameClass() override { return FrameClassOf<TAppearanceFrame>; }
    bool ValidateContents() override { return true; }
    bool IncludeInIDEInsight() override { return true; }

    void FrameCreated(TFrame* AFrame) override
    {
        FFrame = static_cast<TAppearanceFrame*>(AFrame);
        FFrame->ThemeBox.SetItemIndex(CurrentTheme());
        // Any stored value other than "de" selects English.
        FFrame->ShowLanguage(FWorkbench.Desktop().ReadString(SettingsSection, "Language") == "de");
    }

    void DialogClosed(bool AAccepted) override
    {
        // Cancel must leave the settings alone. FFrame is set by now, since the dialog calls this
        // only for pages whose frame it has made.
        if (!AAccepted)
            return;
        FWorkbench.Desktop().WriteString(SettingsSection, "Language",
                                         FFrame->LanguageBox.ItemIndex() == 1 ? "de" : "en");
        FWorkbench.Feature<TTheming>().Choose(FFrame->ThemeBox.ItemIndex() == thDark ? thDark : thLight);
    }

private:
    TWorkbench& FWorkbench;
    TAppearanceFrame* FFrame = nullptr;
};

} // namespace

TRef<INTAAddInOptions> NewAppearancePage(TWorkbench& AWorkbench)
{
    return MakeRef<TAppearancePage>(AWorkbench);
}

} // namespace Kelm::Workbench
