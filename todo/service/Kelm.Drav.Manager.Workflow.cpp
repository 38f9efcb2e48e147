// Reading and writing the rules file.
#include "todo/service/Kelm.Drav.Manager.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/JsonAscii.h"
#include "todo/model/Kelm.Drav.Workflow.h"
#include "todo/service/Kelm.Drav.Operation.h"

#include <fmt/core.h>

namespace Kelm::Drav {
namespace {

TJson DescribeWorkflow(const TDravOperation& AOperation, const TTodoFolder::TLogProc& ALogWarning)
{
    // The reply always describes the file as it is on disk now; nothing is remembered between
    // calls, so SetWorkflow can use this after its write to show the result.
    const auto path = AOperation.Folder.WorkflowPath();
    const auto facts = GetFileFacts(path);
    const bool exists = facts && facts->IsRegular;
    TDravWorkflow rules;
    const auto problem = rules.LoadFromFile(path);

    auto reply = TJson::Object({{"file", path}, {"exists", exists}, {"active", rules.Active()}});
    if (exists)
        reply.Add("stamp", FormatFileTime(facts->Modified));
    if (rules.Active())
        reply.Add("template", rules.Template()).Add("rules", rules.Document());
    // A faulty rules file does not fail the call: the reply gains the error and the raw text. If
    // the text cannot be read either, that is only logged and the reply goes out without "text".
    if (problem) {
        AddWorkflowError(reply, problem);
        try {
            reply.Add("text", ReadAllText(path));
        } catch (const std::exception& error) {
            ALogWarning(Loc::FormatBoth("ServiceLog.WorkflowUnreadable", "GetWorkflow: %s not readable: %s", path,
                                        Loc::ErrorText(error)));
        }
    }
    reply.Add("templates", TJson::ArrayOf(WorkflowTemplates));
    return AOperation.WithProjectInfo(std::move(reply));
}

} // namespace

TJson TDravikManager::GetWorkflow()
{
    return Read("GetWorkflow",
                [this](TDravOperation& AOperation) { return DescribeWorkflow(AOperation, FEnvironment.LogWarning); });
}

std::string TDravikManager::SetWorkflow(const std::string& AText)
{
    return Write("SetWorkflow", [&](TDravOperation& AOperation) {
        const auto path = AOperation.Folder.WorkflowPath();
        // Blank text means no rules: it deletes the file, or does nothing when there is none.
        if (!TrimView(AText).empty()) {
            TDravWorkflow rules;
            // Throws before the disk is touched, so rejected text leaves the existing rules in
            // place.
            FailOn(rules.LoadFromText(AText));
            AOperation.Folder.ForceTodoDir();
            WriteTextAtomic(path, rules.ToText());
        } else if (FileExists(path)) {
            DeleteFile(path);
        }
        // Set last, so a throw above announces no change.
        AOperation.Changed = true;
        return ToAsciiJson(DescribeWorkflow(AOperation, FEnvironment.LogWarning));
    });
}

} // namespace Kelm::Drav
