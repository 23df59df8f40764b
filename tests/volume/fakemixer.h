#pragma once

// What the fake mixer plugin offers the test that loads it. Elements carry their full control
// names ("PCM Playback Volume"), one or two channels, and start at their minimum.
extern "C" {
void fakemixer_reset();
void fakemixer_add(int card, const char* name, int channels, long minimum, long maximum);
void fakemixer_set(int card, const char* name, int channel, long value);
long fakemixer_get(int card, const char* name, int channel);
}
