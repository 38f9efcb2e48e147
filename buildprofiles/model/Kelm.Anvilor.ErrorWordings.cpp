/*
 * Gathers the error wordings of the service, the store, the tools, the project lookup and the
 * model's findings into one table, and reads an English error back through it into the windows'
 * language. The table is built on the first request and then shared by later calls.
 */
#include "buildprofiles/model/Kelm.Anvilor.ErrorWordings.h"

#include "buildprofiles/model/Kelm.Anvilor.Model.Findings.h"
#include "common/ide/Kelm.OTAHelper.GroupProject.h"

#include <iterator>

namespace Kelm::Anvilor {
namespace {

/// The findings' texts under the keys that their translator asks for, after the fixed wordings.
std::vector<Loc::TWording> AllWordings()
{
    using namespace ServiceErrors;
    using namespace StoreErrors;
    // The order matters, as the wordings are tried from the front. Required ("%s is required.")
    // also fits the fixed text "profile is required.", so it has to come after ProfileRequired and
    // NewNameRequired.
    std::vector<Loc::TWording> all = {NotMainThread,
                                      RunActive,
                                      ModalOpen,
                                      DataNotObject,
                                      NotWritten,
                                      InvalidMode,
                                      NoWindow,
                                      CannotStart,
                                      NoRun,
                                      ServiceErrors::ProjectRequired,
                                      ProjectAmbiguous,
                                      ProjectNotInGroup,
                                      NoGroup,
                                      NoGroupProfile,
                                      NoProjectProfile,
                                      NoProfiles,
                                      NoFileStorage,
                                      NewerSchema,
                                      SectionFailed,
                                      ToolErrors::ProjectRequired,
                                      ToolErrors::ProfileRequired,
                                      ToolErrors::NewNameRequired,
                                      ToolErrors::DataRequired,
                                      ToolErrors::WaitSeconds,
                                      ToolErrors::NotLoaded,
                                      Required};
    // A project opened without a group is looked up as the other plug-ins look up a project of the group.
    all.insert(all.end(), std::begin(GroupProjectErrors::All), std::end(GroupProjectErrors::All));
    // Static because a wording only refers to its text: these strings are built at run time and
    // must outlive the table that points into them.
    static const auto findings = [] {
        std::vector<std::pair<std::string, std::string>> texts;
        // Relies on the finding kinds being numbered from 0 without gaps up to FindingKindCount.
        for (int kind = 0; kind < FindingKindCount; ++kind)
            texts.emplace_back("Finding." + FindingKindName(TFindingKind(kind)),
                               FindingEnglishText(TFindingKind(kind)));
        return texts;
    }();
    for (const auto& [key, english] : findings)
        all.push_back({key, english});
    return all;
}

} // namespace

std::span<const Loc::TWording> BuildProfileErrorWordings()
{
    // Initialised once, even when threads call at the same time. The returned span stays valid
    // because the vector is not changed afterwards.
    static const auto all = AllWordings();
    return all;
}

Loc::TBilingual BuildProfileErrorText(std::string_view AEnglish)
{
    return Loc::ReadBack(BuildProfileErrorWordings(), AEnglish);
}

} // namespace Kelm::Anvilor
