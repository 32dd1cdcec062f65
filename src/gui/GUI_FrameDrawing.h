#pragma once
#include <string>

class BaseSprite;

// Frames of four corners and four edges cut from a 4 x 4 cell frame texture
// (texture coordinates 0, 0.25, 0.75, 1). The inside is not filled; each
// edge is drawn only as deep as the picture's border shows in its cell
// (VisibleBoxes::FrameEdges). The vertex colour is the interface frame
// colour with the given alpha.

// Draws with whatever texture is bound.
void DrawTexturedFrame(float cornerSize, float alpha, float left, float top, float right, float bottom);
// One of the preloaded interface textures (GUI_PreloadedTextures).
void DrawPreloadedFrame(int index, float cornerSize, float alpha, float left, float top, float right, float bottom);
void DrawNamedFrame(const std::string& textureName, float cornerSize, float alpha, float left, float top, float right,
                    float bottom);

// A row of a list: dark at rest, lit while selected or under the pointer,
// brighter still when both, so that the pointer always shows on it.
void DrawListRow(bool selected, bool pointed, float litAlpha, float left, float top, float right, float bottom);
// A picture with no lit twin of its own, lit under the pointer: drawn once
// more over itself, added at half its strength.
void DrawSpriteLit(BaseSprite& sprite);

// The interface colour frames are tinted with (red, green, blue); white by default.
void SetFrameColour(unsigned char red, unsigned char green, unsigned char blue);
unsigned int GetFrameColourRGB();
