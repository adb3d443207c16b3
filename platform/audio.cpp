#include "platform/audio.hpp"
void AudioSystem::update(float) {}
