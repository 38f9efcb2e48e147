#include "todo/service/Kelm.Drav.Operation.h"

#include "platform/runtime/JsonAscii.h"
#include "todo/model/Kelm.Drav.Workflow.h"

namespace Kelm::Drav {

TJson ErrorObject(std::string AMessage)
{
    return TJson::Object({{"error", std::move(AMessage)}});
}

void Refuse(std::string AMessage)
{
    throw ERefused(ErrorObject(std::move(AMessage)));
}

void RefuseNotFound(std::string_view AId)
{
    Refuse(Format(Errors::TodoNotFound.English, AId));
}

void RefuseOn(const TProblem& AProblem)
{
    if (AProblem)
        Refuse(*AProblem);
}

void FailOn(const TProblem& AProblem)
{
    if (AProblem)
        throw EArgumentException(*AProblem);
}

void AddWorkflowError(TJson& AReply, const TProblem& AProblem)
{
    if (AProblem)
        AReply.Add("workflow_error", Format(Errors::InPlace.English, WorkflowFileName, *AProblem));
}

// Folder reads Project, not AProject, which has been moved from by then. This needs Project to be
// declared before Folder.
TDravOperation::TDravOperation(std::string_view AName, TDravProjectContext AProject, TTodoFolder::TLogProc ALogError)
    : Name(AName), Project(std::move(AProject)), Folder(Project.TodoDir, std::move(ALogError))
{}

TTodoFile TDravOperation::RequireFile(std::string_view AId) const
{
    auto file = Folder.Find(AId);
    if (!file)
        RefuseNotFound(AId);
    return std::move(*file);
}

TStoredTodo TDravOperation::RequireTodo(std::string_view AId) const
{
    auto file = RequireFile(AId);
    auto json = Folder.LoadTodoJson(file);
    if (json)
        return {std::move(file), std::move(*json)};
    // It may have gone since it was found.
    if (!PathExists(file.Path))
        RefuseNotFound(AId);
    // The file is there but gave no JSON. Refuse never returns, so no return statement follows.
    Refuse(Format(Errors::TodoUnreadable.English, AId, file.Path));
}

void TDravOperation::Save(TStoredTodo& ATodo)
{
    ATodo.Json.Replace("updatedAt", NowStamp());
    // Set before the write, since a throw there would skip it.
    Changed = true;
    Folder.SaveTodoJson(ATodo);
}

TJson TDravOperation::WithProjectInfo(TJson AReply) const
{
    AReply.Add("project", Project.ProjectName).Add("projectDir", Project.ProjectDir);
    return AReply;
}

std::string TDravOperation::TodoReply(TJson ATodo, const TProblem& AWorkflowProblem) const
{
    auto reply = WithProjectInfo(std::move(ATodo));
    AddWorkflowError(reply, AWorkflowProblem);
    return reply.Format();
}

std::string TDravOperation::BriefReply(TJson AReply) const
{
    return ToAsciiJson(AReply.Add("project", Project.ProjectName));
}

} // namespace Kelm::Drav
