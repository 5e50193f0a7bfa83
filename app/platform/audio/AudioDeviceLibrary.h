#pragma once

#include <QString>

class AudioDevices;

// Finds and loads the sound card library (Qt Multimedia and the sound
// server's client libraries behind it) the first time sound is needed.
// Loaded with the app, those libraries cost milliseconds before the first
// frame; the main window asks for them on a worker thread once it is shown,
// so the first sound rarely waits for them either.
class AudioDeviceLibrary
{
public:
    // The sound card, loading its library on the first call. Null when the
    // library is missing or is not the one this app was built with: sound
    // then plays silently in time and nothing can be recorded (logged once).
    static AudioDevices *devices();
    // Maps the library on a worker thread; devices() then only has to take it.
    static void preload();
    // The file the library is loaded from: beside the program, else where
    // the build put it, else by name from the system's library path.
    static QString filePath();
};
