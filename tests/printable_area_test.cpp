// The printed picture lies inside what the printer can print: as large as
// fits there, and in its middle, read from the page the queue made.
#include "print_fixture.h"
#include "printed_page.h"

#include <QTemporaryDir>

#include <memory>

namespace {

// Pages are read at 72 dpi: one pixel a point.
constexpr int kDpi = 72;
constexpr QSize kA4{595, 842};

struct AreaCase {
    const char* name;
    const char* ppd;  // a queue's of its own, with the test queue's backend; null: the test queue
    // How far from each edge of the A4 sheet, as it is fed, the printer
    // prints, in points; the picture may come as near as that and no nearer.
    QMarginsF margins;
    // The PPD says its filters turn a landscape page clockwise onto the sheet.
    bool turnedClockwise = false;
};

// The PPD with the other landscape orientation, in a file of its own.
QString TurnedTheOtherWay(const QString& ppd, QTemporaryDir& folder)
{
    QFile original(ppd);
    if (!original.open(QIODevice::ReadOnly)) return {};
    QByteArray text = original.readAll();
    text.replace("*LandscapeOrientation: Plus90", "*LandscapeOrientation: Minus90");
    QFile turned(folder.filePath(QStringLiteral("turned.ppd")));
    if (!turned.open(QIODevice::WriteOnly) || turned.write(text) != text.size()) return {};
    return turned.fileName();
}

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class PrintableArea : public PrintTest, public testing::WithParamInterface<AreaCase> {
protected:
    void TearDown() override
    {
        scratch_.reset();
        PrintTest::TearDown();
    }
    QTemporaryDir scratchFolder_;
    std::unique_ptr<ScratchQueue> scratch_;
};

TEST_P(PrintableArea, HoldsThePictureAsLargeAsFitsAndCentred)
{
    const AreaCase c = GetParam();
    if (!queue.isSet()) GTEST_SKIP() << whyNoQueue.toStdString();
    TestPrintQueue printer = queue;
    if (c.ppd) {
        // The test queue's backend and folder, another printer's description.
        const QString ppd = c.turnedClockwise ? TurnedTheOtherWay(c.ppd, scratchFolder_) : QString(c.ppd);
        ASSERT_FALSE(ppd.isEmpty());
        scratch_ = std::make_unique<ScratchQueue>(queue.name + QString::fromLatin1(c.name),
                                                  QStringList{"-v", "cups-pdf:/" + queue.name, "-P", ppd});
        if (!scratch_->made()) GTEST_SKIP() << scratch_->failure.toStdString();
        printer.name = scratch_->name;
    }
    useDefaultPrinter(printer.name);
    const int before = printer.newestJob();
    clickPrint(QStringLiteral("渡辺"));
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    const std::vector<int> jobs = printer.jobsAfter(before);
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_TRUE(printer.waitUntilCompleted(jobs[0], 30));
    const QString pdf = printer.pdfOf(jobs[0]);
    ASSERT_FALSE(pdf.isEmpty());
    const std::vector<QImage> pages = RenderPdf(pdf, kDpi);
    QFile::remove(pdf);
    ASSERT_EQ(pages.size(), 1u);
    // The sheet as it was fed, upright, and the picture on it turned a
    // quarter; a page turned clockwise is read upside down, so that the
    // picture is turned anticlockwise, and its margins with it.
    const QImage page = c.turnedClockwise ? pages[0].transformed(QTransform().rotate(180)) : pages[0];
    const QMarginsF margins = c.turnedClockwise ? QMarginsF(c.margins.right(), c.margins.bottom(), c.margins.left(),
                                                            c.margins.top())
                                                : c.margins;
    const PrintedPage printed(page, f().size());
    ASSERT_EQ(page.size(), kA4);
    ASSERT_TRUE(printed.turned());
    const QRectF area = QRectF(QPointF(), QSizeF(kA4)).marginsRemoved(margins);
    const QRect content = printed.content();
    constexpr double kPixel = 1.5;
    EXPECT_GE(content.left(), area.left() - kPixel);
    EXPECT_GE(content.top(), area.top() - kPixel);
    EXPECT_LE(content.right() + 1, area.right() + kPixel);
    EXPECT_LE(content.bottom() + 1, area.bottom() + kPixel);
    // As large as fits: it reaches across the area one way or the other.
    EXPECT_TRUE(std::abs(content.width() - area.width()) <= 2 * kPixel
                || std::abs(content.height() - area.height()) <= 2 * kPixel)
        << content.width() << " x " << content.height() << " in " << area.width() << " x " << area.height();
    EXPECT_NEAR(content.center().x() + 0.5, area.center().x(), 2 * kPixel);
    EXPECT_NEAR(content.center().y() + 0.5, area.center().y(), 2 * kPixel);
    // The window itself, the right way up.
    EXPECT_NEAR(printed.uprightAspect(), 1024.0 / 687.0, 0.02);
    EXPECT_GE(ShareShownAlike(printed, repaintedWhole()), 0.9);
}

INSTANTIATE_TEST_SUITE_P(Queues, PrintableArea, testing::Values(
    AreaCase{"PrintsToTheEdge", nullptr, QMarginsF()},
    AreaCase{"WideMargins", ORVANE_WIDE_MARGINS_PPD, QMarginsF(36, 108, 57, 72)},
    AreaCase{"WideMarginsTurnedClockwise", ORVANE_WIDE_MARGINS_PPD, QMarginsF(36, 108, 57, 72), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
