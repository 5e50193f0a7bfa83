koutou_area(platform/audio
  SOURCES
    PcmFormat.h
    AudioOutput.h
    AudioClock.h
    MonotonicAudioClock.h MonotonicAudioClock.cpp
    ManualAudioClock.h ManualAudioClock.cpp
    ClockAudioOutput.h ClockAudioOutput.cpp
    QtAudioOutput.h QtAudioOutput.cpp
    Mp3Decoder.h Mp3Decoder.cpp
    QXAudioPlayer.h QXAudioPlayer.cpp
)
