// What TBaseForm and TBaseFrame share: following the IDE's theme. Main thread only.
#pragma once

#include "platform/ui/Form.h"

namespace Kelm {

/// TBase is TForm or TFrame.
template <typename TBase>
class TIdeThemed : public TBase
{
public:
    explicit TIdeThemed(TComponent* AOwner = nullptr);
    ~TIdeThemed() override;

    /// Whether the IDE shows a dark theme.
    bool IsDark() const;

protected:
    void CreateWnd() override;
    virtual void ApplyIdeTheme();
    /// Runs before the control is first seen and after each change of theme. Override it to colour what the theme
    /// does not reach.
    virtual void ThemeApplied() {}

private:
    class TThemeWatch;
    std::unique_ptr<TThemeWatch> FThemeWatch;
};

extern template class TIdeThemed<TForm>;
extern template class TIdeThemed<TFrame>;

} // namespace Kelm
