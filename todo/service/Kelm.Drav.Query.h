// A question about the whole list: its arguments, checked and completed with the defaults of its view. Plain data; any
// thread.
#pragma once

#include "platform/runtime/Text.h"
#include "todo/model/Kelm.Drav.Vocabulary.h"

namespace Kelm::Drav {

struct TDravQuery
{
    TStringArray Statuses{};
    TStringArray Readiness{};
    TStringArray Priorities{};
    std::string Category{};
    std::string Owner{};
    std::string Text{};
    std::string LinkType{};
    std::string LinkTarget{};
    std::string PendingKind{};
    std::string View{};
    std::string Sort{};
    int ChangedWithinDays = 0;
    int Limit = 0;
    bool Full = false;

    /// Everything that is wrong with the arguments as they were passed.
    TProblem Validate() const;
    /// Trims the texts, brings the words into lower case and fills in what the view implies.
    void Normalize();
};

} // namespace Kelm::Drav
