/*
 * Finds windows of the IDE by class name and reads their trees through methods looked up at run
 * time, as the tree's type is not known here. `TryReadTreeLines` collects the three methods a walk
 * needs and hands them to `Walk`, which goes from node to node until there is no next one. The
 * walk has limits against trees that never end or never give a text, and when it hits one it
 * returns a reason and no lines.
 */
#include "mcp/core/ide/Kelm.MCP.Ide.Trees.h"

#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wordings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

// A tree of exactly this many nodes is still read in full; one more node ends the walk with an
// error.
constexpr size_t MostNodes = 1'000'000;
// Counts failures without a success between them: 99 in a row followed by a readable node start
// again from zero.
constexpr int MostFailuresInARow = 100;

struct TTreeMethods
{
    const TMethodInfo* GetFirst = nullptr;
    const TMethodInfo* GetNext = nullptr;
    const TMethodInfo* GetText = nullptr;
};

// An indexed `Text` property is preferred, and its getter is returned. The methods after it are
// tried in the order listed, and null means that the tree cannot be read.
const TMethodInfo* FindTextAccessor(const TClassInfo& AClass)
{
    if (const auto* property = AClass.FindIndexedProperty("Text"))
        return &property->Read;
    for (const char* name : {"ZombieGetText", "GetCellText", "ContentToText"})
        if (const auto* method = AClass.FindMethod(name))
            return method;
    return nullptr;
}

// Carries no lines, so what was gathered before the failure is dropped and a partial reading
// cannot pass for a whole one.
TTreeLines Aborted(std::string AReason)
{
    return {.Error = std::move(AReason)};
}

TTreeLines Walk(TPersistent& ATree, const TTreeMethods& AMethods)
{
    // The log service may be absent; lines are then passed on in the language in which the tree
    // shows them.
    const auto log = GetHostService<IKelmBilingualLog>();
    const auto AsAgentsRead = [&log](std::string ALine) { return log ? log->EnglishLine(ALine) : ALine; };
    TStringArray lines;
    int failures = 0;
    for (void* node = NodeOf(AMethods.GetFirst->Invoke(ATree, {})); node;) {
        if (lines.size() == MostNodes)
            return Aborted(Format(WindowErrors::TreeEndless.English, MostNodes));
        try {
            // A returned value that is not a string makes `std::get` throw, so it is counted as a
            // failed node like an error from the method itself.
            lines.push_back(AsAgentsRead(std::get<std::string>(AMethods.GetText->Invoke(ATree, {node, int64_t{0}}))));
            failures = 0;
        } catch (const std::exception& error) {
            if (++failures == MostFailuresInARow)
                return Aborted(Format(WindowErrors::TreeFailing.English, failures, error.what()));
            lines.push_back(fmt::format("(error: {})", error.what()));
        }
        void* const next = NodeOf(AMethods.GetNext->Invoke(ATree, {node}));
        // Steps to the next node and compares it with the one just left. A tree that returns the
        // same node again would keep the loop going forever; longer circles are stopped by
        // `MostNodes`.
        if (std::exchange(node, next) == next)
            return Aborted(std::string(WindowErrors::TreeRepeats.English));
    }
    return {std::move(lines)};
}

} // namespace

// A value of another kind gives null, which `Walk` takes as the end of the tree.
void* NodeOf(const TValue& AValue)
{
    const auto* node = std::get_if<void*>(&AValue);
    return node ? *node : nullptr;
}

TForm* FindFormByClassName(std::string_view AClassName)
{
    for (TForm* form : Screen::Forms())
        if (form->ClassName() == AClassName)
            return form;
    return nullptr;
}

TForm* FindMessageViewForm()
{
    return FindFormByClassName("TMessageViewForm");
}

// A null form gives an empty list, so the result of `FindMessageViewForm` can be passed in
// unchecked. Trees are recognised by the start of their component name, whatever follows it.
std::vector<TComponent*> FindMessageTreeViews(const TForm* AForm)
{
    std::vector<TComponent*> trees;
    if (AForm)
        std::ranges::copy_if(AForm->Components(), std::back_inserter(trees), [](const TComponent* AOwned) {
            return StartsWithText(AOwned->Name(), "MessageTreeView");
        });
    return trees;
}

TForm* FindEventLogForm()
{
    return FindFormByClassName("TDebugLogView");
}

TComponent* FindEventLogTree(const TForm* AForm)
{
    return AForm ? AForm->FindComponent(EventLogTreeName) : nullptr;
}

TTreeLines TryReadTreeLines(TPersistent* ATree)
{
    if (ATree) {
        const TClassInfo& type = ATree->ClassInfo();
        // All three methods are required. A null tree and a class that lacks one of them end in
        // the same error.
        const TTreeMethods methods{type.FindMethod("GetFirst"), type.FindMethod("GetNext"), FindTextAccessor(type)};
        if (methods.GetFirst && methods.GetNext && methods.GetText)
            return Walk(*ATree, methods);
    }
    return {.Error = "RTTI access failed for this tree"};
}

} // namespace Kelm::Mcp
