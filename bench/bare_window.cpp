// The floor of the whole-process benchmark: the least a Qt window of
// Orvane's size pays for a pointer move, a repaint of a 120 x 120 box
// around the pointer on every move, flushed to the screen.
#include <QApplication>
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
