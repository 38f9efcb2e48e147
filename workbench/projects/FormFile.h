// The root of a form file (.dfm, .fmx) as its first line names it. Any thread.
#pragma once

#include "platform/ide/FormEditor.h"
#include "platform/pascal/FormFileRoot.h"
#include "workbench/modules/IdeModule.h"

#include <optional>
#include <string>
#include <string_view>

namespace Kelm::Workbench {

/// The form file beside a unit: .dfm, else .fmx, found as file names are; nothing when there is none.
std::optional<std::string> FormFileOf(std::string_view AUnit);

class TFormFileEditor;

/// A unit with its form file, whose form editor knows the root that the form file's first line names: its class and
/// its name. It designs nothing. Main thread only.
class TFormUnitModule : public TIdeModule
{
public:
    /// Throws when a file cannot be read.
    TFormUnitModule(TModuleList& AList, const std::string& AUnit, const std::string& AFormFile);
    ~TFormUnitModule() override;

    std::vector<const TDiskFile*> Files() const override;
    int GetModuleFileCount() const override { return 2; }
    TRef<IOTAEditor> GetModuleFileEditor(int AIndex) const override;

private:
    TRef<TFormFileEditor> FFormEditor;
};

} // namespace Kelm::Workbench
