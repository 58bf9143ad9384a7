#pragma once

#include <QProxyStyle>

// The window's check boxes and option buttons are narrow (a slot box is 25
// pixels wide for its digit), so their caption stands close to the
// indicator, as on the desktop the layout was drawn for.
class CompactIndicatorStyle : public QProxyStyle {
public:
    static constexpr int kLabelSpacing = 3;

    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing) return kLabelSpacing;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};
