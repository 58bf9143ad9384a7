#pragma once

#include "geometry/angle_measurement.h"
#include "geometry/figure.h"
#include "ui/tool_state.h"
#include "ui/view/drawing_area.h"
#include "ui/widgets/control_array.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QButtonGroup;
class QScreen;
class QDialog;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class FocusRing;
class OverlayFocusMark;
class OverlayLabel;
class OverlayLine;
class OverlayShape;
class SunkenFrame;
class PrintService;
struct PrintOutcome;

// The one window. It owns all state: the controls, ToolState, the vertex
// table and the measurement. Its procedures are spread over one file per
// concern (start-up and reset, grid, readouts, auxiliary lines, the mouse
// dispatcher and each tool, letters, printing).
class Form1 : public QWidget, private DrawingAreaEvents {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 1024;
    static constexpr int kClientHeight = 687;

    // Builds the window from its layout and runs the Load handling.
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Push buttons.
    QPushButton* Command1 = nullptr;  // 初期画面
    QPushButton* Command2 = nullptr;  // 終了
    QPushButton* Command3 = nullptr;  // メモ
    QPushButton* Command4 = nullptr;  // 方眼
    QPushButton* Command5 = nullptr;  // 直線
    QPushButton* Command6 = nullptr;  // 印刷
    QPushButton* Command7 = nullptr;  // 補助線
    // Check boxes.
    ControlArray<QCheckBox> Check1;   // straight-line slots "1".."8"
    ControlArray<QCheckBox> Check2;   // "angle", "ANGLE"
    QCheckBox* Check3 = nullptr;      // "nonClear"
    ControlArray<QCheckBox> Check4;   // parallels
    ControlArray<QCheckBox> Check5;   // extensions
    // Option buttons: all seventeen form one exclusive group.
    ControlArray<QRadioButton> Option1;  // memo pens
    ControlArray<QRadioButton> Option2;  // straight-line colours
    // Labels on the window.
    QLabel* Label1 = nullptr;
    ControlArray<QLabel> Label3, Label4, Label5, Label6;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    // The canvas the tools draw on; the drawing area shows it.
    DrawingSurface surface;
    // The drawing area and its overlay objects.
    SunkenFrame* gamenFrame = nullptr;
    DrawingArea* gamen = nullptr;
    ControlArray<OverlayLabel> Label2;  // letters
    OverlayLabel* Label7 = nullptr;     // the pupil's name
    OverlayShape* Shape1 = nullptr;     // eraser ring
    ControlArray<OverlayLine> Line1, Line2, Line3, Line4, Line5, Line6;
    // The keyboard's focus: the ring around the drawing area and the mark
    // of the vertex the keys move. Neither is printed.
    FocusRing* gamenRing = nullptr;
    OverlayFocusMark* vertexMark = nullptr;
    // A free slot's Line4 has both ends at this x, beyond the right edge of
    // the drawing area, and keeps its y and colour.
    static constexpr float kParkedLineX = 1000;

    ToolState toolState;
    Figure figure;
    AngleMeasurement measurement;

    // Start-up and reset.
    void Load();
    void ShowInitialScreen();
    // Grid.
    void CreateGridLines();
    void ToggleGrid();
    // The measurement and its picture: readouts, sectors.
    void MeasureAngles();
    void PaintAngleSectors();
    // Readout toggles.
    void UpdateReadoutVisibility(int k);
    // Auxiliary lines.
    void ToggleAuxPanel();
    void UpdateParallelLine(int k);
    void UpdateExtensionRay(int k);
    // Memo pen.
    void ToggleMemoMode();
    void SelectPenOption(int k);
    // Straight lines.
    void ToggleLineTool();
    void SelectLineColor(int k);
    void ReleaseLineSlot(int k);
    int FindFreeLineSlot() const;
    // The keyboard's Tab order and what screen readers read; the
    // interfaces screen readers see of the window's own kinds of control,
    // which must be known before the first of them is made.
    void SetUpKeyboardAndScreenReader();
    static void InstallAccessibleInterfaces();
    QString DescribeDrawingArea() const;
    // Printing and exit.
    void PrintWithName();
    void QuitProgram();

    // The scale of the window: device pixels per pixel of the layout, whose
    // own pixels stay as they are. It is the screen's (every window on the
    // screen follows), and its text is hinted as in a window started at it.
    double Scale() const;
    void ShowAtScale(double scale);
    // Opens the window at the largest scale at which it fits wholly on its
    // screen's free area, up to the screen's own; again when it moves to
    // another screen.
    void FitToScreen();
    // F11: the window fills its screen at the largest scale that fits, the
    // layout in the middle of a margin of the window's background; again,
    // or Escape, brings back the window as it was, place, size and scale.
    void ToggleFullScreen();
    bool isFilling() const { return windowed_.has_value(); }
    // The top-left corner of the layout in the window.
    QPoint layoutOrigin() const { return layoutOrigin_; }
    // The window's layout as a window at a scale of 1 shows it, 1024 x 687.
    QImage PictureAtScaleOne();

