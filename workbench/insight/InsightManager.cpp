/*
 * Answers where a name is declared and what its hint is, by two paths that share FindDeclaration
 * and HintFor. The synchronous methods take the file from the current view and return the result
 * directly. The asynchronous ones post the search to FAnswers and report through the callback on
 * its thread; the id they return is what CancelRequest takes.
 */
#include "workbench/insight/InsightManager.h"

#include "platform/os/Path.h"
#include "workbench/insight/CodeInsight.h"
#include "workbench/insight/Diagnostics.h"

namespace Kelm::Workbench {

namespace {

std::string QueryFile(const TRef<IOTAEditView>& AView)
{
    const auto buffer = AView ? AView->GetBuffer() : nullptr;
    return buffer ? buffer->GetFileName() : std::string();
}

} // namespace

bool TInsightManager::HandlesFile(const std::string& AFileName) const
{
    return IsCheckedSource(AFileName) || HasExtension(AFileName, ".inc");
}

bool TInsightManager::GotoDefinition(std::string& AFileName, int& ALine, int /*AIndex*/)
{
    const auto view = FOwner.QueryView();
    if (!view)
        return false;
    // The cursor's column counts from 1 and FindDeclaration's index from 0: column 5 becomes index
    // 4.
    const auto cursor = view->GetCursorPos();
    const auto place = FindDeclaration(FOwner.LookupContext(QueryFile(view)), cursor.Line, cursor.Col - 1);
    if (!place)
        return false;
    AFileName = place->FileName;
    ALine = place->Line;
    return true;
}

std::string TInsightManager::GetHintText(int ALine, int ACol)
{
    const auto file = QueryFile(FOwner.QueryView());
    if (file.empty())
        return {};
    const auto context = FOwner.LookupContext(file);
    const auto place = FindDeclaration(context, ALine, ACol - 1);
    return place ? HintFor(*place, context) : std::string();
}

int TInsightManager::AsyncGetHintText(const std::string& AFileName, int ALine, int ACol, TOTAHintTextCallBack ACallBack)
{
    // The context is built here, on the calling thread, so the work holds its own copy and never
    // touches FOwner.
    return FAnswers.Post([context = FOwner.LookupContext(AFileName), ALine, ACol, ACallBack = std::move(ACallBack)] {
        try {
            const auto place = FindDeclaration(context, ALine, ACol - 1);
            // Finding nothing is no error for a hint: the callback gets an empty text.
            ACallBack(place ? HintFor(*place, context) : std::string(), false, {});
        } catch (const std::exception& error) {
            // The queue swallows exceptions, so without this catch the caller would never get an
            // answer.
            ACallBack({}, true, error.what());
        }
    });
}

int TInsightManager::AsyncGotoDefinition(const std::string& AFileName, int ALine, int ACharIndex,
                                         TOTAGotoDefinitionCallBackEx ACallBack)
{
    return FAnswers.Post(
        [context = FOwner.LookupContext(AFileName), ALine, ACharIndex, ACallBack = std::move(ACallBack)] {
            // ACharIndex already counts from 0 and is passed on unchanged; the column found is
            // turned back the same way, 5 into 4.
            try {
                if (const auto place = FindDeclaration(context, ALine, ACharIndex))
                    ACallBack(place->FileName, place->Line, place->Column - 1, false, {});
                else
                    ACallBack({}, 0, 0, true, "No declaration found at this place.");
            } catch (const std::exception& error) {
                ACallBack({}, 0, 0, true, error.what());
            }
        });
}

} // namespace Kelm::Workbench
