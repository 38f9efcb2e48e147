// What the products window can ask tms to do, and the command lines that each action runs. Any thread.
#pragma once

#include "smartsetup/engine/Kelm.SmartSetup.Cli.h"

#include <optional>

namespace Kelm::SmartSetup {

struct TActionStep
{
    TTmsArgs Args;
    std::string Caption; ///< The masked command line.
};

enum class TSmartSetupAction {
    saUpdateAll,
    saInstall,
    saBuild,
    saBuildFull,
    saUpdate,
    saUninstall,
    saSbom,
    saSbomForce,
    saPin,
    saUnpin,
    saSnapshot,
    saRestore,
    saRestoreSkipRegister,
    saRestoreLatest,
    saRestoreLatestSkipRegister,
    saDoctor,
};

/// Ids are trimmed; blank ones are left out, and so are ids that may not reach tms as arguments (IsSafeProductId).
/// When ids were given but none of them may, there is nothing to run rather than the command for every product.
std::vector<TActionStep> BuildActionSteps(TSmartSetupAction AAction, const std::vector<std::string>& AIds,
                                          bool ASbomAfterBuild);
TActionStep SbomStep(const std::vector<std::string>& AIds, bool AForce);
/// The captions of the steps, one a line.
std::string ActionPreview(TSmartSetupAction AAction, const std::vector<std::string>& AIds, bool ASbomAfterBuild);
bool ActionChangesPackages(TSmartSetupAction AAction);
bool ActionProducesSbom(TSmartSetupAction AAction, bool ASbomAfterBuild);
std::vector<std::string> ActionSbomIds(TSmartSetupAction AAction, const std::vector<std::string>& AIds);
/// Actions that need a product, or for the snapshot and restore actions a file.
bool ActionNeedsTarget(TSmartSetupAction AAction);
bool ActionTakesFile(TSmartSetupAction AAction);
/// The codes with which the products window asks for a run, as numbers through the loader's mailbox; 0 is never
/// posted. The documentation and the help file are opened, not run.
enum TUiActionCode : int {
    ucUpdateAll = 1,
    ucInstall,
    ucOpenDocs,
    ucOpenHelpFile,
    ucUpdate,
    ucBuild,
    ucBuildFull,
    ucUninstall,
    ucSbom,
    ucSbomForce,
    ucPin,
    ucUnpin,
    ucSnapshot,
    ucRestore,
    ucRestoreSkipRegister,
    ucRestoreLatest,
    ucRestoreLatestSkipRegister,
    ucDoctor,
};

/// Nothing for the two codes that open a document, and for any code the window does not post.
std::optional<TSmartSetupAction> ActionFromUiCode(int ACode);

} // namespace Kelm::SmartSetup
