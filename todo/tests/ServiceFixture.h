// A real manager over a scratch project, with the log and the change events recorded.
#pragma once

#include "tests/support/TestSupport.h"
#include "todo/service/Kelm.Drav.Manager.h"

#include <gmock/gmock.h>

#include <atomic>

namespace Kelm::Drav {

class TServiceFixture : public testing::Test
{
protected:
    TServiceFixture();

    /// Adds a to-do and returns its id.
    std::string Add(const std::string& ATitle = "", const std::string& APriority = "");
    std::string SetStatus(const std::string& AId, const std::string& AStatus, TDravChangeSource ASource = dcsIde,
                          bool AOverride = false);

    /// Writes a file of the to-do folder behind the service's back.
    void Put(const std::string& AFileName, std::string_view ABytes) const;
    TJson Stored(const std::string& AId) const;
    /// The bytes of every file in the to-do folder, by name.
    std::map<std::string, std::string> Files() const;
    /// The ids in list order, separated by blanks.
    std::string Order();

    Testing::TScratchFolder Project;
    std::string ActiveProject = Project.Path("Shop.dproj");
    /// The lines that the service logged, as agents read them.
    TStringArray Log;
    std::atomic<int> Events = 0;
    TRef<TDravikManager> Service;
};

/// The member "error" of a reply; empty on success.
std::string ErrorOf(const std::string& AReply);
/// One member of each object of an array, separated by blanks.
std::string Pluck(const TJson& AArray, std::string_view AMember = "id");
std::string MemberNames(const TJson& AObject);

} // namespace Kelm::Drav
