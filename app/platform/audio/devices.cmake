# The sound card, in two libraries beside the client:
#  - koutou_audio_api (shared): the interfaces of outputs, inputs and the
#    sound card, one copy for the client and the sound card library;
#  - koutou_audiodevices (a plug-in): the output and the microphone through
#    Qt Multimedia. The client loads it when sound is first needed: Qt
#    Multimedia and the sound server's client libraries behind it (eleven
#    libraries) cost milliseconds before the first frame when loaded at start.
# koutou_audiodevices_parts holds the plug-in's classes for the tests.

add_library(koutou_audio_api SHARED
  platform/audio/AudioApiExport.h
  platform/audio/PcmFormat.h
  platform/audio/AudioOutput.h
  platform/audio/AudioInput.h platform/audio/AudioInput.cpp
  platform/audio/AudioDevices.h
)
target_compile_definitions(koutou_audio_api PRIVATE KOUTOU_AUDIO_API_BUILD)
target_include_directories(koutou_audio_api PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/platform/audio)
target_link_libraries(koutou_audio_api PUBLIC Qt6::Core)
set_target_properties(koutou_audio_api PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

add_library(koutou_audiodevices_parts STATIC
  platform/audio/devices/SoundCardLogging.h platform/audio/devices/SoundCardLogging.cpp
  platform/audio/devices/QtAudioOutput.h platform/audio/devices/QtAudioOutput.cpp
  platform/audio/devices/QtAudioInput.h platform/audio/devices/QtAudioInput.cpp
)
set_target_properties(koutou_audiodevices_parts PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(koutou_audiodevices_parts PUBLIC
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/audio/devices)
target_link_libraries(koutou_audiodevices_parts PUBLIC koutou_audio_api Qt6::Multimedia)

qt_add_plugin(koutou_audiodevices CLASS_NAME QtAudioDevices)
target_sources(koutou_audiodevices PRIVATE
  platform/audio/devices/QtAudioDevices.h platform/audio/devices/QtAudioDevices.cpp)
target_link_libraries(koutou_audiodevices PRIVATE koutou_audiodevices_parts)
set_target_properties(koutou_audiodevices PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
