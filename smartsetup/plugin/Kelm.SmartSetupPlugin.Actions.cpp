// What the plug-in does with an action that the products window asks for: confirm it with the exact command lines,
// start it and prepare its follow-up; or open a product's documentation or help file.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "platform/os/ShellOpen.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Dialogs.h"
#include "smartsetup/engine/Kelm.SmartSetup.ActionSteps.h"
#include "smartsetup/engine/Kelm.SmartSetup.Actions.h"
#include "smartsetup/engine/Kelm.SmartSetup.ProductMeta.h"
#include "smartsetup/engine/Kelm.SmartSetup.Reasons.h"
#include "smartsetup/engine/Kelm.SmartSetup.SbomReport.h"
#include "smartsetup/engine/Kelm.SmartSetup.Settings.h"
#include "smartsetup/engine/Kelm.SmartSetup.Snapshot.h"
#include "smartsetup/plugin/Kelm.SmartSetupPlugin.h"
#include "smartsetup/window/form.SmartSetupProgress.h"

namespace Kelm::SmartSetup {
namespace {

using enum TSmartSetupAction;

constexpr char CrLf[] = "\r\n";

// A range test on the enum's order: the restore actions must stay together between these two, and
// an action placed among them counts as a restore.
bool IsRestore(TSmartSetupAction AAction)
{
    return AAction >= saRestore && AAction <= saRestoreLatestSkipRegister;
}

/// A file name may hold a semicolon; ids are split at it.
std::vector<std::string> IdsOf(TSmartSetupAction AAction, const std::string& AText)
{
    // Blank text gives no ids, which for a restore means that no file was named.
    if (TrimView(AText).empty())
        return {};
    if (ActionTakesFile(AAction))
        return {AText};
    std::vector<std::string> ids;
    // Empty parts are dropped: "a;;b;" gives a and b.
    for (auto& part : Split(AText, ';'))
        if (!part.empty())
            ids.push_back(std::move(part));
    return ids;
}

// An empty handle stands for no parent when the IDE's services cannot be had.
TWindowHandle IdeParentHandle()
{
    const auto services = GetOTAServices();
    return services ? services->GetParentHandle() : TWindowHandle{};
}

} // namespace

void OpenTarget(const std::string& ATarget)
{
    if (TrimView(ATarget).empty()) {
        PluginLogWarning(Loc::FormatBoth("Action.NoTarget", "Nothing to open: no target was given."));
        return;
    }
    PluginLogInfo(Loc::FormatBoth("Action.Opening", "Opening: %s", ATarget));
    // Follows the convention of the Windows ShellExecute call, where only a value above 32 means
    // success: 2 is logged as an error, 42 is not.
    if (const int result = ShellOpen(ATarget); result <= 32)
        PluginLogError(Loc::FormatBoth("Action.OpenFailed", "Could not open %s (code %d).", ATarget, result));
}

// Builds the text from the same action, ids and switch that are later passed to Start, so the
// preview matches what is asked for. A restore needs at least one id, the file name, because front
// is called on the list; ActionRequested turns an empty one away.
std::string TSmartSetupPlugin::ConfirmationQuestion(TSmartSetupAction AAction, const std::vector<std::string>& AIds,
                                                    bool ASbomAfterBuild, const std::string& AFolder) const
{
    auto question = Loc::Text("Action.Confirm", "The following will be run against your TMS SmartSetup installation:") +
                    CrLf + CrLf + ActionPreview(AAction, AIds, ASbomAfterBuild) + CrLf + CrLf +
                    Loc::Format("Action.ConfirmFolder", "Folder: %s", AFolder);
    if (IsRestore(AAction)) {
        // Read here only to inform: a file that cannot be used changes the wording but does not
        // stop the restore.
        const auto info = ReadSnapshot(AIds.front());
        if (info.IsUsable()) {
            const auto listed = static_cast<int>(info.Entries.size());
            // Missing counts entries of the same list, so it cannot exceed listed: 5 entries with
            // 2 unknown here read "The file lists 5 products, 2 of which are not installed here."
            const auto missing = info.CountMissing(InstalledProductIds());
            question += std::string(CrLf) + CrLf +
                        Loc::FormatCount("Restore.Contents", listed, "The file lists %d product",
                                         "The file lists %d products", listed) +
                        Loc::FormatCount("Restore.Missing", missing, ", %d of which is not installed here.",
                                         ", %d of which are not installed here.", missing);
            if (info.EncodingFlawed)
                question += " " + Loc::Text("Restore.EncodingFlawed", "Some bytes in the file are not valid UTF-8 and "
                                                                      "were replaced, so individual product ids may be "
                                                                      "wrong.");
        } else {
            question += std::string(CrLf) + CrLf +
                        Loc::Format("Restore.Unreadable",
                                    "The contents of the file could not be read (%s), so it is unknown how many "
                                    "products it contains.",
                                    SnapshotFailureText(info, AIds.front()));
        }
    }
    if (AAction == saBuildFull)
        question += std::string(CrLf) + CrLf +
                    Loc::Text("Action.FullWarning",
                              "This rebuilds every installed product, including unchanged ones, and can take a long "
                              "time.");
    if (AAction == saUninstall)
        question += std::string(CrLf) + CrLf +
                    Loc::Text("Action.UninstallWarning",
                              "This DELETES the product files from disk and unregisters the product from the IDEs.");
    return question;
}

// Takes a code and a text from the products window and checks in a fixed order: documents, busy,
// folder, action, file name, steps, question. Only after a successful Start are the run's fields
// set, the progress window shown and the loader told that it is busy.
void TSmartSetupPlugin::ActionRequested(int ACode, const std::string& AText)
{
    // Comes before the busy test, so documents can be opened while a run is going on and without
    // an action runner.
    if (ACode == ucOpenDocs || ACode == ucOpenHelpFile)
        return OpenDocumentation(ACode, AText);
    if (!FActions)
        return;
    if (FActions->IsRunning()) {
        PluginLogWarning(RunBusyText(FActions->CurrentStep()));
        return;
    }
    const auto folder = ResolveFolder();
    if (folder.empty()) {
        PluginLogWarning(NoFolderMessage());
        return;
    }
    const auto action = ActionFromUiCode(ACode);
    if (!action) {
        PluginLogError(
            Loc::FormatBoth("Action.Unknown",
                            "The product window asked for action %d, which this plugin does not know - nothing "
                            "was run. This is a programming error in the plugin: the action has no assignment.",
                            ACode));
        return;
    }
    // Read once and used for the steps, the question, the start and the follow-up, so they agree
    // even if the settings file changes while the question is open.
    const bool sbomAfterBuild = NewSmartSetupSettings()->SbomAfterBuild();
    const auto ids = IdsOf(*action, AText);
    if (IsRestore(*action) && ids.empty()) {
        PluginLogWarning(Loc::FormatBoth("Action.NoFileName", "No file name given."));
        return;
    }
    // A question that lists no command would be answered for nothing: the runner refuses such an action and says why.
    if (BuildActionSteps(*action, ids, sbomAfterBuild).empty()) {
        FActions->Start(*action, folder, ids, sbomAfterBuild);
        return;
    }
    // The doctor run is the one action with steps that starts unasked; as its hint below says, it
    // only checks.
    if (*action != saDoctor) {
        const auto question = ConfirmationQuestion(*action, ids, sbomAfterBuild, folder);
        // Uninstall deletes files, so a hasty Enter must not confirm it; for the others Yes is
        // preselected.
        const auto defaultButton = *action == saUninstall ? mrNo : mrYes;
        if (MessageDlg(question, mtConfirmation, {mbYes, mbNo}, {.Default = defaultButton}) != mrYes) {
            PluginLogInfo(Loc::FormatBoth("Action.Cancelled", "The run was not started."));
            return;
        }
    }
    // Both come before Start and before the fields below are overwritten, while those still
    // describe the previous run.
    PollRun();
    CheckRunFinished();
    // Files written from this moment on count as the run's.
    const auto startedAt = SbomRunStart();
    // A refused start leaves the fields below with their earlier values, which is why startedAt
    // waits in a local until then.
    if (!FActions->Start(*action, folder, ids, sbomAfterBuild))
        return;
    if (*action == saDoctor)
        PluginLogInfo(
            Loc::FormatBoth("Doctor.FixHint",
                            "Checking only - nothing is changed. To apply the fixes, run \"tms doctor -fix\" in a "
                            "console in %s: it asks before every change, and those questions cannot be answered "
                            "from within the IDE.",
                            folder));
    FActionChangesPackages = ActionChangesPackages(*action);
    FSbomExpected = ActionProducesSbom(*action, sbomAfterBuild);
    FSbomIds = ActionSbomIds(*action, ids);
    FSbomStartedAt = startedAt;
    PluginLogInfo(Loc::FormatBoth("Action.Started", "The run has been started - output follows."));
    ShowSmartSetupProgress(ActionPreview(*action, ids, sbomAfterBuild), IdeParentHandle(), FActionChangesPackages);
    if (FLoader)
        FLoader->SetBusy(FActions->CurrentStep());
}

// An empty reason means that nothing has gone wrong so far. A target is looked up only while it is
// empty, so by the time meta is used it has been opened. A missing folder is the exception: it
// logs its own message and returns.
void TSmartSetupPlugin::OpenDocumentation(int ACode, const std::string& AProductId)
{
    const auto snapshot = FRefresher ? FRefresher->Snapshot() : TCatalogSnapshot{};
    Loc::TBilingual reason;
    TRef<IProductMeta> meta;
    TProductInfo product;
    if (!snapshot.HasCatalog()) {
        reason = Loc::FormatBoth("Action.NoDocsCatalog", "the product list is not loaded yet");
    } else if (!snapshot.Catalog->TryGetProduct(AProductId, product)) {
        reason = Loc::FormatBoth("Action.NoDocsProduct", "the product is not in the product list");
    } else {
        const auto folder = ResolveFolder();
        if (folder.empty()) {
            PluginLogWarning(NoFolderMessage());
            return;
        }
        // An error text from the reader is passed on as it is; without one the general reason is
        // given.
        if (std::string error; !TryOpenProductMeta(ProductFolder(folder, AProductId), meta, error))
            reason = !error.empty() ? Loc::Untranslated(error)
                                    : Loc::FormatBoth("Action.NoDocsMeta",
                                                      "it has no tmsbuild.yaml - only installed products have one");
    }
    std::string target;
    if (reason.Shown.empty() && ACode == ucOpenDocs) {
        target = meta->DocsUrl();
        if (target.empty())
            reason = MetaRefusalText(meta->DocsRefusal(), meta->RawDocsUrl());
        // Three outcomes: an address, the reason it was refused, or, if there is neither, that
        // none is named.
        if (target.empty() && reason.Shown.empty())
            reason = Loc::FormatBoth("Action.NoDocsUrl", "its tmsbuild.yaml names no documentation address");
    } else if (reason.Shown.empty()) {
        // Any code but ucOpenDocs ends up here; ActionRequested passes just the two.
        target = meta->HelpFilePath();
        if (target.empty())
            reason = MetaRefusalText(meta->HelpFileRefusal(), meta->HelpFile());
        if (target.empty() && reason.Shown.empty())
            reason =
                Loc::FormatBoth("Action.NoHelpFile", "its tmsbuild.yaml names no help file, or the file is missing");
    }
    // The target alone decides, and when it is empty reason has been filled above.
    if (!target.empty())
        OpenTarget(target);
    else
        PluginLogWarning(Loc::FormatBoth("Action.NoDocs", "Nothing to open for %s: %s", AProductId, reason));
}

} // namespace Kelm::SmartSetup
