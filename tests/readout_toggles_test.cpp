#include "window_fixture.h"

namespace {

using Readouts = WindowTest;

TEST_F(Readouts, AngleAndTotalAreShownIndependently)
{
    click(f().Check2(0));
    for (int i : {0, 1, 2}) {
        EXPECT_TRUE(f().Label3(i)->isVisible());
        EXPECT_TRUE(f().Label5(i)->isVisible());
        EXPECT_TRUE(f().Label6(i)->isVisible());
    }
    EXPECT_FALSE(f().Label5(8)->isVisible());
    EXPECT_EQ(f().Label5(0)->text(), " 72");
    click(f().Check2(1));
    EXPECT_TRUE(f().Label3(8)->isVisible());
    EXPECT_EQ(f().Label5(8)->text(), "180");
    click(f().Check2(0));
    EXPECT_FALSE(f().Label5(2)->isVisible());
    EXPECT_TRUE(f().Label5(8)->isVisible());
    EXPECT_EQ(f().Label5(2)->text(), "63");
}

// The value boxes overlap the one below by 8 pixels; every digit shows
// whole in what stays in view: the window shows each readout's ink as the
// readout shows it painted alone.
void ExpectEveryDigitWhole(const Form1& form, const QImage& window, const char* when)
{
    for (int k : {0, 1, 2, 8}) {
        QLabel* readout = form.Label5(k);
        const QImage alone = readout->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb background = readout->palette().color(QPalette::Window).rgb();
        int ink = 0, hidden = 0;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x) {
                if (alone.pixel(x, y) == background) continue;
                ++ink;
                hidden += window.pixel(readout->pos() + QPoint(x, y)) != alone.pixel(x, y);
            }
        EXPECT_GT(ink, 200) << when << ", readout " << k;
        EXPECT_EQ(hidden, 0) << when << ": readout " << k << " \"" << readout->text().toStdString() << "\"";
    }
}

TEST_F(Readouts, EveryDigitShowsWhole)
{
    click(f().Check2(0));
    click(f().Check2(1));
    auto expectWhole = [&](const char* when) { ExpectEveryDigitWhole(f(), shown(), when); };
    expectWhole("72, 45, 63, 180");
    drag({150, 500}, {450, 500});
    ASSERT_EQ(f().Label5(1)->text(), " 90");
    expectWhole("27, 90, 63, 180");
    drag({450, 500}, {300, 380});
    expectWhole("after a drag of B to (300, 380)");
}

// Values taken while the readouts are hidden, one of them wider than the
// box held: once ticked, every box is its value's, next to the degree sign.
TEST_F(Readouts, ValuesTakenWhileHiddenShowInTheirBoxes)
{
    drag({450, 200}, {450, 440});
    ASSERT_EQ(f().Label5(0)->text().trimmed().size(), 3);
    click(f().Check2(0));
    click(f().Check2(1));
    for (int k : {0, 1, 2, 8}) {
        EXPECT_EQ(f().Label5(k)->size(), f().Label5(k)->sizeHint()) << k;
        EXPECT_EQ(f().Label5(k)->geometry().right() + 1, 1008) << k;
    }
    ExpectEveryDigitWhole(f(), shown(), "after a drag of A to (450, 440) with the readouts hidden");
}

TEST_F(Readouts, ValuesStayNextToTheDegreeSign)
{
    click(f().Check2(0));
    click(f().Check2(1));
    for (int i : {0, 1, 2, 8}) EXPECT_EQ(f().Label5(i)->geometry().right() + 1, 1008) << i;
    // A clockwise drag does not make the readouts reflex.
    drag({150, 500}, {750, 450});
    for (int i : {0, 1, 2}) EXPECT_LE(f().Label5(i)->text().toInt(), 180);
}

}  // namespace