    // The pointer shape of the window itself; the four-headed move pointer
    // shows wherever the pointer is while a vertex is held.
    Qt::CursorShape windowPointer() const { return windowPointer_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Text hinted for the ratio, its fits measured again.
    void FitTextToRatio();
    void HintText(QFont::HintingPreference hinting);
    void PlaceLayoutAt(QPoint origin);
    void FollowScreen(QScreen* screen);
    void EnterFullScreen();
    void LeaveFullScreen();

    // Building the window from its layout.
    void BuildButtons();
    void BuildCheckBoxes();
    void BuildOptionButtons();
    void BuildLabels();
    void BuildDrawingArea();
    void ConnectClickHandling();
    void NameControls();

    // The mouse dispatcher of the drawing area: every event goes to the tool
    // in force, and the right button wipes the canvas in every mode.
    void GamenMouseDown(int button, int shift, float x, float y) override;
    void GamenMouseMove(int button, int shift, float x, float y) override;
    void GamenMouseUp(int button, int shift, float x, float y) override;
    void GamenPressLost() override { CancelMousePress(); }
    void CancelPress();
    void CancelMousePress();
    void WipeCanvas();

    // Every tool has the same entry points: a left press, any move and any
    // release on the drawing area, with the position in its pixels, and the
    // cancel that a keyboard switch or a reset runs while a press is held.
    struct ToolEntries {
        void (Form1::*press)(float x, float y);
        void (Form1::*move)(float x, float y);
        void (Form1::*release)(float x, float y);
        void (Form1::*cancel)();
    };
    static ToolEntries EntriesOf(Tool tool);

    // Vertex drag.
    void VertexDragPress(float x, float y);
    void VertexDragMove(float x, float y);
    void VertexDragRelease(float x, float y);
    void VertexDragCancel();
    void VertexDragStep(int k, float dx, float dy);
    void SetWindowPointer(Qt::CursorShape shape);
    static void MergePointerMoves(bool merge);

    // The vertex moved by keys while the drawing area has the focus.
    bool GamenKeyDown(int key, int shift) override;
    void GamenGotFocus() override;
    void GamenLostFocus(bool toAnotherControl) override;
    void ChooseKeyVertex(int k);
    void ChooseKeyLetter(int index);
    void KeyLetterStep(int index, float dx, float dy);
    void LetGoKeyChoice();
    void ShowVertexMark();

    // Memo pen; its eraser ring follows every move in every mode.
    void MemoPenPress(float x, float y);
    void MemoPenMove(float x, float y);
    void MemoPenRelease(float x, float y);
    void MemoPenCancel();
    void FollowEraserRing(float x, float y);

    // Straight-line tool.
    void StraightLinePress(float x, float y);
    void StraightLineMove(float x, float y);
    void StraightLineRelease(float x, float y);
    void StraightLineCancel();

    // Letters.
    void LabelMouseDown(OverlayLabel& label, int button) override;
    void GamenDragDrop(const QString& sourceName, int sourceIndex, float x, float y) override;
    void StartLetterDrag(OverlayLabel& letter);

    // Printing: the dialogs open and answer by signals.
    void OpenDialog(QDialog* dialog, std::function<void(int result)> answered);
    void PrintPicture(const QImage& picture);
    void PrintFinished(const PrintOutcome& outcome);

    void PlaceSidesAndLetters();
    void ShowReadoutCaption(int k);
    void FitReadoutToValue(int k);
    void RefitReadouts(QFont::HintingPreference hinting);
    void ShowReadoutRow(int k, bool shown);
    void NameReadout(int k);
    void TellPupil(const QString& message);
    void HideAuxPanel();

    QButtonGroup* options_ = nullptr;
    PrintService* printService_ = nullptr;
    QPointer<QDialog> openDialog_;
    // A message for the pupil, told once the window has the focus again.
    QString untoldMessage_;
    QTimer* tellTimer_ = nullptr;
    std::chrono::steady_clock::time_point tellUntil_;
    static constexpr std::chrono::milliseconds kTellTry{100}, kTellWithin{5000};
    bool printing_ = false;  // from 印刷 until its last dialog closes
    bool letterDragging_ = false;
    Qt::CursorShape windowPointer_ = Qt::ArrowCursor;
    QPoint layoutOrigin_;
    QScreen* fittedScreen_ = nullptr;
    bool fittedWithFrame_ = false;
    // While the window fills the screen: where it was, in device pixels,
    // and its scale.
    struct WindowedPlace { QRect deviceGeometry; double scale = 1; };
    std::optional<WindowedPlace> windowed_;
};
