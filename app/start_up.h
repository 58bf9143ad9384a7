#pragma once

class QWidget;

// Start-up failures told in plain words on stderr, and where the platform
// shows them otherwise (start_up_watch.h), ending the program with
// status 1: no screen to reach, the program's own files missing, or too
// little memory, which shows itself in many ways (a plug-in or a thread
// that cannot be had, an allocation thrown, a picture the toolkit could not
// make, a start-up that stops dead waiting for the screen). Without this
// the toolkit aborts with its own English words, or waits for ever.
class StartUpWatch {
public:
    StartUpWatch();
    // Start-up is over once the window has been painted the first time.
    void watchUntilPainted(QWidget* window);
};
