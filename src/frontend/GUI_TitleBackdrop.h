#pragma once
#include "engine/CTexturedSprite.h"
#include "engine/GRect.h"

#include <string>
#include <vector>

// The full-screen title picture behind the main menu. The picture is picked
// once, for the screen width at start-up: wide screens get the 2048 x 1024
// picture, the rest the 1024 x 1024 one; a campaign package has its own.
class GUI_TitleBackdrop {
public:
    static GUI_TitleBackdrop& GetInstance();

    // What a screen of this width at start-up shows.
    static std::string ChooseTextureName(int screenWidth, bool campaign);
    // Every picture ChooseTextureName can pick.
    static std::vector<std::string> AllTextureNames();
    static float ChooseWidth(int screenWidth) { return screenWidth > 1024 ? 2048.0f : 1024.0f; }

    // The words painted into the picture (by tools/assetgen, from these
    // numbers): centred across, letters of that height standing on that
    // line, glowing kGlow pixels round; never wider than `width`.
    struct PaintedText {
        const char* text;
        float pixelHeight;
        int baseline;
        int width;
    };
    static constexpr int kGlow = 10;
    static constexpr PaintedText kTitle{"QUILLOMAR", 150.0f, 330, 1000};
    static constexpr PaintedText kCampaignSubtitle{"CAMPAIGN", 60.0f, 480, 600};
    // The box a painted text and its glow take in a picture that wide.
    static GRect PaintedBox(const PaintedText& painted, int pictureWidth)
    {
        return GRect{(pictureWidth - painted.width) / 2, painted.baseline - static_cast<int>(painted.pixelHeight) - kGlow,
                     (pictureWidth + painted.width) / 2, painted.baseline + 3 * kGlow};
    }

    // Black first; a picture larger than the screen is cut by its edges.
    // Its painted words are told to a recorder as figures a player reads.
    void Draw();

    const std::string& GetTextureName() const { return m_sprite.GetTextureName(); }
    float GetWidth() const { return m_sprite.GetWidth(); }
    float GetHeight() const { return m_sprite.GetHeight(); }

private:
    GUI_TitleBackdrop();
    CTexturedSprite m_sprite;
    bool m_campaign = false;
};
