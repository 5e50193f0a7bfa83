/*
 * Defines the microphone interface's virtual destructor outside its header.
 */
#include "AudioInput.h"

AudioInput::~AudioInput() = default;
