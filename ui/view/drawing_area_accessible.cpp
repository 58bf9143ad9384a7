// What screen readers read of the drawing area: a canvas, with its
// description written when they ask, and the labels on it (the letters and
// the pupil's name) as texts of their own where they stand, which the
// reader's review of the screen finds. The labels are drawn by the area and
// are no widgets, so the area gives their accessible objects itself.
#include "ui/view/drawing_area.h"

#include "ui/view/overlay_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

namespace {

class LabelInterface : public QAccessibleInterface {
public:
    LabelInterface(DrawingArea* area, const OverlayLabel* label) : area_(area), label_(label) {}

    bool isValid() const override { return !area_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return area_ ? area_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(area_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::StaticText; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !area_) return {};
        const bool letter = label_->name() == QLatin1String("Label2");
        return letter ? QStringLiteral("文字") + label_->text() : label_->text();
    }
    QRect rect() const override
    {
        if (!area_) return {};
        const QRect box = label_->box().toAlignedRect();
        return QRect(area_->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !area_ || !label_->isVisible() || label_->text().isEmpty();
        return s;
    }

private:
    QPointer<DrawingArea> area_;
    const OverlayLabel* label_;
};

class DrawingAreaInterface : public QAccessibleWidget {
public:
    explicit DrawingAreaInterface(DrawingArea* area) : QAccessibleWidget(area, QAccessible::Canvas) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description) return area()->description();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return int(area()->labels().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto& labels = area()->labels();
        if (index < 0 || index >= int(labels.size())) return nullptr;
        // The objects are made once, when a reader first asks, and live
        // with the area's own object, which the toolkit deletes with the
        // area.
        if (children_.empty()) {
            for (const OverlayLabel* label : labels) {
                auto* child = new LabelInterface(area(), label);
                QAccessible::registerAccessibleInterface(child);
                children_.push_back(QAccessible::uniqueId(child));
            }
        }
        return QAccessible::accessibleInterface(children_[std::size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (std::size_t i = 0; i < children_.size(); ++i)
            if (QAccessible::accessibleInterface(children_[i]) == child) return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint at = area()->mapFromGlobal(QPoint(x, y));
        if (OverlayLabel* label = area()->labelAt(at)) {
            const auto& labels = area()->labels();
            for (std::size_t i = 0; i < labels.size(); ++i)
                if (labels[i] == label) return child(int(i));
        }
        return nullptr;
    }

    ~DrawingAreaInterface() override
    {
        for (QAccessible::Id id : children_) QAccessible::deleteAccessibleInterface(id);
    }

private:
    DrawingArea* area() const { return static_cast<DrawingArea*>(widget()); }
    mutable std::vector<QAccessible::Id> children_;
};

}  // namespace

QAccessibleInterface* DrawingAreaAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("DrawingArea")) return nullptr;
    return new DrawingAreaInterface(static_cast<DrawingArea*>(object));
}
