// The floor of the whole-process benchmark: the least a Qt window of
// Orvane's size pays for a pointer move, a repaint of a 120 x 120 box
// around the pointer on every move, flushed to the screen.
//
// Built with ORVANE_FLOOR_CAPTION it also shows one Japanese caption in a
// label, in the Gothic face the window's controls fall back to: the least
// a window with a Japanese caption pays to start, as the label is measured
// before the window is mapped.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
public:
    BareWindow()
    {
        setWindowTitle(QStringLiteral("Orvane floor"));
        resize(1024, 687);
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
#ifdef ORVANE_FLOOR_CAPTION
        auto* caption = new QLabel(QStringLiteral("三角形の内角"), this);
        QFont font;
        font.setFamilies({QStringLiteral("IPAPGothic")});
        font.setPixelSize(16);
        caption->setFont(font);
        caption->adjustSize();
        caption->move(8, 8);
#endif
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        painter.fillRect(Box(), Qt::red);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QRect old = Box();
        pointer_ = event->position().toPoint();
        update(old | Box());
    }

private:
    QRect Box() const { return QRect(pointer_ - QPoint(60, 60), QSize(120, 120)); }

    QPoint pointer_;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    window.show();
    return QApplication::exec();
}
