/*
 * Turns a snapshot file into a TSnapshotInfo without letting a std::exception out. ReadSnapshot
 * checks that the file exists and hands it to ReadEntries, which walks the YAML list under
 * products and calls ReadEntry for each item. Trouble ends up in Failure, with ErrorText only for
 * an exception, so callers test IsUsable before they rely on Entries. CountMissing then compares
 * the entries with a list of installed ids.
 */
#include "smartsetup/engine/Kelm.SmartSetup.Snapshot.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/yaml/uKvYaml.h"
#include "platform/os/Files.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "smartsetup/engine/Kelm.SmartSetup.Cli.h"

#include <algorithm>

namespace Kelm::SmartSetup {
namespace {

using namespace Yaml;

std::string TrimmedText(const TkvYamlRec& ANode, std::string_view APath)
{
    // An id with a plain or missing value still gives an entry, just without version and server.
    if (!ANode.Exists() || !ANode.TryGetMap())
        return {};
    return Trim(ANode.GetByPath(APath).TryGet<std::string>().value_or(""));
}

/// The item's first key that is not blank names the product.
bool ReadEntry(const TkvYamlRec& AItem, TSnapshotEntry& AEntry)
{
    const auto* map = AItem.Exists() ? AItem.TryGetMap() : nullptr;
    if (!map)
        return false;
    for (const auto& entry : *map)
        if (auto id = Trim(entry.Name); !id.empty()) {
            AEntry = {std::move(id), TrimmedText(entry.Value, "version"), TrimmedText(entry.Value, "server")};
            return true;
        }
    return false;
}

void ReadEntries(std::string_view AFileName, TSnapshotInfo& AInfo)
{
    // The flag goes straight into AInfo, so it survives when the parser throws afterwards.
    const TkvYamlMap root(ReadUtf8TextFile(AFileName, AInfo.EncodingFlawed));
    const auto products = root.GetChild("products");
    if (!products.Exists()) {
        AInfo.Failure = TSnapshotFailure::sfNoProducts;
        return;
    }
    const auto* items = products.TryGetSeq();
    if (!items) {
        AInfo.Failure = TSnapshotFailure::sfProductsNotList;
        return;
    }
    // Items without a usable id are skipped silently; only a list that yields none is a failure.
    for (const auto& item : *items)
        if (TSnapshotEntry entry; ReadEntry(item.Value, entry))
            AInfo.Entries.push_back(std::move(entry));
    if (AInfo.Entries.empty())
        AInfo.Failure = TSnapshotFailure::sfNoEntries;
}

} // namespace

int TSnapshotInfo::CountMissing(const std::vector<std::string>& AInstalledIds) const
{
    // Counts entries, not distinct ids: entries A, B, B against an installed " a " give 2.
    return static_cast<int>(std::count_if(Entries.begin(), Entries.end(), [&](const TSnapshotEntry& AEntry) {
        return std::none_of(AInstalledIds.begin(), AInstalledIds.end(),
                            [&](const std::string& AId) { return SameText(Trim(AId), AEntry.Id); });
    }));
}

TSnapshotInfo ReadSnapshot(std::string_view AFileName)
{
    TSnapshotInfo info;
    if (!FileExists(AFileName)) {
        info.Failure = TSnapshotFailure::sfFileNotFound;
        return info;
    }
    try {
        ReadEntries(AFileName, info);
    } catch (const std::exception& error) {
        // An exception halfway may leave entries behind, and a partial list must not pass for the
        // whole.
        info.Entries.clear();
        info.Failure = TSnapshotFailure::sfException;
        info.ErrorText = Loc::DescribeError(error).Shown;
    }
    return info;
}

} // namespace Kelm::SmartSetup
