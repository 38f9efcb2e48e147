// One call of the service: the project it works on, and the steps that many operations share. It lives on the thread of
// that call.
#pragma once

#include "todo/contract/Kelm.Drav.Intf.h"
#include "todo/model/Kelm.Drav.ErrorWordings.h"
#include "todo/model/Kelm.Drav.Vocabulary.h"
#include "todo/storage/Kelm.Drav.TodoFolder.h"

namespace Kelm::Drav {

/// Ends an operation with this very reply. Any other exception is reported as "<operation>: <message>".
struct ERefused : Exception
{
    explicit ERefused(TJson AReply) : Exception(AReply["error"].Text()), Reply(std::move(AReply)) {}

    TJson Reply;
};

inline constexpr std::string_view NoActiveProject = Errors::NoActiveProject.English;

TJson ErrorObject(std::string AMessage);
[[noreturn]] void Refuse(std::string AMessage);
[[noreturn]] void RefuseNotFound(std::string_view AId);
void RefuseOn(const TProblem& AProblem);
/// Throws the problem, if there is one, so that the reply names the operation before it.
void FailOn(const TProblem& AProblem);

/// Adds "workflow_error" if the rules file had a problem.
void AddWorkflowError(TJson& AReply, const TProblem& AProblem);

class TDravOperation
{
public:
    TDravOperation(std::string_view AName, TDravProjectContext AProject, TTodoFolder::TLogProc ALogError);

    const std::string_view Name;
    const TDravProjectContext Project;
    TTodoFolder Folder;
    /// Set when listeners must be told afterwards.
    bool Changed = false;

    // Both refuse with "Todo not found". Only RequireFile accepts a damaged to-do; RequireTodo says that it is one.
    TTodoFile RequireFile(std::string_view AId) const;
    TStoredTodo RequireTodo(std::string_view AId) const;

    /// Sets "updatedAt" and writes the file. The attempt counts as a change, even if it fails.
    void Save(TStoredTodo& ATodo);

    TJson WithProjectInfo(TJson AReply) const;
    /// The reply that carries a to-do.
    std::string TodoReply(TJson ATodo, const TProblem& AWorkflowProblem = {}) const;
    /// The compact reply of operations that leave no to-do to show; it ends with the project's name.
    std::string BriefReply(TJson AReply) const;
};

} // namespace Kelm::Drav
