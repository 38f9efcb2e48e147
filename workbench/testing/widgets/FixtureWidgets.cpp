// Widgets for the debugged program of the app tool tests: a Pascal program builds a window of them through these C
// functions and handles their events in Pascal. Everything runs on the program's main thread.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include <memory>

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

using TClickHandler = void (*)();
using TTextHandler = void (*)(const char* AText);
using TCheckHandler = void (*)(int AChecked);

namespace {

int ArgumentCount = 1;
char ProgramName[] = "widgets";
char* Arguments[] = {ProgramName, nullptr};

std::unique_ptr<QApplication> Application;

template <typename T>
T* Place(QWidget* AWindow, T* AWidget, int AX, int AY, int AWidth, int AHeight)
{
    AWidget->setParent(AWindow);
    AWidget->setGeometry(AX, AY, AWidth, AHeight);
    return AWidget;
}

/// A label that keeps the program from answering for a while each time it is asked its name, as a busy program.
class TSleepyLabel : public QAccessibleWidget
{
public:
    TSleepyLabel(QWidget* ALabel, unsigned long ASleepMs)
        : QAccessibleWidget(ALabel, QAccessible::StaticText), FSleepMs(ASleepMs)
    {}

    QString text(QAccessible::Text AKind) const override
    {
        if (AKind == QAccessible::Name)
            QThread::msleep(FSleepMs);
        return QAccessibleWidget::text(AKind);
    }

private:
    unsigned long FSleepMs;
};

constexpr char SleepyProperty[] = "fixtureSleepMs";

QAccessibleInterface* SleepyFactory(const QString&, QObject* AObject)
{
    auto* widget = qobject_cast<QWidget*>(AObject);
    const auto sleep = AObject ? AObject->property(SleepyProperty) : QVariant();
    return widget && sleep.isValid() ? new TSleepyLabel(widget, sleep.toULongLong()) : nullptr;
}

} // namespace

FIXTURE_EXPORT QWidget* FixtureWindow(const char* ATitle, int AWidth, int AHeight)
{
    if (!Application)
        Application = std::make_unique<QApplication>(ArgumentCount, Arguments);
    auto* window = new QWidget;
    window->setWindowTitle(QString::fromUtf8(ATitle));
    window->resize(AWidth, AHeight);
    return window;
}

FIXTURE_EXPORT QLabel* FixtureLabel(QWidget* AWindow, const char* AText, int AX, int AY, int AWidth, int AHeight)
{
    return Place(AWindow, new QLabel(QString::fromUtf8(AText)), AX, AY, AWidth, AHeight);
}

/// A label that answers the accessibility bus only after ASleepMs each time it is asked its name.
FIXTURE_EXPORT QLabel* FixtureSleepyLabel(QWidget* AWindow, const char* AText, int AX, int AY, int AWidth, int AHeight,
                                          int ASleepMs)
{
    static const bool installed = (QAccessible::installFactory(SleepyFactory), true);
    (void)installed;
    auto* label = Place(AWindow, new QLabel(QString::fromUtf8(AText)), AX, AY, AWidth, AHeight);
    label->setProperty(SleepyProperty, ASleepMs);
    // Qt may have described the label already, before the factory could know it.
    if (auto* described = QAccessible::queryAccessibleInterface(label);
        described && !dynamic_cast<TSleepyLabel*>(described))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
    return label;
}

FIXTURE_EXPORT void FixtureSetLabel(QLabel* ALabel, const char* AText)
{
    ALabel->setText(QString::fromUtf8(AText));
}

FIXTURE_EXPORT QPushButton* FixtureButton(QWidget* AWindow, const char* AText, int AX, int AY, int AWidth, int AHeight,
                                          TClickHandler AOnClick)
{
    auto* button = Place(AWindow, new QPushButton(QString::fromUtf8(AText)), AX, AY, AWidth, AHeight);
    QObject::connect(button, &QPushButton::clicked, [AOnClick] { AOnClick(); });
    return button;
}

FIXTURE_EXPORT void FixtureSetEnabled(QWidget* AWidget, int AEnabled)
{
    AWidget->setEnabled(AEnabled != 0);
}

FIXTURE_EXPORT QLineEdit* FixtureEdit(QWidget* AWindow, const char* AName, int AX, int AY, int AWidth, int AHeight,
                                      TTextHandler AOnChange)
{
    auto* edit = Place(AWindow, new QLineEdit, AX, AY, AWidth, AHeight);
    edit->setAccessibleName(QString::fromUtf8(AName));
    QObject::connect(edit, &QLineEdit::textChanged,
                     [AOnChange](const QString& AText) { AOnChange(AText.toUtf8().constData()); });
    return edit;
}

FIXTURE_EXPORT QCheckBox* FixtureCheckBox(QWidget* AWindow, const char* AText, int AX, int AY, int AWidth, int AHeight,
                                          TCheckHandler AOnToggle)
{
    auto* box = Place(AWindow, new QCheckBox(QString::fromUtf8(AText)), AX, AY, AWidth, AHeight);
    QObject::connect(box, &QCheckBox::toggled, [AOnToggle](bool AChecked) { AOnToggle(AChecked ? 1 : 0); });
    return box;
}

FIXTURE_EXPORT QListWidget* FixtureList(QWidget* AWindow, const char* AName, int AX, int AY, int AWidth, int AHeight)
{
    auto* list = Place(AWindow, new QListWidget, AX, AY, AWidth, AHeight);
    list->setAccessibleName(QString::fromUtf8(AName));
    return list;
}

FIXTURE_EXPORT void FixtureAddItem(QListWidget* AList, const char* AText)
{
    AList->addItem(QString::fromUtf8(AText));
}

/// Shows another window beside the one that `FixtureRun` serves.
FIXTURE_EXPORT void FixtureShow(QWidget* AWindow)
{
    AWindow->show();
}

/// Shows the window as a dialog of AOwner that keeps the program's other windows from a person until it closes.
FIXTURE_EXPORT void FixtureShowModal(QWidget* AWindow, QWidget* AOwner)
{
    AWindow->setParent(AOwner, Qt::Dialog);
    AWindow->setWindowModality(Qt::ApplicationModal);
    AWindow->show();
}

/// Shows the window and serves its events until it closes.
FIXTURE_EXPORT int FixtureRun(QWidget* AWindow)
{
    AWindow->show();
    return QApplication::exec();
}
