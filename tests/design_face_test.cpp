// The window on a system that has a design face: a stand-in for ＭＳ Ｐゴシック
// (IPAPGothic under that name), registered before the window asks for any
// font, as a system's own face is there before the program starts.
#include "window_fixture.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {

class DesignFace : public WindowTest {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_GE(QFontDatabase::addApplicationFont(QStringLiteral(ORVANE_DESIGN_GOTHIC_STAND_IN)), 0);
    }
};

TEST_F(DesignFace, IsAskedForFirstAndSetsTheTextWhereTheSystemHasIt)
{
    const QFont heading = f().Label1->font();
    EXPECT_EQ(heading.families(), QStringList({"ＭＳ Ｐゴシック", "Orvane Window Gothic", "IPAPGothic", "IPAGothic"}));
    for (const QFont& font : {heading, f().Command1->font(), f().Label3(0)->font(), f().Check4(0)->font()})
        EXPECT_EQ(QFontInfo(font).family(), "ＭＳ Ｐゴシック");
    // The system lacks the other design faces.
    EXPECT_EQ(f().Check1(0)->font().families(), QStringList({"Orvane Window Gothic", "IPAPGothic", "IPAGothic"}));
    EXPECT_EQ(QFontInfo(f().Label2(0)->font()).family(), "Orvane Letters");
}

}  // namespace
