// The window built from its layout: every control with its index, caption,
// place, size, font and colours.
#include "ui/form1.h"

#include "drawing/palette16.h"
#include "ui/line_colour_options.h"
#include "ui/pen_options.h"
#include "ui/view/overlay_focus_mark.h"
#include "ui/view/overlay_label.h"
#include "ui/view/overlay_line.h"
#include "ui/view/overlay_shape.h"
#include "ui/widgets/click_handling.h"
#include "ui/widgets/compact_indicator_style.h"
#include "ui/widgets/design_label.h"
#include "ui/widgets/design_text.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/state_buttons.h"
#include "ui/widgets/sunken_frame.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>

namespace {

constexpr QRgb kPaleGreen = 0xFFC0FFC0;
constexpr QRgb kDefaultText = 0xFF000000;
// The caption of a disabled check box or option button, grey enough to be
// told from black at the back of a classroom.
constexpr QRgb kDisabledText = 0xFF808080;

// A tool button's bold caption shows its tool or view on; the panel
// button shows and hides the auxiliary panel.
enum class Kind { Plain, Tool, Panel };
struct ButtonRow { QPushButton* Form1::*button; const char* caption; int left, top, width, height; Kind kind; };
const ButtonRow kButtons[] = {
    {&Form1::Command1, "初期画面", 920, 8, 89, 33, Kind::Plain},
    {&Form1::Command2, "終了", 920, 640, 89, 33, Kind::Plain},
    {&Form1::Command3, "メモ", 544, 8, 57, 33, Kind::Tool},
    {&Form1::Command4, "方眼", 944, 56, 65, 33, Kind::Tool},
    {&Form1::Command5, "直線", 224, 8, 57, 33, Kind::Tool},
    {&Form1::Command6, "印刷", 952, 592, 57, 33, Kind::Plain},
    {&Form1::Command7, "補助線", 880, 320, 113, 33, Kind::Panel},
};

// The option buttons' captions and places: pen_options.h, line_colour_options.h.
constexpr int kOptionHeight = 17;

const char* const kParallelCaptions[] = {"辺ＡＢ", "辺ＢＣ", "辺ＣＡ"};
const char* const kRayCaptions[] = {"半直線ＡＢ", "半直線ＢＡ", "半直線ＢＣ", "半直線ＣＢ", "半直線ＣＡ", "半直線ＡＣ"};

enum class Face { Default, Gothic };
struct LabelRow {
    ControlArray<QLabel> Form1::*array;  // null for the single labels
    QLabel* Form1::*single;
    int index;
    const char* caption;
    int left, top;
    int width, height;  // the caption's box at the design face
    Face face;
    int pixelSize;
    bool bold;
    QRgb text;
    QRgb background;
};
// Created in this order, so that later rows lie above earlier ones: the
// readout values (8) above (2) above (1) above (0), the degree signs above
// the values.
const LabelRow kLabels[] = {
    {nullptr, &Form1::Label1, 0, "三角形の内角", 8, 8, 180, 29, Face::Gothic, 29, true, 0xFF00FF00, 0xFF008000},
    {&Form1::Label3, nullptr, 0, "∠Ａ", 856, 136, 50, 29, Face::Gothic, 29, false, 0xFFFF0000, kPaleGreen},
    {&Form1::Label3, nullptr, 1, "∠Ｂ", 856, 176, 52, 29, Face::Gothic, 29, false, 0xFF0000FF, kPaleGreen},
    {&Form1::Label3, nullptr, 2, "∠Ｃ", 856, 216, 51, 29, Face::Gothic, 29, false, 0xFF008000, kPaleGreen},
    {&Form1::Label3, nullptr, 8, "合計", 856, 272, 54, 27, Face::Gothic, 27, false, kDefaultText, kPaleGreen},
    {&Form1::Label5, nullptr, 0, "33", 960, 128, 48, 48, Face::Gothic, 48, false, 0xFFFF0000, kPaleGreen},
    {&Form1::Label5, nullptr, 1, "33", 960, 168, 48, 48, Face::Gothic, 48, false, 0xFF0000FF, kPaleGreen},
    {&Form1::Label5, nullptr, 2, "33", 960, 208, 48, 48, Face::Gothic, 48, false, 0xFF008000, kPaleGreen},
    {&Form1::Label5, nullptr, 8, "33", 960, 256, 48, 48, Face::Gothic, 48, false, kDefaultText, kPaleGreen},
    {&Form1::Label6, nullptr, 0, "°", 1008, 136, 9, 25, Face::Gothic, 24, true, 0xFFFF0000, kPaleGreen},
    {&Form1::Label6, nullptr, 1, "°", 1008, 176, 9, 25, Face::Gothic, 24, true, 0xFF0000FF, kPaleGreen},
    {&Form1::Label6, nullptr, 2, "°", 1008, 216, 9, 25, Face::Gothic, 24, true, 0xFF008000, kPaleGreen},
    {&Form1::Label6, nullptr, 8, "°", 1008, 264, 9, 25, Face::Gothic, 24, true, kDefaultText, kPaleGreen},
    {&Form1::Label4, nullptr, 0, "太字", 608, 10, 24, 12, Face::Default, 12, false, kDefaultText, kPaleGreen},
    {&Form1::Label4, nullptr, 1, "細字", 608, 27, 24, 12, Face::Default, 12, false, kDefaultText, kPaleGreen},
    {nullptr, &Form1::Label8, 0, "平行線", 864, 360, 51, 16, Face::Gothic, 16, true, kDefaultText, kPaleGreen},
    {nullptr, &Form1::Label9, 0, "延長線", 944, 360, 51, 16, Face::Gothic, 16, true, kDefaultText, kPaleGreen},
};
// Each readout value's box lies this far under the one below it.
constexpr int kReadoutOverlap = 8;

// The letters and their widths at the design face, all 29 pixels high.
struct LetterRow { const char* caption; int width; };
const LetterRow kLetters[] = {{"Ａ", 24}, {"Ｂ", 22}, {"Ｃ", 23}, {"D", 21}, {"Ｅ", 22},
                              {"Ｆ", 21}, {"Ｇ", 24}, {"Ｐ", 21}, {"Ｑ", 25}};
constexpr int kLetterHeight = 29;

// The default font sets a full-width character in a box of 12 x 12 pixels.
DesignText DefaultUiText()
{
    return DesignText(DefaultUiFont(), QStringLiteral("名"), QSize(12, 12));
}

void Colour(QWidget* widget, QRgb text, QRgb background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(text));
    palette.setColor(QPalette::Window, QColor(background));
    widget->setPalette(palette);
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

// Check boxes and option buttons: their captions turn grey with their
// indicators when they are disabled.
void ColourIndicatorControl(QWidget* control)
{
    Colour(control, kDefaultText, kPaleGreen);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(kDisabledText));
    control->setPalette(palette);
}

