// Lets the unit of a form module follow its designed form: a notifier of the form editor that hands each change to a
// TUnitFollower on the unit's buffer and, before the module is saved, applies to the form what the follower found.
// Main thread only.
#pragma once

#include "platform/ide/FormEditor.h"
#include "workbench/designer/UnitFollower.h"

namespace Kelm::Workbench {

class TFormEditor;

class TUnitSync : public TNotifierObject<IOTAFormNotifier>
{
public:
    TUnitSync(TTextBuffer& AUnit, TFormEditor& AForm);

    void ComponentAdded(TComponent& AComponent) override;
    void ComponentRenamed(TComponent& AComponent, const std::string& AOldName, const std::string& ANewName) override;
    void ComponentDeleting(TComponent& AComponent) override;
    void MethodCreated(const std::string& AMethodName, const std::string& AEventTypeName) override;
    std::optional<bool> MethodExists(const std::string& AMethodName) override;
    std::optional<bool> MemberDeclared(const std::string& AName) override;
    std::optional<bool> MethodFits(const std::string& AMethodName, const TEventSignature& ASignature) override;
    void Destroyed() override { FForm = nullptr; }

    /// Before the module writes its files, the unit first: the unit's last changes and the form's answers to them.
    void PrepareSave();
    /// When the form is opened: asks whether to remove the fields of components that the form does not hold.
    void MendOrphanFields();

private:
    std::string FormClass() const;

    TFormEditor* FForm;
    TUnitFollower FFollower;
};

/// What the unit is checked against before the form is saved: the form's own components and the events that the form
/// itself binds, also those of an embedded frame's components.
TDesignedForm DescribeDesignedForm(const TFormEditor& AForm);

} // namespace Kelm::Workbench
