koutou_area(component/RecordPanel
  SOURCES
    RecordPanel.h RecordPanel.cpp
    PhoneRecordPanel.h PhoneRecordPanel.cpp
    HostCaptureSession.h HostCaptureSession.cpp
    DesktopRecordPanel.h DesktopRecordPanel.cpp
    PhoneWaveform.h PhoneWaveform.cpp
    FrequencyWaveform.h FrequencyWaveform.cpp
    WaveformModel.h WaveformModel.cpp
  QML_FILES
    RecordPanelView.qml
)
