koutou_area(platform/audio
  SOURCES
    AudioClock.h
    MonotonicAudioClock.h MonotonicAudioClock.cpp
    ManualAudioClock.h ManualAudioClock.cpp
    ClockAudioOutput.h ClockAudioOutput.cpp
    AudioDeviceLibrary.h AudioDeviceLibrary.cpp
    Mp3Decoder.h Mp3Decoder.cpp
    QXAudioPlayer.h QXAudioPlayer.cpp
)
