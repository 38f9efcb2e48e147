#include "common/monitor/KelmLib.FileSystemMonitor.Watch.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"

#include <algorithm>
#include <utility>

namespace Kelm::Monitor {
namespace {

// The system does not say which attribute changed, and the time of the last write is one of them.
constexpr int AttributeFilters = nfAttributes | nfLastWrite | nfLastAccess | nfCreation | nfSecurity;

bool IsFile(const TRegistration& ARegistration)
{
    return ARegistration.Scope == TScope::scFile;
}

TFileChangeType ChangeTypeOf(TFolderEventKind AKind)
{
    switch (AKind) {
    case TFolderEventKind::feAdded:
        return fcAdded;
    case TFolderEventKind::feRemoved:
        return fcRemoved;
    case TFolderEventKind::feRenamedOld:
        return fcRenamedOld;
    case TFolderEventKind::feRenamedNew:
        return fcRenamedNew;
    default:
        return fcModified;
    }
}

} // namespace

TWatchedPath::TWatchedPath(std::string_view APath)
    : Given(ExpandFileName(APath)), Reported(ResolvePathCase(Given)), Real(RealPath(Reported))
{}

TWatch::TWatch(TWatchId AId, std::string ADirectory, int ABufferSize)
    : FId(AId), FDirectory(std::move(ADirectory)), FBufferSize(ABufferSize)
{}

bool TWatch::WatchSubtree() const
{
    return std::ranges::count(FRegistrations, TScope::scSubtree, &TRegistration::Scope) > 0;
}

bool TWatch::Holds(std::uint64_t ARegistration) const
{
    return std::ranges::count(FRegistrations, ARegistration, &TRegistration::Id) > 0;
}

void TWatch::Add(TRegistration ARegistration, std::uint8_t AFilter)
{
    const bool seesMore = IsUnused() || (ARegistration.Scope == TScope::scSubtree && !WatchSubtree());
    const auto place = IsFile(ARegistration) ? FRegistrations.end() : std::ranges::find_if(FRegistrations, IsFile);
    FRegistrations.insert(place, std::move(ARegistration));
    FFilter |= AFilter;
    if (seesMore)
        FKnown.merge(List());
}

std::vector<TRegistration>::const_reverse_iterator TWatch::Find(const TRegistration& ARegistration) const
{
    return std::find_if(FRegistrations.crbegin(), FRegistrations.crend(), [&](const auto& entry) {
        return entry.Handler == ARegistration.Handler && IsFile(entry) == IsFile(ARegistration) &&
               entry.Path.IsSameAs(ARegistration.Path);
    });
}

bool TWatch::Has(const TRegistration& ARegistration) const
{
    return Find(ARegistration) != FRegistrations.crend();
}

bool TWatch::Remove(const TRegistration& ARegistration)
{
    const auto found = Find(ARegistration);
    if (found == FRegistrations.crend())
        return false;
    FRegistrations.erase(std::prev(found.base()));
    return true;
}

bool TWatch::Wants(TFileChangeType AChangeType, bool AIsDirectory) const
{
    return FFilter & (AChangeType == fcModified ? nfSize | nfLastWrite : AIsDirectory ? nfDirName : nfFileName);
}

std::optional<TChange> TWatch::Accept(const TFolderEvent& AEvent)
{
    FGone = FGone || AEvent.Kind == TFolderEventKind::feFolderGone;
    FOverflowed = FOverflowed || AEvent.Kind == TFolderEventKind::feOverflow;

    const auto type = ChangeTypeOf(AEvent.Kind);
    const bool isAttribute = AEvent.Kind == TFolderEventKind::feAttributes;
    const bool wanted = isAttribute ? FFilter & AttributeFilters : Wants(type, AEvent.IsDirectory);
    if (FGone || FOverflowed || !wanted || AEvent.Path.size() <= FDirectory.size())
        return std::nullopt;

    FWaitingBytes += static_cast<std::int64_t>(AEvent.Path.size() - FDirectory.size());
    FOverflowed = FWaitingBytes > FBufferSize;
    return FOverflowed ? std::nullopt : std::optional(TChange{FId, AEvent.Path, type, AEvent.IsDirectory});
}

void TWatch::Resolve(const TChange& AChange, std::vector<TCall>& ACalls)
{
    if (AChange.ChangeType == fcRemoved || AChange.ChangeType == fcRenamedOld)
        FKnown.erase(AChange.Path);
    else
        FKnown.emplace(AChange.Path, AChange.IsDirectory);

    const auto name = std::string_view(AChange.Path).substr(IncludeTrailingPathDelimiter(FDirectory).size());
    const bool inSubfolder = name.find('/') != name.npos;
    for (const auto& entry : FRegistrations) {
        if (IsFile(entry) ? entry.Path.Real != AChange.Path : inSubfolder && entry.Scope != TScope::scSubtree)
            continue;
        auto path =
            IsFile(entry) ? entry.Path.Reported : IncludeTrailingPathDelimiter(entry.Path.Reported).append(name);
        ACalls.push_back({entry.Id, entry.Handler, std::move(path), AChange.ChangeType});
    }
}

void TWatch::CatchUp(std::vector<TCall>& ACalls)
{
    FWaitingBytes = 0;
    if (std::exchange(FOverflowed, false) && !FGone)
        Rescan(ACalls);
}

bool TWatch::ReportEnd(std::vector<TCall>& ACalls)
{
    if (!FGone || std::exchange(FEndReported, true))
        return false;
    for (const auto& entry : FRegistrations)
        ACalls.push_back({entry.Id, entry.Handler, entry.Path.Reported, fcRemoved});
    return true;
}

TWatch::TListing TWatch::List() const
{
    TListing listing;
    WalkDirectory(FDirectory, [&, subtree = WatchSubtree()](const TDirectoryEntry& entry) {
        listing.emplace(entry.Path, entry.IsDirectory && !entry.IsLink);
        return subtree && !entry.IsLink ? TWalkAction::waContinue : TWalkAction::waSkipFolder;
    });
    return listing;
}

void TWatch::Rescan(std::vector<TCall>& ACalls)
{
    const auto before = std::exchange(FKnown, {});
    auto now = List();
    const auto report = [&](const std::string& path, TFileChangeType type, bool isDirectory) {
        if (Wants(type, isDirectory))
            Resolve({FId, path, type, isDirectory}, ACalls);
    };
    for (const auto& [path, isDirectory] : before) {
        if (!now.contains(path))
            report(path, fcRemoved, isDirectory);
    }
    for (const auto& [path, isDirectory] : now) {
        if (!before.contains(path) && Wants(fcAdded, isDirectory))
            report(path, fcAdded, isDirectory);
        else if (!isDirectory)
            report(path, fcModified, isDirectory);
    }
    FKnown = std::move(now);
}

} // namespace Kelm::Monitor
