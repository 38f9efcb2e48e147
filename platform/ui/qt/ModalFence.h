// How a modal form keeps a person out while some form is exempt from it (ModalExemption.h). Qt's modality knows no
// exceptions, so then the modal form is not modal to Qt: the fence disables what Qt would have blocked and refuses the
// window manager's close of those windows. Private to platform/ui; main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace Kelm {

class TControl;
class TForm;

class TModalFence : public QObject
{
public:
    /// Null when no shown form is exempt; AModal is then modal to Qt.
    static std::unique_ptr<TModalFence> For(const TForm& AModal);
    /// Whether a fence keeps the person out for this modal form.
    static bool Guards(const TForm& AModal);
    /// A reachable form that floats, above which the modal form stays: else the form, raised when a person reaches
    /// it, would cover the modal form's buttons. Null when there is none.
    static QWindow* StaysAbove(const TForm& AModal);
    /// Whether a fence refuses the window manager's close of the window.
    static bool RefusesClose(const QWidget& AWindow);
    /// Whether a key that reaches the control goes no further: it is a form that a fence leaves in reach, and the
    /// window around it, with its menu, stays out of reach.
    static bool Confines(const TControl& AControl);
    ~TModalFence() override;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TModalFence(const TForm& AModal, const std::vector<QWidget*>& AReachable);
    void KeepOut(QWidget& AWidget);
    /// Everything in AParent but the reachable widgets and what leads to them.
    void KeepOutAround(QWidget& AParent, const std::vector<QWidget*>& AReachable);

    const TForm* FModal;
    std::vector<QPointer<QWidget>> FReachable;
    std::vector<QPointer<QWidget>> FDisabled;
    std::vector<QPointer<QWidget>> FUnclosable;
};

} // namespace Kelm
