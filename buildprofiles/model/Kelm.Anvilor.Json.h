// The build settings as the service's JSON, and a caller's "data" object applied back onto them. Applying is strict:
// every member is examined, each problem becomes one text naming its JSON path, and nothing changes while there is
// any. What the IDE offers (platforms and configurations, the group's projects) comes from the caller. Main thread.
#pragma once

#include "Kelm.Anvilor.Model.h"

#include "platform/runtime/Json.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Anvilor {

/// What a project offers to its profiles.
struct TProjectOffer
{
    TStringList Platforms; ///< Enabled, written as the IDE writes them.
    TStringList Configs;   ///< Buildable; the common base is not among them.
    std::string BaseConfig;
};

/// A project of the open group.
struct TGroupProjectOffer
{
    std::string Path; ///< Relative to the group file's folder, as group items store it.
    std::string FullPath;
    TStringList Profiles; ///< Empty when the caller did not load them.
};

using TGroupProjectOffers = std::vector<TGroupProjectOffer>;

class TProfileJson
{
public:
    // The writers append their members to an object the caller has begun.

    void WriteProjectList(TJson& AObject, const TProjectSettings& ASettings, const TProjectOffer& AOffer) const;
    void WriteProjectProfile(TJson& AObject, const TProjectSettings& ASettings, const TProjectProfile& AProfile,
                             const TProjectOffer& AOffer) const;
    void WriteGroupList(TJson& AObject, const TGroupSettings& ASettings, const TGroupProjectOffers& AOffers) const;
    void WriteGroupProfile(TJson& AObject, const TGroupSettings& ASettings, const TGroupProfile& AProfile,
                           const TGroupProjectOffers& AOffers) const;
    void WriteNotes(TJson& AObject, const TStringList& ANotes) const;

    /// False with `Errors` and the settings untouched when the data has any problem. Adding a new profile may throw
    /// `EAnvilorError` before anything is written back.
    bool ApplyProjectProfile(const TJson& AData, TProjectSettings& ASettings, std::string_view AName,
                             const TProjectOffer& AOffer);
    bool ApplyGroupProfile(const TJson& AData, TGroupSettings& ASettings, std::string_view AName,
                           const TGroupProjectOffers& AOffers);

    /// Of the last apply, in the order found.
    const TStringList& Errors() const { return FErrors; }

private:
    TStringList FErrors;
};

enum class TProjectLookup { plFound, plNotFound, plAmbiguous };

/// By relative or full path with either separator, then by file name with or without extension if that is unique.
/// AIndex is -1 unless found.
TProjectLookup ResolveGroupProject(std::string_view AText, const TGroupProjectOffers& AOffers, int& AIndex);

} // namespace Kelm::Anvilor