// One style for all check boxes and option buttons, owned by the window.
QStyle* IndicatorStyle(QWidget* window)
{
    auto* style = window->findChild<CompactIndicatorStyle*>();
    if (!style) {
        style = new CompactIndicatorStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(window);
    }
    return style;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& caption, QRect box, const QFont& font)
{
    auto* check = new QCheckBox(caption, parent);
    check->setStyle(IndicatorStyle(parent));
    check->setGeometry(box);
    check->setFont(font);
    ColourIndicatorControl(check);
    return check;
}

}  // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent)
{
    InstallAccessibleInterfaces();
    SetTextHinting(TextHintingAt(screen()->devicePixelRatio()));
    resize(kClientWidth, kClientHeight);
    setFont(DefaultUiFont());
    Colour(this, kDefaultText, kPaleGreen);
    // Labels lie below the other controls, so they are made first.
    BuildLabels();
    BuildButtons();
    BuildCheckBoxes();
    BuildOptionButtons();
    BuildDrawingArea();
    ConnectClickHandling();
    NameControls();
    SetUpKeyboardAndScreenReader();
    Load();
}

// The window closes as it goes, which takes the focus from the drawing
// area; by then the procedures that would hear of it are gone.
Form1::~Form1()
{
    gamen->setEvents(nullptr);
}

