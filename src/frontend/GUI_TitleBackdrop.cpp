/*
 * Draws the full-screen title picture centred on a black fill, as a single object made on first
 * use. The picture name and sprite width are chosen once, in the constructor, from the start-up
 * screen width and whether the content package has a campaign. When a TextLayoutRecorder is
 * active, Draw also reports where the words painted into the picture land on screen.
 */
#include "frontend/GUI_TitleBackdrop.h"

#include "engine/APP_ContentPackage.h"
#include "engine/D3DEngine.h"
#include "engine/GRect.h"
#include "engine/TextLayoutRecorder.h"

GUI_TitleBackdrop& GUI_TitleBackdrop::GetInstance()
{
    static GUI_TitleBackdrop instance;
    return instance;
}

std::string GUI_TitleBackdrop::ChooseTextureName(int screenWidth, bool campaign)
{
    std::string base = campaign ? "campaign_title_" : "titlescreen";
    // Any width above 1024 takes the 2048 picture: 1280 gives "titlescreen2048.bmp".
    return base + (screenWidth > 1024 ? "2048.bmp" : "1024.bmp");
}

std::vector<std::string> GUI_TitleBackdrop::AllTextureNames()
{
    return {ChooseTextureName(2048, false), ChooseTextureName(1024, false), ChooseTextureName(2048, true),
            ChooseTextureName(1024, true)};
}

GUI_TitleBackdrop::GUI_TitleBackdrop()
{
    int w = D3DEngine::GetInstance().GetScreenWidth();
    m_sprite.SetSize(ChooseWidth(w), 1024.0f);
    m_campaign = APP_ContentPackage::GetInstance().HasCampaign();
    m_sprite.SetTextureFromString(ChooseTextureName(w, m_campaign));
}

void GUI_TitleBackdrop::Draw()
{
    D3DEngine& engine = D3DEngine::GetInstance();
    int w = engine.GetScreenWidth(), h = engine.GetScreenHeight();
    engine.FillRect(GRect{0, 0, w, h}, 0xFF000000u);
    m_sprite.PlaceCentred(static_cast<float>(w / 2), static_cast<float>(h / 2));
    m_sprite.Draw();
    if (TextLayoutRecorder::Active()) {
        // The picture's top-left on screen, which offsets the painted boxes given in picture
        // pixels. A 2048-wide picture on a 1920-wide screen starts at -64.
        const float left = static_cast<float>(w / 2) - m_sprite.GetWidth() / 2.0f;
        const float top = static_cast<float>(h / 2) - m_sprite.GetHeight() / 2.0f;
        auto tell = [&](const PaintedText& painted) {
            const GRect box = PaintedBox(painted, static_cast<int>(m_sprite.GetWidth()));
            TextLayoutRecorder::NoteFigure(left + box.left, top + box.top, left + box.right, top + box.bottom);
        };
        tell(kTitle);
        if (m_campaign)
            tell(kCampaignSubtitle);
    }
}
