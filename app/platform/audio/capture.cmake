# Microphone capture: the input, the pipeline with its recording and
# spectrum stages, the resampler, the WAV writer and the host-style chunk queue.
koutou_area(platform/audio
  SOURCES
    DeviceAudioInput.h DeviceAudioInput.cpp
    AudioResampler.h AudioResampler.cpp
    RecordingStage.h RecordingStage.cpp
    FrequencyAnalyzer.h FrequencyAnalyzer.cpp
    CapturePipeline.h CapturePipeline.cpp
    HostMicrophone.h HostMicrophone.cpp
    WavWriter.h WavWriter.cpp
)