void Form1::BuildLabels()
{
    for (const LabelRow& row : kLabels) {
        const QString caption = QString::fromUtf8(row.caption);
        const QFont face = row.face == Face::Gothic ? GothicFont(row.pixelSize, row.bold) : DefaultUiFont();
        QLabel* label = nullptr;
        // The degree signs have a fixed box; the other labels size themselves.
        if (row.array == &Form1::Label6) {
            label = new QLabel(caption, this);
            label->setFont(face);
            label->setFixedSize(row.width, row.height);
        } else {
            DesignText design(face, caption, QSize(row.width, row.height));
            if (row.array == &Form1::Label5) design.keepCapitalsWithin(row.height - kReadoutOverlap);
            label = new DesignLabel(caption, design, this);
            label->adjustSize();
        }
        Colour(label, row.text, row.background);
        label->move(row.left, row.top);
        if (row.array == &Form1::Label5) label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        if (row.array) (this->*row.array).add(row.index, label);
        else this->*row.single = label;
    }
}

void Form1::BuildButtons()
{
    for (const ButtonRow& row : kButtons) {
        const QString caption = QString::fromUtf8(row.caption);
        QPushButton* button = row.kind == Kind::Tool    ? new ToolButton(caption, this)
                              : row.kind == Kind::Panel ? new PanelButton(caption, this)
                                                        : new QPushButton(caption, this);
        button->setGeometry(row.left, row.top, row.width, row.height);
        button->setFont(GothicFont(16));
        this->*row.button = button;
    }
}

void Form1::BuildCheckBoxes()
{
    for (int i = 0; i < 8; ++i)
        Check1.add(i, MakeCheckBox(this, QString::number(i + 1), QRect(288 + 32 * i, 24, 25, 17), DefaultUiFont()));
    Check2.add(0, MakeCheckBox(this, QStringLiteral("angle"), QRect(872, 104, 57, 25), DefaultUiFont()));
    Check2.add(1, MakeCheckBox(this, QStringLiteral("ANGLE"), QRect(952, 104, 65, 25), DefaultUiFont()));
    Check3 = MakeCheckBox(this, QStringLiteral("nonClear"), QRect(864, 600, 73, 25), DefaultUiFont());
    for (int i = 0; i < 3; ++i)
        Check4.add(i, MakeCheckBox(this, QString::fromUtf8(kParallelCaptions[i]), QRect(856, 384 + 32 * i, 65, 25),
                                   GothicFont(16)));
    for (int i = 0; i < 6; ++i)
        Check5.add(i, MakeCheckBox(this, QString::fromUtf8(kRayCaptions[i]), QRect(928, 384 + 32 * i, 97, 25),
                                   GothicFont(16)));
}

void Form1::BuildOptionButtons()
{
    options_ = new QButtonGroup(this);
    options_->setExclusive(true);
    auto build = [&](const char* caption, int left, int top, int width) {
        auto* option = new QRadioButton(QString::fromUtf8(caption), this);
        option->setGeometry(left, top, width, kOptionHeight);
        ColourIndicatorControl(option);
        option->setStyle(IndicatorStyle(this));
        options_->addButton(option);
        return option;
    };
    // By index, so that a member lies above its lower-numbered neighbours.
    for (int i = 0; const PenOption& pen : kPenOptions)
        Option1.add(i++, build(pen.caption, pen.left, PenRowTop(pen.row), pen.width));
    for (int i = 0; const LineColourOption& colour : kLineColourOptions)
        Option2.add(i++, build(colour.caption, colour.left, kLineColourTop, kLineColourWidth));
    Option1(kFirstPen)->setChecked(true);
}

