// The window on a Windows without the design faces and without the free
// ones, as one that is not Japanese: its only face is a stand-in for Yu
// Gothic (IPAPGothic under that name), and the faces the program brings
// are dropped before the window asks for any font.
#include "window_fixture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>

// The resource of the faces the program brings is named by the build, in
// the global namespace.
static void DropTheProgramsOwnFaces()
{
    Q_CLEANUP_RESOURCE(fonts);
}

namespace {

class FallbackFace : public WindowTest {
protected:
    static void SetUpTestSuite() { DropTheProgramsOwnFaces(); }
};

TEST_F(FallbackFace, AJapaneseFaceOfWindowsSetsEveryText)
{
    ASSERT_FALSE(QFontDatabase::families().contains("IPAPGothic")) << "the system's own fonts are seen";
    ASSERT_FALSE(QFontDatabase::families().contains("Orvane Window Gothic"));
    const QFont fonts[] = {f().Label1->font(), f().Command1->font(), f().Check1(0)->font(), f().Check4(0)->font(),
                           f().Label3(0)->font(), f().Label2(8)->font()};
    for (const QFont& font : fonts) {
        EXPECT_EQ(font.families().join(", ").toStdString(), "Yu Gothic");
        EXPECT_EQ(QFontInfo(font).family().toStdString(), "Yu Gothic");
    }
}

// Each letter drawn as its box draws it but without the cut at the box:
// all of its ink lies inside the box, and the window shows all of it.
TEST_F(FallbackFace, NoLetterIsCutByItsBox)
{
    constexpr int kMargin = 20;
    // Each letter on its own, where no line crosses it.
    for (auto [i, letter] : f().Label2) DropLetter(f(), i, QPoint(720, 60 + 40 * i));
    const QImage window = shown();
    for (auto [i, letter] : f().Label2) {
        const QRect box = letter->box().toRect();
        const QString text = letter->text();
        QImage whole(box.size() + QSize(2 * kMargin, 2 * kMargin), QImage::Format_RGB32);
        whole.fill(Qt::white);
        QPainter painter(&whole);
        painter.setFont(letter->font());
        painter.setPen(Qt::black);
        painter.drawText(
            QPointF(kMargin + letter->design().textLeft(text, box.width()), kMargin + letter->design().baseline()),
            text);
        painter.end();
        int inked = 0, outside = 0, missing = 0;
        const QPoint inWindow = f().gamen->mapTo(&f(), box.topLeft());
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const QPoint inBox(x - kMargin, y - kMargin);
                const bool inside = QRect(QPoint(0, 0), box.size()).contains(inBox);
                if (whole.pixel(x, y) != 0xFFFFFFFF) {
                    ++inked;
                    outside += !inside;
                }
                if (inside) missing += window.pixel(inWindow + inBox) != whole.pixel(x, y);
            }
        EXPECT_GT(inked, 20) << text.toStdString();
        EXPECT_EQ(outside, 0) << text.toStdString();
        EXPECT_EQ(missing, 0) << text.toStdString();
    }
}

}  // namespace
