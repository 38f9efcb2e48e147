/*
 * Loads a package module, runs its exported Register, and later releases the wizards in reverse
 * order.
 */
#include "workbench/app/Package.h"

#include "platform/runtime/Exceptions.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

void TPackage::Load(const std::string& APath)
{
    FModule = TModule(APath);
    auto* const registerPackage = FModule.Find<void()>("Register");
    if (!registerPackage)
        throw Exception(APath + Tr(" has no Register procedure.", " hat keine Register-Prozedur."));
    registerPackage();
}

void TPackage::ReleaseWizards()
{
    while (!FWizards.empty()) {
        // Taken out of the list first, so the wizard's own shut-down code runs when the list no
        // longer holds it.
        const auto wizard = std::move(FWizards.back());
        FWizards.pop_back();
    }
}

} // namespace Kelm::Workbench