void Form1::BuildDrawingArea()
{
    gamenFrame = new SunkenFrame(this);
    gamenFrame->setGeometry(8, 48, 838, 630);
    gamen = new DrawingArea(gamenFrame, surface);
    gamen->move(SunkenFrame::kBorder, SunkenFrame::kBorder);
    gamen->setEvents(this);

    auto line = [&](ControlArray<OverlayLine>& array, int index, QRgb colour, int width) {
        array.add(index, gamen->stackOnTop(std::make_unique<OverlayLine>(gamen, colour, width)));
    };
    auto letter = [&](int i) {
        const QString caption = QString::fromUtf8(kLetters[i].caption);
        const DesignText design(MinchoFont(kLetterHeight, true), caption, QSize(kLetters[i].width, kLetterHeight));
        auto made = std::make_unique<OverlayLabel>(gamen, QStringLiteral("Label2"), i, design, Palette16[kBlack],
                                                   Palette16[kWhite]);
        made->setText(caption);
        if (i >= 3) made->setPointerShape(Qt::SizeAllCursor);
        Label2.add(i, gamen->stackOnTop(std::move(made)));
    };
    // Bottom to top.
    line(Line2, 0, Palette16[kLightGrey], 1);
    line(Line3, 0, Palette16[kLightGrey], 1);
    for (int i : {2, 1, 0}) letter(i);
    for (int i : {0, 1, 2}) line(Line1, i, Palette16[kBlack], 4);
    for (int i : {0, 1, 2, 3, 4}) line(Line4, i, Palette16[kRed], 4);
    letter(3);
    letter(4);
    Label7 = gamen->stackOnTop(std::make_unique<OverlayLabel>(gamen, QStringLiteral("Label7"), 0, DefaultUiText(),
                                                              Palette16[kBlack], Palette16[kWhite]));
    Label7->move(8, 8);
    Shape1 = gamen->stackOnTop(std::make_unique<OverlayShape>(gamen));
    Shape1->setBox(QRectF(456, 440, 49, 33));
    line(Line4, 5, Palette16[kRed], 4);
    for (int i : {5, 6, 7}) letter(i);
    line(Line4, 6, Palette16[kRed], 4);
    line(Line4, 7, Palette16[kRed], 4);
    letter(8);
    for (int i : {0, 1, 2}) line(Line5, i, Palette16[kBlue], 4);
    for (int i : {0, 1, 2, 3, 4, 5}) line(Line6, i, Palette16[kGreen], 4);
    vertexMark = gamen->stackOnTop(std::make_unique<OverlayFocusMark>(gamen, palette().color(QPalette::Highlight).rgb()));
    vertexMark->setVisible(false);
}

// Each control answers to its name in the layout: "Command3", "Check1(2)".
void Form1::NameControls()
{
    const std::pair<const char*, QWidget*> singles[] = {
        {"Command1", Command1}, {"Command2", Command2}, {"Command3", Command3}, {"Command4", Command4},
        {"Command5", Command5}, {"Command6", Command6}, {"Command7", Command7}, {"Check3", Check3},
        {"Label1", Label1},     {"Label8", Label8},     {"Label9", Label9},     {"gamen", gamen},
    };
    for (auto [name, control] : singles) control->setObjectName(QString::fromLatin1(name));
    auto name = [](const char* array, const auto& members) {
        for (auto [i, control] : members) control->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
    };
    name("Check1", Check1);
    name("Check2", Check2);
    name("Check4", Check4);
    name("Check5", Check5);
    name("Option1", Option1);
    name("Option2", Option2);
    name("Label3", Label3);
    name("Label4", Label4);
    name("Label5", Label5);
    name("Label6", Label6);
}

// Each control's handling runs in the control's own context: screen
// readers take the objects that a control's clicks reach for what the
// control controls, and the window is none of those.
void Form1::ConnectClickHandling()
{
    connect(Command1, &QPushButton::clicked, Command1, [this] { ShowInitialScreen(); });
    connect(Command2, &QPushButton::clicked, Command2, [this] { QuitProgram(); });
    connect(Command3, &QPushButton::clicked, Command3, [this] { ToggleMemoMode(); });
    connect(Command4, &QPushButton::clicked, Command4, [this] { ToggleGrid(); });
    connect(Command5, &QPushButton::clicked, Command5, [this] { ToggleLineTool(); });
    connect(Command6, &QPushButton::clicked, Command6, [this] { PrintWithName(); });
    connect(Command7, &QPushButton::clicked, Command7, [this] { ToggleAuxPanel(); });
    for (auto [i, box] : Check1) OnCheckBoxClick(box, [this, i = i] { ReleaseLineSlot(i); });
    for (auto [i, box] : Check2) OnCheckBoxClick(box, [this, i = i] { UpdateReadoutVisibility(i); });
    for (auto [i, box] : Check4) OnCheckBoxClick(box, [this, i = i] { UpdateParallelLine(i); });
    for (auto [i, box] : Check5) OnCheckBoxClick(box, [this, i = i] { UpdateExtensionRay(i); });
    for (auto [i, option] : Option1) OnOptionButtonClick(option, [this, i = i] { SelectPenOption(i); });
    for (auto [i, option] : Option2) OnOptionButtonClick(option, [this, i = i] { SelectLineColor(i); });
}
