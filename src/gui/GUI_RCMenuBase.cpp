/*
 * Base of the right-click menu. Construction makes the menu the open one (g_openMenu), lets Escape
 * close it, and adds it to the window manager. Kinds built on it add rows with AddItem and an
 * optional caption with SetCaption, and place the menu with PlaceBesidePointer. Rows stack from
 * nextRowY, moved down by the caption's extra lines. A text item too wide for the menu widens it
 * and every item already in it. A left click that no button takes closes the menu through the
 * window manager.
 */
#include "gui/GUI_RCMenuBase.h"

#include "engine/D3DEngine.h"
#include "engine/LibText.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_WindowManager.h"

#include <algorithm>

namespace {
GUI_RCMenuBase* g_openMenu = nullptr;
constexpr float kFontSize = 16.0f;
// The background is cut from the texture at one texel per pixel: a menu 200 wide takes 200/1024 of
// it across.
constexpr float kBackgroundTexels = 1024.0f;
constexpr int kItemInset = 4;
} // namespace

GUI_RCMenuBase::GUI_RCMenuBase()
{
    m_background.SetTexture("box_background.jpg");
    g_openMenu = this;
    closesOnEscape = true;
    GUI_WindowManager::GetInstance().AddWindow(this);
}

GUI_RCMenuBase::~GUI_RCMenuBase()
{
    if (g_openMenu == this)
        g_openMenu = nullptr;
}

GUI_RCMenuBase* GUI_RCMenuBase::GetOpen()
{
    return g_openMenu;
}

void GUI_RCMenuBase::PlaceBesidePointer(float mouseX, float mouseY, int screenWidth, int screenHeight, int menuWidth,
                                        int menuHeight, float& x, float& y)
{
    // The menu goes 16 pixels right of the pointer, pulled left so that its right edge stays on
    // the screen. Its top goes 27 pixels above the pointer, kept between 0 and the screen's
    // bottom, and a menu taller than the screen gets 0. For a pointer at (500, 700) on an 800 x
    // 768 screen and a 150 x 100 menu, x = min(516, 650) = 516 and y = clamp(673, 0, 668) = 668.
    x = std::min(static_cast<float>(static_cast<int>(mouseX + 16.0f)), static_cast<float>(screenWidth - menuWidth));
    y = std::clamp(mouseY - 27.0f, 0.0f, static_cast<float>(std::max(0, screenHeight - menuHeight)));
}

void GUI_RCMenuBase::AddItem(GUI_ButtonBase* button)
{
    if (!button)
        return;
    // nextRowY leaves out the caption's extra height, which is added only here, when a row is
    // placed.
    const int y = nextRowY + m_captionExtra;
    // The menu widens for a label its items could not hold clear of their caps.
    if (const auto* labelled = dynamic_cast<const GUI_ButtonText*>(button)) {
        // The needed width counts the inset on both sides. For a menu 200 wide with a label
        // needing 230, the right edge moves out by 30, and every earlier item is stretched to the
        // new width with its rows kept.
        const int needed = labelled->WidthToFit(width - 2 * kItemInset) + 2 * kItemInset;
        if (needed > width) {
            SetRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + needed),
                    static_cast<float>(bottom));
            for (GUI_ButtonBase* item : GetButtons())
                item->SetRect(static_cast<float>(left + kItemInset), static_cast<float>(item->top),
                              static_cast<float>(right - kItemInset), static_cast<float>(item->bottom));
        }
    }
    button->SetRect(static_cast<float>(left + kItemInset), static_cast<float>(y), static_cast<float>(right - kItemInset),
                    static_cast<float>(y + kRowHeight));
    AddButton(button);
    // Rows advance by kRowStep while each button is kRowHeight tall.
    nextRowY += kRowStep;
}

void GUI_RCMenuBase::SetCaption(const std::string& text)
{
    LibText& lib = LibText::GetInstance();
    lib.SetFont("zekton16.dds", kFontSize);
    m_caption = lib.GetWrappedText(text, width - 16);
    // Each line the caption takes past its first pushes the items down and
    // makes the menu as much taller, kept on the screen.
    const int lines = 1 + static_cast<int>(std::count(m_caption.begin(), m_caption.end(), '\n'));
    // One line's height is measured with "x". Three caption lines of 18 pixels add 36.
    const int extra = (lines - 1) * lib.GetWrappedTextHeight("x", width);
    if (extra == m_captionExtra)
        return;
    // The menu grows only by the change from the last extra, so setting the caption again does not
    // add the height twice.
    const int grown = bottom + extra - m_captionExtra;
    m_captionExtra = extra;
    SetRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right), static_cast<float>(grown));
    const int screenHeight = D3DEngine::GetInstance().GetScreenHeight();
    // A menu pushed past the screen's bottom is moved up by the overflow, and nextRowY drops by
    // the same amount so that later rows follow it. A bottom at 790 on a 768-pixel screen moves it
    // up 22.
    if (screenHeight > 0 && bottom > screenHeight) {
        const int up = bottom - screenHeight;
        nextRowY -= up;
        MoveTo(static_cast<float>(left), static_cast<float>(top - up));
    }
}

bool GUI_RCMenuBase::OnLeftClick(float x, float y)
{
    // The click is first offered to the menu's buttons. Only a click none of them takes closes the
    // menu.
    const bool taken = GUI_WindowBase::OnLeftClick(x, y);
    if (!taken && g_openMenu) {
        // Closed through the manager: the dispatch that brought this click
        // may still be walking the menu.
        GUI_RCMenuBase* menu = g_openMenu;
        g_openMenu = nullptr;
        menu->visible = false;
        GUI_WindowManager::GetInstance().CloseWindow(menu);
    }
    return taken;
}

void GUI_RCMenuBase::Draw()
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    m_background.SetSize(w, h);
    m_background.SetUV(0.0f, 0.0f, w / kBackgroundTexels, h / kBackgroundTexels);
    m_background.PlaceCentred(static_cast<float>(left) + w / 2.0f, static_cast<float>(top) + h / 2.0f);
    m_background.Draw();
    DrawNamedFrame("border_depth.dds", 32.0f, 1.0f, static_cast<float>(left), static_cast<float>(top),
                   static_cast<float>(right), static_cast<float>(bottom));
    // The background, frame and caption are drawn even while the menu is hidden, but its buttons
    // are drawn only while it is visible.
    if (visible)
        DrawButtons();
    LibText& lib = LibText::GetInstance();
    lib.SetFont("zekton16.dds", kFontSize);
    lib.SetText(TEXT_ALIGN_LEFT, m_caption, static_cast<float>(left + 8), static_cast<float>(top), 0xFFFFFFFFu, 0.0f);
    lib.Render(-1);
}
