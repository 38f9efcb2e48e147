/*
 * Turns an action and the ids or file name given with it into argument lists for tms, each paired
 * with its masked command line as caption. BuildActionSteps sends snapshot and restore actions to
 * FileSteps and the rest to ProductSteps, then may add a closing SBOM step. An empty list means
 * that nothing may run, and the preview is made from the same list. No state is kept between
 * calls. Several tests compare ranges of TSmartSetupAction, so the order of its values matters
 * here.
 */
#include "smartsetup/engine/Kelm.SmartSetup.ActionSteps.h"

#include "platform/runtime/Text.h"
#include "smartsetup/engine/Kelm.SmartSetup.Model.h"
#include "smartsetup/engine/Kelm.SmartSetup.Servers.h"

#include <algorithm>

namespace Kelm::SmartSetup {
namespace {

using enum TSmartSetupAction;

// Each id is trimmed before the check, so what is checked is exactly what is passed on. Order and
// duplicates stay as given.
std::vector<std::string> CleanIds(const std::vector<std::string>& AIds)
{
    std::vector<std::string> ids;
    for (const auto& id : AIds)
        if (auto trimmed = Trim(id); IsSafeProductId(trimmed))
            ids.push_back(std::move(trimmed));
    return ids;
}

TActionStep Step(TTmsArgs AArgs)
{
    // The caption must be made before the arguments are moved into the step, or it would describe
    // an emptied list.
    auto caption = TmsCommandLineForLog(AArgs);
    return {std::move(AArgs), std::move(caption)};
}

TTmsArgs Command(std::string_view AVerb, const std::vector<std::string>& AIds)
{
    TTmsArgs args{std::string(AVerb)};
    args.insert(args.end(), AIds.begin(), AIds.end());
    return args;
}

/// The file of the snapshot and restore actions: exactly one non-blank element.
std::optional<std::string> TheFile(const std::vector<std::string>& AIds)
{
    // The size is tested first because AIds[0] must exist. A second element rules the list out
    // even when it is blank.
    if (AIds.size() != 1 || TrimView(AIds[0]).empty())
        return std::nullopt;
    return Trim(AIds[0]);
}

// The options follow the file: restore-latest with "s.txt" gives restore, s.txt, -auto-register,
// -latest.
std::vector<TActionStep> FileSteps(std::string_view AVerb, const std::vector<std::string>& AIds,
                                   std::initializer_list<const char*> AOptions)
{
    const auto file = TheFile(AIds);
    if (!file)
        return {};
    TTmsArgs args{std::string(AVerb), *file};
    args.insert(args.end(), AOptions.begin(), AOptions.end());
    return {Step(std::move(args))};
}

/// Ids were given, but none that tms may be passed: the bare command would act on every product instead.
bool AllIdsRefused(const std::vector<std::string>& AIds, const std::vector<std::string>& ACleanIds)
{
    // No ids, or only blank ones, do not count as refused: a build without ids is a valid request.
    return ACleanIds.empty() &&
           std::any_of(AIds.begin(), AIds.end(), [](const auto& AId) { return !TrimView(AId).empty(); });
}

std::vector<TActionStep> ProductSteps(TSmartSetupAction AAction, const std::vector<std::string>& AIds)
{
    const auto ids = CleanIds(AIds);
    // For verbs that must name a product. A bare "update" is what saUpdateAll runs, so saUpdate
    // with no usable id must yield no step instead.
    const auto unlessEmpty = [&](std::string_view AVerb) {
        return ids.empty() ? std::vector<TActionStep>{} : std::vector{Step(Command(AVerb, ids))};
    };
    const bool refused = AllIdsRefused(AIds, ids);
    switch (AAction) {
    case saUpdateAll:
        // The ids play no part here, and the order counts: tms updates itself before it updates
        // the products.
        return {Step({"self-update"}), Step({"update"})};
    case saInstall:
        return unlessEmpty("install");
    case saBuild:
        return refused ? std::vector<TActionStep>{} : std::vector{Step(Command("build", ids))};
    case saBuildFull: {
        if (refused)
            return {};
        auto args = Command("build", ids);
        args.push_back("-full");
        return {Step(std::move(args))};
    }
    case saUpdate:
        return unlessEmpty("update");
    case saUninstall: {
        // Only the first id is used. If it is blank or refused there is no step, even when a later
        // one would pass.
        const auto first = AIds.empty() ? std::string() : Trim(AIds.front());
        return IsSafeProductId(first) ? std::vector{Step({"uninstall", first})} : std::vector<TActionStep>{};
    }
    case saSbom:
    case saSbomForce:
        return refused ? std::vector<TActionStep>{} : std::vector{SbomStep(ids, AAction == saSbomForce)};
    case saPin:
        return unlessEmpty("pin");
    case saUnpin:
        return unlessEmpty("unpin");
    case saDoctor:
        return {Step({"doctor"})};
    default:
        return {};
    }
}

} // namespace

TActionStep SbomStep(const std::vector<std::string>& AIds, bool AForce)
{
    auto ids = CleanIds(AIds);
    // An empty list widens to "*", also when every id was refused. Callers therefore rule that
    // case out first: ProductSteps by its refused flag, BuildActionSteps by asking for a step
    // before it adds this one.
    if (ids.empty())
        ids.push_back("*");
    auto args = Command("sbom-generate", ids);
    if (AForce)
        args.push_back("-force");
    return Step(std::move(args));
}

std::vector<TActionStep> BuildActionSteps(TSmartSetupAction AAction, const std::vector<std::string>& AIds,
                                          bool ASbomAfterBuild)
{
    std::vector<TActionStep> steps;
    switch (AAction) {
    case saSnapshot:
        return FileSteps("snapshot", AIds, {});
    case saRestore:
        return FileSteps("restore", AIds, {"-auto-register"});
    case saRestoreSkipRegister:
        return FileSteps("restore", AIds, {"-skip-register"});
    case saRestoreLatest:
        return FileSteps("restore", AIds, {"-auto-register", "-latest"});
    case saRestoreLatestSkipRegister:
        return FileSteps("restore", AIds, {"-skip-register", "-latest"});
    default:
        steps = ProductSteps(AAction, AIds);
    }
    // Covers update-all, install, both builds and update, which stand together in the enum; a
    // value inserted among them would count as a build too.
    const bool builds = AAction >= saUpdateAll && AAction <= saUpdate;
    // Building "a" gives build a, then sbom-generate a -force. Update-all drops the ids, so its
    // SBOM step gets "*". Without a main step no SBOM step is added.
    if (builds && ASbomAfterBuild && !steps.empty())
        steps.push_back(SbomStep(AAction == saUpdateAll ? std::vector<std::string>{} : AIds, true));
    return steps;
}

std::string ActionPreview(TSmartSetupAction AAction, const std::vector<std::string>& AIds, bool ASbomAfterBuild)
{
    TStringArray captions;
    for (const auto& step : BuildActionSteps(AAction, AIds, ASbomAfterBuild))
        captions.push_back(step.Caption);
    return Join(captions, "\r\n");
}

// Lists the actions that leave packages alone, so a new action counts as changing them until it is
// named here.
bool ActionChangesPackages(TSmartSetupAction AAction)
{
    switch (AAction) {
    case saSbom:
    case saSbomForce:
    case saPin:
    case saUnpin:
    case saSnapshot:
    case saDoctor:
        return false;
    default:
        return true;
    }
}

bool ActionProducesSbom(TSmartSetupAction AAction, bool ASbomAfterBuild)
{
    if (AAction == saSbom || AAction == saSbomForce)
        return true;
    // The same range as in BuildActionSteps; the two must change together. The ids are not looked
    // at, so true does not promise that there are steps.
    return ASbomAfterBuild && AAction >= saUpdateAll && AAction <= saUpdate;
}

std::vector<std::string> ActionSbomIds(TSmartSetupAction, const std::vector<std::string>& AIds)
{
    return AIds;
}

// Builds and SBOM actions are not listed because they also run without ids.
bool ActionNeedsTarget(TSmartSetupAction AAction)
{
    switch (AAction) {
    case saInstall:
    case saUpdate:
    case saUninstall:
    case saPin:
    case saUnpin:
        return true;
    default:
        return ActionTakesFile(AAction);
    }
}

bool ActionTakesFile(TSmartSetupAction AAction)
{
    return AAction >= saSnapshot && AAction <= saRestoreLatestSkipRegister;
}

// The codes cannot be cast: ucInstall is 2, which as an action would be saBuild, and ucOpenDocs is
// 3, the value of saBuildFull.
std::optional<TSmartSetupAction> ActionFromUiCode(int ACode)
{
    switch (ACode) {
    case ucUpdateAll:
        return saUpdateAll;
    case ucInstall:
        return saInstall;
    case ucUpdate:
        return saUpdate;
    case ucBuild:
        return saBuild;
    case ucBuildFull:
        return saBuildFull;
    case ucUninstall:
        return saUninstall;
    case ucSbom:
        return saSbom;
    case ucSbomForce:
        return saSbomForce;
    case ucPin:
        return saPin;
    case ucUnpin:
        return saUnpin;
    case ucSnapshot:
        return saSnapshot;
    case ucRestore:
        return saRestore;
    case ucRestoreSkipRegister:
        return saRestoreSkipRegister;
    case ucRestoreLatest:
        return saRestoreLatest;
    case ucRestoreLatestSkipRegister:
        return saRestoreLatestSkipRegister;
    case ucDoctor:
        return saDoctor;
    default:
        return std::nullopt;
    }
}

} // namespace Kelm::SmartSetup
