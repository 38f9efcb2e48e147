#include "platform/ui/qt/Accessible.h"

#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/qt/Bridge.h"
#include "platform/ui/qt/DevicePixels.h"
#include "platform/ui/qt/OnScreen.h"

#include <QAccessibleObject>
#include <QApplication>
#include <QWidget>

#include <unordered_map>

namespace Kelm {

namespace {

QAccessibleInterface* Outer(QAccessibleInterface* AInner);

/// Stands in for an object that Qt or the layer made, which it finds by its id at each request, so that it notices
/// when the object's owner has deleted it.
class TOnScreenAccessible final : public QAccessibleInterface
{
public:
    explicit TOnScreenAccessible(QAccessibleInterface& AInner) : FInner(QAccessible::uniqueId(&AInner)) {}

    QAccessibleInterface* Inner() const { return QAccessible::accessibleInterface(FInner); }

    bool isValid() const override
    {
        const auto* inner = Inner();
        return inner && inner->isValid();
    }
    QObject* object() const override { return Ask(&QAccessibleInterface::object); }
    QWindow* window() const override { return Ask(&QAccessibleInterface::window); }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation AMatch) const override
    {
        auto relations = Ask(&QAccessibleInterface::relations, AMatch);
        for (auto& relation : relations)
            relation.first = Outer(relation.first);
        return relations;
    }
    QAccessibleInterface* focusChild() const override { return Outer(Ask(&QAccessibleInterface::focusChild)); }
    /// The point is in device pixels, as the places the children give.
    QAccessibleInterface* childAt(int AX, int AY) const override
    {
        for (int index = 0, count = childCount(); index < count; ++index)
            if (auto* found = child(index); found && found->isValid() && found->rect().contains(AX, AY))
                return found;
        return nullptr;
    }
    QAccessibleInterface* parent() const override { return Outer(Ask(&QAccessibleInterface::parent)); }
    QAccessibleInterface* child(int AIndex) const override { return Outer(Ask(&QAccessibleInterface::child, AIndex)); }
    int childCount() const override { return Ask(&QAccessibleInterface::childCount); }
    int indexOfChild(const QAccessibleInterface* AChild) const override
    {
        const auto* standIn = dynamic_cast<const TOnScreenAccessible*>(AChild);
        const auto* inner = standIn ? standIn->Inner() : AChild;
        return inner ? Ask(&QAccessibleInterface::indexOfChild, inner) : -1;
    }

    QString text(QAccessible::Text AKind) const override { return Ask(&QAccessibleInterface::text, AKind); }
    void setText(QAccessible::Text AKind, const QString& AText) override
    {
        if (auto* inner = Inner())
            inner->setText(AKind, AText);
    }
    /// The bus hands the place on to programs that read or click the screen, which count device pixels.
    QRect rect() const override
    {
        const auto* inner = Inner();
        return inner ? ToQt(ToDevicePixels(inner->window(), inner->rect())) : QRect();
    }
    QAccessible::Role role() const override { return Ask(&QAccessibleInterface::role); }
    QColor foregroundColor() const override { return Ask(&QAccessibleInterface::foregroundColor); }
    QColor backgroundColor() const override { return Ask(&QAccessibleInterface::backgroundColor); }

    QAccessible::State state() const override
    {
        auto* inner = Inner();
        if (!inner) {
            QAccessible::State gone;
            gone.invalid = true;
            return gone;
        }
        auto state = inner->state();
        if (!state.invisible && !OnScreen(*inner))
            state.invisible = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType AType) override
    {
        auto* inner = Inner();
        return inner ? inner->interface_cast(AType) : nullptr;
    }

private:
    /// What the object answers, or nothing once it is gone.
    template <class TResult, class... TParameters, class... TArguments>
    TResult Ask(TResult (QAccessibleInterface::*AQuestion)(TParameters...) const, TArguments&&... AArguments) const
    {
        const auto* inner = Inner();
        return inner ? (inner->*AQuestion)(std::forward<TArguments>(AArguments)...) : TResult();
    }

