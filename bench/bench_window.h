#pragma once

#include <QPoint>

class Form1;

// The one window every benchmark drives, shown on the offscreen platform.
extern Form1* form;

// Window position of a point of the drawing area.
QPoint At(QPoint area);

// Lets the posted update request repaint the area and flush the backing
// store, as the event loop does after every event.
void Flush();

#include <string>
#include <vector>

// The benchmarks of single heavy events (a reset, a wipe, a wide eraser
// stroke across the area...), and their names.
void RegisterEventBenchmarks();
std::vector<std::string> EventBenchmarkNames();
