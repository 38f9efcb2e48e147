// Tells the user that the rules file is faulty: once for each state of the file, and only when it disturbs nobody.
// Main thread only.
#pragma once

#include "platform/ui/core/Component.h"
#include "todo/model/Kelm.Drav.Vocabulary.h"

namespace Kelm::Drav {

class TDravRulesNotice : public TComponent
{
public:
    using TComponent::TComponent;

    /// Call it with every loading of the rules. A box that cannot be shown now is tried again by the next call.
    void SetWorkflowError(const std::string& AFile, const TProblem& AError);

private:
    void ShowWorkflowError();

    std::string FWorkflowErrorFile;
    std::string FWorkflowError;
    std::string FWorkflowErrorKey;
    std::string FWorkflowErrorShownKey;
};

} // namespace Kelm::Drav
