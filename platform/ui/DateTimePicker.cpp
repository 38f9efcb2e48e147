/*
 * Keeps a moment as a number of days and shows either its date or its time of day in a Qt field.
 * The number is what counts: the setters all end in SetDateTime, which stores it, refills the
 * field, calls Mirror and fires OnChange. An edit by the user arrives through Qt's signal and is
 * joined there with the half that the field does not show. FShowing is true while code fills the
 * field, so that this signal is then ignored.
 */
#include "platform/ui/DateTimePicker.h"

#include "platform/runtime/DateTime.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/core/WindowRegistry.h"
#include "platform/ui/qt/Peer.h"

#include <QDateTimeEdit>
#include <cmath>

namespace Kelm {
namespace {

const QDateTime& Epoch()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return epoch;
}

QDateTime ToQt(double AValue)
{
    // Rounds to whole milliseconds, as most times have no exact binary fraction: 1.5 gives
    // 129,600,000 ms, noon on 31 December 1899.
    return Epoch().addMSecs(std::llround(AValue * 86'400'000.0));
}

double FromQt(const QDateTime& AValue)
{
    return static_cast<double>(Epoch().msecsTo(QDateTime(AValue.date(), AValue.time(), Qt::UTC))) / 86'400'000.0;
}

/// The local date and time of day, as a new picker shows it.
double CurrentValue()
{
    const auto now = Now();
    return FromQt(QDateTime(QDate(now.Year, now.Month, now.Day),
                            QTime(now.Hour, now.Minute, now.Second, now.Millisecond), Qt::UTC));
}

} // namespace

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner, {new QDateTimeEdit}), FValue(CurrentValue())
{
    SetParentColor(false);
    auto& edit = WidgetAs<QDateTimeEdit>(*this);
    // In UTC each day has 24 hours, so no clock change shifts or skips a time.
    edit.setTimeSpec(Qt::UTC);
    SetKind(dtkDate);
    Peer().On(edit, &QDateTimeEdit::dateTimeChanged, [this, &edit] {
        if (FShowing)
            return;
        const double shown = FromQt(edit.dateTime());
        // With 45000.75 stored, picking the day 45010 gives 45010.75.
        SetDateTime(FKind == dtkDate ? std::floor(shown) + (FValue - std::floor(FValue))
                                     : std::floor(FValue) + (shown - std::floor(shown)));
    });
}

void TDateTimePicker::SetDateTime(double AValue)
{
    if (AValue == FValue)
        return;
    FValue = AValue;
    ShowValue();
    Mirror();
    Fire(OnChange);
}

TDateValue TDateTimePicker::Date() const
{
    return {std::trunc(FValue)};
}

void TDateTimePicker::SetDate(TDateValue AValue)
{
    SetDateTime(std::trunc(AValue.Value) + (FValue - std::trunc(FValue)));
}

TTimeValue TDateTimePicker::Time() const
{
    return {FValue - std::trunc(FValue)};
}

void TDateTimePicker::SetTime(TTimeValue AValue)
{
    SetDateTime(std::trunc(FValue) + (AValue.Value - std::trunc(AValue.Value)));
}

void TDateTimePicker::SetKind(TDateTimeKind AValue)
{
    FKind = AValue;
    WidgetAs<QDateTimeEdit>(*this).setDisplayFormat(FKind == dtkDate ? "dd.MM.yyyy" : "HH:mm:ss");
    ShowValue();
}

void TDateTimePicker::ShowValue()
{
    // Without the guard the signal would write the value back, rounded to milliseconds.
    const TScopedValue showing(FShowing, true);
    WidgetAs<QDateTimeEdit>(*this).setDateTime(ToQt(FValue));
}

void TDateTimePicker::Describe(TWindowInfo& AInfo) const
{
    AInfo.Role = wrText;
    AInfo.Title = WidgetAs<QDateTimeEdit>(*this).text().toStdString();
}

} // namespace Kelm
