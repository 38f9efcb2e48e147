/*
 * Gathers the suite's version facts and those of the loaded plug-ins into one flat record, then
 * loads the module with the dialog and hands it that record. The record holds raw pointers only,
 * so a holder object owns the texts, bitmaps and rows behind them and has to live until the dialog
 * has returned. A failure to find the folder, load the module or find its export ends in a message
 * box.
 */
#include "host/package/Kelm.Main.About.Loader.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.UILanguage.h"
#include "host/contract/Kelm.Main.About.Contract.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Services.h"
#include "platform/os/OsError.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dialogs.h"

#include <deque>

namespace Kelm {
namespace {

constexpr char ExportName[] = "ShowKelmAboutDialog";

/// The record for the dialog, together with everything it points to.
class TAboutRecord
{
public:
    explicit TAboutRecord(const std::vector<TLoadedPlugin>& APlugins)
    {
        // The rows must be complete before Info is filled in, because Info takes the address of
        // the vector's data, and a later push_back could move it.
        for (const auto& [facts, path, icon] : APlugins)
            FRows.push_back({Keep(facts.ProductName), Keep(facts.Version), Keep(facts.WebUrl), Keep(icon)});
        const auto host = GetKelmVersionInfo();
        Info = {.ProductName = Keep(SuiteName),
                .Version = Keep(host.Version),
                .Company = Keep(host.Company),
                .Copyright = Keep(host.Copyright),
                .Website = Keep(host.WebUrl),
                .PluginCount = static_cast<std::int32_t>(FRows.size()),
                .Plugins = FRows.empty() ? nullptr : FRows.data(),
                .LanguageTag = IsGermanUI() ? u"de" : u"en"};
    }

    TKelmAboutInfo Info;

private:
    // A deque leaves its elements in place when it grows at the end, so pointers handed out
    // earlier stay valid. In a vector, a short text stored inside the string object would move
    // with it.
    const char16_t* Keep(std::string_view AText) { return FTexts.emplace_back(ToUtf16(AText)).c_str(); }

    const TBitmap* Keep(const TBitmap& AIcon)
    {
        if (AIcon.Empty())
            return nullptr;
        // The icon is drawn over the window colour, so the dialog gets a picture without
        // transparency. An empty icon becomes null instead.
        auto& opaque = FImages.emplace_back(AIcon.Width(), AIcon.Height());
        opaque.Clear(clWindow);
        opaque.Canvas().Draw(0, 0, AIcon);
        return &opaque;
    }

    std::deque<std::u16string> FTexts;
    std::deque<TBitmap> FImages;
    std::vector<TKelmPluginInfo> FRows;
};

bool Refuse(const std::string& AReason)
{
    MessageDlg(AReason, mtError);
    return false;
}

bool ShowKelmAboutDialog(TWindowHandle AParent, const TKelmAboutInfo& AInfo)
{
    const auto folder = GetOwnModuleDir();
    if (folder.empty()) {
        return Refuse(Loc::Text("About.DllDirUnknown", "Could not load the About DLL: the folder it is expected in "
                                                       "(next to this module) could not be determined."));
    }
    const auto path = (folder + "Kelm_IdeHostForms").append(ModuleExtension);
    TModule module;
    try {
        module = TModule(path);
    } catch (const EOSError& error) {
        return Refuse(Loc::Text("About.LoadFailed", "Could not load the About DLL:") + CrLf + path + CrLf + CrLf +
                      Loc::Format("About.LoadFailedWin32", "Win32 error: %d (%s)", error.ErrorCode,
                                  Loc::SysErrorText(error.ErrorCode).Shown));
    }
    auto* const show = module.Find<TShowKelmAboutDialog>(ExportName);
    if (!show)
        return Refuse(Loc::Format("About.ExportMissing", "Export \"%s\" not found in the About DLL.", ExportName));
    // Any answer but 0 counts as success, so the -1 of the dialog's button gives true.
    return show(AParent, &AInfo) != 0;
}

} // namespace

void ShowAboutKelm(const std::vector<TLoadedPlugin>& APlugins)
{
    const auto ide = IdeService<IOTAServices>();
    // The temporary record lives until the end of this full expression, and so beyond the modal
    // call. Without IDE services the parent handle is 0.
    ShowKelmAboutDialog(ide ? ide->GetParentHandle() : 0, TAboutRecord(APlugins).Info);
}

} // namespace Kelm
