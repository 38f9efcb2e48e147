// An IDE without windows, for tests that need only modules, editors, projects and messages. It links no Qt.
#pragma once

#include "workbench/model/IdeModel.h"

#include <deque>

namespace Kelm::Testing {

/// Gives the answers that the test has queued. A question without one throws.
class TScriptedPrompter : public Workbench::TPrompter
{
public:
    Workbench::TSaveAnswer AskToSave(const std::string& AFileName) override { return Next(SaveAnswers, AFileName); }
    bool AskToOverwrite(const std::string& AFileName) override { return Next(OverwriteAnswers, AFileName); }
    std::optional<std::string> AskForFileName(const std::string& ASuggestion) override
    {
        return Next(FileNames, ASuggestion);
    }
    bool AskToEnableFramework(const std::string& AProjectFile, const std::string&) override
    {
        return Next(FrameworkAnswers, AProjectFile);
    }
    TTrustAnswer AskToLoadLibrary(const std::string&, const std::string& ALibrary) override
    {
        return Next(LibraryAnswers, ALibrary);
    }

    std::deque<Workbench::TSaveAnswer> SaveAnswers;
    std::deque<bool> OverwriteAnswers;
    std::deque<std::optional<std::string>> FileNames;
    std::deque<bool> FrameworkAnswers;
    std::deque<TTrustAnswer> LibraryAnswers;

private:
    template <typename T>
    static T Next(std::deque<T>& AAnswers, const std::string& ASubject)
    {
        if (AAnswers.empty())
            throw std::logic_error("Unexpected question about " + ASubject);
        T answer = std::move(AAnswers.front());
        AAnswers.pop_front();
        return answer;
    }
};

class TTestModel : public TScriptedPrompter, public Workbench::TIdeModel
{
public:
    TTestModel() : TIdeModel(static_cast<TPrompter&>(*this)) {}

    /// Opens a source file and shows it.
    Workbench::TSourceEditor& Open(const std::string& APath)
    {
        Workspace.Open(APath);
        return *Modules.CurrentEditor();
    }
};

} // namespace Kelm::Testing
