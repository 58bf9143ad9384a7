# Qt's headers are most of what every file of the window compiles: compiled
# once per target instead, a first build on a small machine takes far less.
set(ORVANE_QT_HEADERS <QApplication> <QImage> <QLabel> <QMouseEvent> <QPainter> <QPushButton>
  <QString> <QTimer> <QWidget>)

function(orvane_precompile_qt target)
  target_precompile_headers(${target} PRIVATE ${ORVANE_QT_HEADERS} ${ARGN})
endfunction()
