/*
 * Shows one message-count popup at a time, rising from kRise pixels below its rest place to that
 * place over kRiseMs. The rest place starts at the screen corner, and the window manager may
 * replace it through RestAt. Draw recomputes the window and button rectangles from the timer on
 * every frame. A click closes the popup and switches the game to mode 12.
 */
#include "online/GUI_OnlineMessagePopup.h"

#include "app/Game.h"
#include "engine/D3DEngine.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_OneOpen.h"
#include "gui/GUI_WindowManager.h"

#include <algorithm>

GUI_OnlineMessagePopup* GUI_OnlineMessagePopup::Show(int count, const IClock* clock)
{
    // The old popup goes before SetOpen registers the new one, so only one is ever registered.
    CloseOpen();
    GUI_OnlineMessagePopup* popup = SetOpen(new GUI_OnlineMessagePopup(count, clock));
    GUI_WindowManager::GetInstance().AddWindow(popup);
    return popup;
}

void GUI_OnlineMessagePopup::Close()
{
    CloseOpen();
}

GRect GUI_OnlineMessagePopup::CornerRest(int w, int h)
{
    // On a 1024 x 768 screen this gives {944, 688, 1008, 720}, so the 64 x 32 box still fits
    // inside the screen.
    return GRect{w - 80, h - 80, w - 80 + kWidth, h - 80 + kHeight};
}

void GUI_OnlineMessagePopup::PositionAt(double elapsedMs, const GRect& rest, float& x, float& y)
{
    // At 400 ms f is 0.5 and y is rest.top + 60. At 0 ms y is rest.top + 120, and from 800 ms on y
    // stays at rest.top.
    const float f = static_cast<float>(std::clamp(elapsedMs / kRiseMs, 0.0, 1.0));
    x = static_cast<float>(rest.left);
    y = static_cast<float>(rest.top) + kRise - f * kRise;
}

bool GUI_OnlineMessagePopup::IsResting() const
{
    return m_timer.GetTotalMs() >= kRiseMs;
}

GUI_OnlineMessagePopup::GUI_OnlineMessagePopup(int count, const IClock* clock) : m_timer(clock)
{
    raisesOnClick = false;
    m_sprite.SetTexture("messages.dds");
    m_sprite.SetSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    m_countText = StrFormat("%d", count);
    // A huge count is cut to its first seven characters.
    if (m_countText.size() > 7)
        m_countText.resize(7);
    m_button = new GUI_ButtonBase(OnClick, 0);
    m_button->SetTooltip("MESSAGES_POPUP_TOOLTIP");
    AddButton(m_button);
    m_timer.Start();
    // Until the window manager has placed it, the corner's place.
    const D3DEngine& engine = D3DEngine::GetInstance();
    // This place stays in use until RestAt replaces it.
    m_restPlace = CornerRest(engine.GetScreenWidth(), engine.GetScreenHeight());
    float x, y;
    PositionAt(0.0, m_restPlace, x, y);
    SetRect(x, y, x + kWidth, y + kHeight);
}

GUI_OnlineMessagePopup::~GUI_OnlineMessagePopup()
{
    ForgetIfOpen(this);
}

void GUI_OnlineMessagePopup::OnClick(std::intptr_t)
{
    // OnClick is static, so nothing of the popup is touched after Close.
    Close();
    Game::GetInstance().SetMode(12);
}

void GUI_OnlineMessagePopup::Draw()
{
    if (!visible)
        return;
    m_timer.Update();
    float x, y;
    // The rectangle follows the timer and the current rest place, and the button moves with it, so
    // a click lands where the envelope is drawn.
    PositionAt(m_timer.GetTotalMs(), m_restPlace, x, y);
    SetRect(x, y, x + kWidth, y + kHeight);
    m_button->SetRect(x, y, x + kWidth, y + kHeight);
    m_sprite.PlaceCentred(x + kWidth * 0.5f, y + kHeight * 0.5f);
    m_sprite.Draw();
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    text.SetText(TEXT_ALIGN_LEFT, m_countText, x + kWidth * 0.5f, y + kHeight * 0.5f - 10.0f, 0xFFFFFFFFu, 0.0f);
    text.Render(-1);
    m_button->Draw();
}
