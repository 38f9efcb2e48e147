// A field for a date and a time of day. Main thread only. OnChange fires whenever the value changes, from code too.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/core/PropertyTypes.h"

namespace Kelm {

enum TDateTimeKind { dtkDate, dtkTime };
TTypeInfo TypeInfoOf(TDateTimeKind);

class TDateTimePicker : public TWinControl
{
public:
    KELM_PUBLISHED
    /// Starts at the current date and time, so that a picker given only a time shows today.
    explicit TDateTimePicker(TComponent* AOwner = nullptr);

    /// Days since 30 December 1899 with the time of day as fraction.
    double DateTime() const { return FValue; }
    void SetDateTime(double AValue);
    /// The whole days, and the fraction; setting one keeps the other.
    TDateValue Date() const;
    void SetDate(TDateValue AValue);
    TTimeValue Time() const;
    void SetTime(TTimeValue AValue);
    /// Which part the field shows and edits.
    TDateTimeKind Kind() const { return FKind; }
    void SetKind(TDateTimeKind AValue);

    TNotifyEvent OnChange;

protected:
    void Describe(TWindowInfo& AInfo) const override;

private:
    void ShowValue();
    double FValue;
    TDateTimeKind FKind = dtkDate;
    bool FShowing = false;
};

} // namespace Kelm
