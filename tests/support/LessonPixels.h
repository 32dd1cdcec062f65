#pragma once
// What an open lesson leaves of its screen, by the pixels that reach it: the
// picture of a frame with the lesson up against one with the lesson hidden.
#include "engine/GRect.h"
#include "platform/IGraphicsDevice.h"

#include <functional>

class GUI_TutorialWindow;

// Pixels of the area (clipped to the pictures) whose colours in the two
// pictures differ by more than `threshold` (the sum over red, green, blue).
int DifferingPixels(const TextureData& a, const TextureData& b, const GRect& area, int threshold);

// The back buffer of the next frame, read just before it is shown (BGRA, as
// a screenshot reads back); empty where the device reads nothing back.
// `lastDraw`, when given, draws over the finished frame before it is read.
TextureData NextFramePicture(const std::function<void()>& lastDraw = nullptr);

// Everything the screen shows beside the open lesson is seen: each text,
// figure and control drawn within 80 pixels of it looks the same in `shown`
// (taken with the lesson up) as in a picture taken with the lesson hidden
// (its frames, drawn with it, and what the pointer rests on left out). A
// lesson over any of them hides most of its pixels; what moves by itself (a
// panel's scan lines) changes few. `frames` runs that many frames and
// `picture` takes one. Returns how many were looked at.
int ExpectNothingHiddenBeside(GUI_TutorialWindow& lesson, const TextureData& shown,
                              const std::function<void(int)>& frames, const std::function<TextureData()>& picture);