    /// A widget by its own place; a part of one (a cell, a tab, a menu entry) by its place within what shows the
    /// parts.
    static bool OnScreen(const QAccessibleInterface& AInner)
    {
        if (const auto* widget = qobject_cast<const QWidget*>(AInner.object()))
            return IsOnScreen(*widget);
        constexpr int Levels = 64;
        int level = 0;
        for (const auto* holder = AInner.parent(); holder && ++level < Levels; holder = holder->parent())
            if (const auto* widget = qobject_cast<const QWidget*>(holder->object()))
                return IsOnScreen(ItemArea(*widget), AInner.rect());
        return true;
    }

    QAccessible::Id FInner;
};

/// Stand-ins for parts by the ids of the parts. Those whose part has gone are dropped now and then.
std::unordered_map<QAccessible::Id, QAccessible::Id>& PartStandIns()
{
    static std::unordered_map<QAccessible::Id, QAccessible::Id> standIns;
    return standIns;
}

void DropStandInsOfGoneParts()
{
    auto& standIns = PartStandIns();
    std::erase_if(standIns, [](const auto& AEntry) {
        if (QAccessible::accessibleInterface(AEntry.first))
            return false;
        if (QAccessible::accessibleInterface(AEntry.second))
            QAccessible::deleteAccessibleInterface(AEntry.second);
        return true;
    });
}

/// An object's stand-in goes with the object; Qt's cache deletes the stand-in, which it knows by the object, and
/// the object Qt made is deleted here.
TOnScreenAccessible* StandInForObjectOf(QAccessibleInterface& AInner)
{
    const auto inner = QAccessible::uniqueId(&AInner);
    QObject::connect(AInner.object(), &QObject::destroyed, qApp, [inner] {
        if (QAccessible::accessibleInterface(inner))
            QAccessible::deleteAccessibleInterface(inner);
    });
    return new TOnScreenAccessible(AInner);
}

/// The stand-in of what Qt's objects hand out as their parents, children and relations.
QAccessibleInterface* Outer(QAccessibleInterface* AInner)
{
    if (!AInner || dynamic_cast<TOnScreenAccessible*>(AInner))
        return AInner;
    if (auto* object = AInner->object()) {
        // Made by the factory below, or registered by Qt itself, as a menu's entries are.
        if (auto* known = QAccessible::queryAccessibleInterface(object); known && known != AInner)
            return known;
        auto* standIn = StandInForObjectOf(*AInner);
        QAccessible::registerAccessibleInterface(standIn);
        return standIn;
    }
    auto& standIns = PartStandIns();
    const auto inner = QAccessible::uniqueId(AInner);
    if (const auto known = standIns.find(inner); known != standIns.end())
        if (auto* standIn = QAccessible::accessibleInterface(known->second))
            return standIn;
    constexpr size_t SweepAt = 256;
    if (standIns.size() % SweepAt == SweepAt - 1)
        DropStandInsOfGoneParts();
    auto* standIn = new TOnScreenAccessible(*AInner);
    standIns[inner] = QAccessible::registerAccessibleInterface(standIn);
    return standIn;
}

/// Asks Qt and the other factories for the object's own, and puts the stand-in in front of it.
QAccessibleInterface* StandInFactory(const QString&, QObject* AObject)
{
    // Asked for the same object again from within, the factory lets the others answer.
    static QObject* asking = nullptr;
    if (asking == AObject)
        return nullptr;
    auto* outer = std::exchange(asking, AObject);
    const TScopeGuard restore([&] { asking = outer; });
    auto* inner = QAccessible::queryAccessibleInterface(AObject);
    return inner ? StandInForObjectOf(*inner) : nullptr;
}

} // namespace

void InstallAccessibleFactory(QAccessible::InterfaceFactory AFactory)
{
    QAccessible::installFactory(AFactory);
    // Qt asks the factory installed last first.
    QAccessible::removeFactory(StandInFactory);
    QAccessible::installFactory(StandInFactory);
}

void ReportOnScreenToTheAccessibilityBus()
{
    QAccessible::installFactory(StandInFactory);
}

} // namespace Kelm
