#pragma once

#include <QProxyStyle>
#include <QStyleOption>

// The window's check boxes and option buttons are narrow (a slot box is 25
// pixels wide for its digit), so their caption stands close to the
// indicator, as on the desktop the layout was drawn for; and a click
// anywhere in a control's box takes it, not only one on its indicator or
// on its caption's text.
class CompactIndicatorStyle : public QProxyStyle {
public:
    static constexpr int kLabelSpacing = 3;

    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing) return kLabelSpacing;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        if (element == SE_CheckBoxClickRect || element == SE_RadioButtonClickRect) return option->rect;
        return QProxyStyle::subElementRect(element, option, widget);
    }
};
