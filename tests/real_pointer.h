#pragma once

#include <QPoint>

#include <functional>
#include <vector>

struct _XDisplay;

// The X server's own pointer, moved and pressed through the XTest
// extension: the events reach the program exactly as a pupil's do.
class RealPointer {
public:
    RealPointer();
    ~RealPointer();
    RealPointer(const RealPointer&) = delete;
    RealPointer& operator=(const RealPointer&) = delete;

    void moveTo(QPoint screen);
    void press(int button = 1);
    void release(int button = 1);
    QPoint position() const;

    // Plays the steps one by one from a timer, so that they go on while a
    // drag-and-drop runs its own event loop; returns once all have run.
    void play(const std::vector<std::function<void()>>& steps, int intervalMs = 20);

private:
    _XDisplay* display_;
};
