/*
 * Helpers over the IDE's interfaces: they theme components, list modules, editors, projects and
 * threads, and read or change the text of an editor. Collect turns a count and an indexed getter
 * into a vector without empty references, so callers of the lists built on it need not check the
 * items. A null module or service reference gives an empty list.
 */
#include "common/ide/Kelm.OTAHelper.h"

#include "common/ide/Kelm.Main.Theming.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Form.h"

namespace Kelm {

bool IsDarkColor(TColor AColor)
{
    // The weights add up to 100, so the brightness runs from 0 to 255. Pure green gives 59 * 255 /
    // 100 = 150 and is light; pure red gives 76 and is dark.
    return (30 * RedOf(AColor) + 59 * GreenOf(AColor) + 11 * BlueOf(AColor)) / 100 < 128;
}

void ApplyIdeThemeTo(TComponent& AComponent)
{
    const auto theming = ActiveIdeTheming();
    if (!theming)
        return;
    theming->ApplyTheme(AComponent);
    // Only the direct owner is looked at: a component owned by a frame, or by nothing, is themed
    // alone.
    if (auto* form = dynamic_cast<TForm*>(AComponent.Owner()))
        theming->ApplyTheme(*form);
}

namespace {

/// The references that AGet gives for 0 to ACount - 1, without the empty ones.
template <typename TGet>
auto Collect(int ACount, TGet AGet)
{
    // The call inside decltype is never run, so with a count of 0 AGet is not called at all.
    std::vector<decltype(AGet(0))> items;
    for (int i = 0; i < ACount; ++i) {
        if (auto item = AGet(i))
            items.push_back(std::move(item));
    }
    return items;
}

} // namespace

std::vector<TRef<IOTAModule>> OpenModules(const TRef<IOTAModuleServices>& AServices)
{
    if (!AServices)
        return {};
    return Collect(AServices->GetModuleCount(), [&](int AIndex) { return AServices->GetModule(AIndex); });
}

std::vector<TRef<IOTAEditor>> ModuleEditors(const IOTAModule& AModule)
{
    return Collect(AModule.GetModuleFileCount(), [&](int AIndex) { return AModule.GetModuleFileEditor(AIndex); });
}

std::vector<TRef<IOTAEditor>> ModuleEditors(const TRef<IOTAModule>& AModule)
{
    return AModule ? ModuleEditors(*AModule) : std::vector<TRef<IOTAEditor>>();
}

std::vector<TRef<IOTAProject>> GroupProjects(const IOTAProjectGroup& AGroup)
{
    return Collect(AGroup.GetProjectCount(), [&](int AIndex) { return AGroup.GetProject(AIndex); });
}

std::vector<TRef<IOTAProject>> OpenProjects(const IOTAModuleServices& AModules)
{
    // A group decides even when it holds no projects; the active project counts only without a
    // group.
    if (const auto group = AModules.GetMainProjectGroup())
        return GroupProjects(*group);
    if (auto active = AModules.GetActiveProject())
        return {std::move(active)};
    return {};
}

TRef<IOTAProjectOptionsConfigurations> ProjectConfigurations(const IOTAProject& AProject)
{
    const auto options = AProject.GetProjectOptions();
    return options ? Supports<IOTAProjectOptionsConfigurations>(options) : nullptr;
}

std::vector<std::string> BuildableConfigurationNames(const IOTAProject& AProject)
{
    std::vector<std::string> names;
    const auto configurations = ProjectConfigurations(AProject);
    if (!configurations)
        return names;
    const auto base = configurations->GetBaseConfiguration();
    // Without a base the name is empty, so every named configuration stays. With the base "Base",
    // the list "Base", "Debug", "Release" gives the last two.
    const auto baseName = base ? base->GetName() : std::string();
    for (const auto& configuration : AllConfigurations(*configurations))
        if (!SameText(configuration->GetName(), baseName))
            names.push_back(configuration->GetName());
    return names;
}

std::vector<TRef<IOTAThread>> ProcessThreads(const IOTAProcess& AProcess)
{
    return Collect(AProcess.GetThreadCount(), [&](int AIndex) { return AProcess.GetThread(AIndex); });
}

TRef<IOTASourceEditor> FindSourceEditor(const TRef<IOTAModule>& AModule)
{
    return FindModuleEditor<IOTASourceEditor>(AModule);
}

std::string ReadSourceEditorText(IOTASourceEditor& AEditor)
{
    constexpr std::size_t ReadChunkSize = 64 * 1024;
    std::string buffer;
    const auto reader = AEditor.CreateReader();
    // The offset is the number of bytes read so far, so a chunk shorter than asked for loses
    // nothing; only an empty one ends the loop. With full chunks, 100 KB are read at 0 and 64 KB,
    // and the read at 100 KB ends it.
    for (std::string chunk; !(chunk = reader->GetText(buffer.size(), ReadChunkSize)).empty();)
        buffer += chunk;
    return buffer;
}

void ApplySourceEdits(IOTASourceEditor& AEditor, const TTextEdits& AEdits)
{
    const auto writer = AEditor.CreateUndoableWriter();
    // The writer only moves forward and counts positions in the text as it was before the first
    // edit, so the edits must be in ascending order and must not overlap. An edit from 10 to 14
    // with the text "ab" copies up to 10, drops four bytes and inserts "ab"; one whose end equals
    // its offset only inserts.
    for (const auto& edit : AEdits) {
        writer->CopyTo(edit.Offset);
        writer->DeleteTo(edit.End());
        writer->Insert(edit.Text);
    }
}

} // namespace Kelm
