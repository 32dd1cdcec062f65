/*
 * Drawing and button helpers shared by campaign panels: the scan-lined background, an outlined
 * box, buttons whose tooltip key comes from their label key, and a list entry made of two stacked
 * sprites and two text lines. Boxes and sprites are drawn at once, while text is only set through
 * LibText, not rendered here.
 */
#include "campaign/gui/CampaignPanelDrawing.h"

#include "engine/CTexturedSprite.h"
#include "engine/D3DEngine.h"
#include "engine/GRect.h"
#include "engine/LibText.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_DialogLayout.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_Interlace.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_WindowBase.h"

#include <string>

void DrawCampaignClientArea(GUI_Interlace& interlace, int left, int top, int right, int bottom)
{
    // Dialogs move: the overlay follows the area it is given.
    DrawPanelWithScanLines(interlace, GRect{left, top, right, bottom});
}

void DrawOutlinedBox(float left, float top, float right, float bottom, unsigned int fill, unsigned int outline)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    // Float edges are truncated to whole pixels, e.g. 10.7 becomes 10.
    const GRect box{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
    // A colour whose top byte is zero skips its pass, e.g. a fill of 0x00FFFFFF draws only the
    // outline.
    if (fill >> 24)
        engine.FillRect(box, fill);
    if (outline >> 24)
        engine.DrawRectFrame(box, outline);
}

GUI_ButtonText* AddPanelButton(GUI_WindowBase* owner, const char* key, GUI_Callback callback, std::intptr_t argument,
                               int left, int top, int right, int bottom)
{
    auto* button = new GUI_ButtonText(key, callback, argument);
    button->SetRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                    static_cast<float>(bottom));
    // Passing the button on to AttachPanelButton gives buttons made here and buttons made
    // elsewhere the same tooltip, owner and registration.
    return AttachPanelButton(owner, button, key);
}

GUI_ButtonText* AttachPanelButton(GUI_WindowBase* owner, GUI_ButtonText* button, const char* key)
{
    // The tooltip key is the label key plus "_TOOLTIP", e.g. "STATS_MAP" gives
    // "STATS_MAP_TOOLTIP".
    button->SetTooltip((std::string(key) + "_TOOLTIP").c_str());
    button->SetOwner(owner);
    owner->AddChildElement(button);
    owner->AddButton(button);
    return button;
}

void DrawStripEntry(CTexturedSprite& under, CTexturedSprite& over, float pictureX, float textX, int top, int bottom,
                    const std::string& title, const std::string& line, unsigned int lineColour, float lineWidth)
{
    // The vertical middle of the entry, e.g. top 100 and bottom 160 give 130; under is drawn first
    // so over covers it.
    const float pictureY = static_cast<float>(top + bottom) * 0.5f;
    under.PlaceCentred(pictureX, pictureY);
    under.Draw();
    over.PlaceCentred(pictureX, pictureY);
    over.Draw();
    LibText& text = LibText::GetInstance();
    if (!title.empty())
        text.SetText(TEXT_ALIGN_LEFT, title, textX, static_cast<float>(top + kStripTitleTop), 0xFFFFFFFFu, 0.0f);
    text.SetText(TEXT_ALIGN_LEFT, line, textX, static_cast<float>(top + kStripSecondLineTop), lineColour, lineWidth);
}
