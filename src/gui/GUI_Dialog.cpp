/*
 * A window with a tiled background, a named frame, an optional close button and title bar, and a
 * client rectangle inside its margins. The constructor registers it with the window manager.
 * SetRect, Centre and MoveTo each re-place the title bar, so the bar and its fitted title follow
 * the dialog. Draw re-places the close button and client rectangle every frame, draws the panel
 * and frame as text ground, then the title and buttons. Update opens the keyboard field for
 * editing while the dialog is the top modal one.
 */
#include "gui/GUI_Dialog.h"

#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "engine/TextLayoutRecorder.h"
#include "gui/GUI_CloseButton.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_Interlace.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_TextEditWindow.h"
#include "gui/GUI_WindowManager.h"

#include <algorithm>
#include <optional>

namespace {
// The UVs are size over this, so a 512-wide dialog spans half the texture across.
constexpr float kBackgroundTexels = 1024.0f;
const char* const kDefaultFrame = "border_depth.dds";
constexpr float kClientTextCorner = 16.0f;
constexpr float kClientFontSize = 16.0f;
} // namespace

GUI_Dialog::GUI_Dialog(bool withCloseButton)
{
    m_background.SetTexture("box_background.jpg");
    closesOnEscape = true;
    if (withCloseButton) {
        m_closeButton = new GUI_CloseButton();
        AddButton(m_closeButton);
    }
    GUI_WindowManager::GetInstance().AddWindow(this);
}

GUI_Dialog::~GUI_Dialog() = default;

void GUI_Dialog::SetTitle(const std::string& text)
{
    m_title = text;
    PlaceTitleBar();
    // Before the dialog has a width the title is only stored; PlaceTitleBar fits it once a width
    // comes.
    if (m_titleBar.width > 0)
        m_titleBar.SetText(text);
}

void GUI_Dialog::SetTitleKey(const char* key)
{
    SetTitle(GetString(key ? key : ""));
}

void GUI_Dialog::SetTitleKeyString(const std::string& key)
{
    SetTitle(GetString(key.c_str()));
}

void GUI_Dialog::SetClientRect()
{
    // The margins are floats; each sum is truncated to int.
    clientLeft = static_cast<int>(static_cast<float>(left) + sideMargin);
    clientTop = static_cast<int>(static_cast<float>(top) + topMargin);
    clientRight = static_cast<int>(static_cast<float>(right) - sideMargin);
    clientBottom = static_cast<int>(static_cast<float>(bottom) - bottomMargin);
}

void GUI_Dialog::PlaceTitleBar()
{
    // Comparing with the old width refits the title only when the width changes, not on every
    // move.
    const int oldWidth = m_titleBar.width;
    m_titleBar.SetRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                       static_cast<float>(top) + GUI_TitleBar::kBarHeight);
    // A title set before the dialog had its size is fitted once it has one.
    if (!m_title.empty() && m_titleBar.width > 0 && m_titleBar.width != oldWidth)
        m_titleBar.SetText(m_title);
}

void GUI_Dialog::SetRect(float l, float t, float r, float b)
{
    GUI_WindowBase::SetRect(l, t, r, b);
    PlaceTitleBar();
}

float GUI_Dialog::WidthForName(float usual, float wanted)
{
    // The screen width is halved as an int: on a 1920-wide screen, usual 400 and wanted 1200 give
    // 960. The result is never below usual.
    const float half = static_cast<float>(D3DEngine::GetInstance().GetScreenWidth() / 2);
    return std::max(usual, std::min(wanted, half));
}

void GUI_Dialog::Centre()
{
    // The children are placed after the move, then the title bar.
    GUI_WindowBase::Centre();
    PlaceChildElements();
    PlaceTitleBar();
}

void GUI_Dialog::MoveTo(float x, float y)
{
    GUI_WindowBase::MoveTo(x, y);
    PlaceTitleBar();
}

void GUI_Dialog::StartDrag()
{
    // Only the title strip is a handle, and only when there is a title.
    if (m_title.empty())
        return;
    // Placed first, so the hit test matches the dialog's current rectangle.
    PlaceTitleBar();
    const CInput& input = CInput::GetInstance();
    if (m_titleBar.Contains(input.GetMouseX(), input.GetMouseY()))
        GUI_WindowBase::StartDrag();
}

void GUI_Dialog::DrawTitleBar()
{
    m_titleBar.Draw();
}

void GUI_Dialog::DrawClientText(GUI_Interlace& interlace, const std::string& text)
{
    {
        // The frame and interlace are drawn while the ground scope lasts; the text is drawn after
        // it ends.
        const TextLayoutRecorder::Ground ground;
        DrawPreloadedFrame(GUI_PreloadedTextures::kDialogClient, kClientTextCorner, 1.0f,
                           static_cast<float>(clientLeft), static_cast<float>(clientTop),
                           static_cast<float>(clientRight), static_cast<float>(clientBottom));
        interlace.Draw(GRect{clientLeft, clientTop, clientRight, clientBottom});
    }
    LibText& lib = LibText::GetInstance();
    lib.SetFont("zekton16.dds", kClientFontSize);
    // Wrapped 20 short of the client width, matching the 10-pixel left offset.
    lib.SetText(TEXT_ALIGN_LEFT, lib.GetWrappedText(text, clientRight - clientLeft - 20),
                static_cast<float>(clientLeft) + 10.0f, static_cast<float>(clientTop), 0xFFFFFFFFu, 0.0f);
    lib.Render(-1);
}

void GUI_Dialog::Update()
{
    GUI_WindowManager& windows = GUI_WindowManager::GetInstance();
    // Every condition must hold. Being checked each Update, editing starts again once the dialog
    // is back on top.
    if (keyboardField && visible && keyboardField->visible && keyboardField->enabled && !keyboardField->IsEditing() &&
        windows.GetTopModal() == this && !windows.IsQueuedForDelete(this))
        keyboardField->BeginEditing();
    GUI_WindowBase::Update();
}

void GUI_Dialog::Draw()
{
    if (m_closeButton) {
        m_closeButton->SetRect(static_cast<float>(right - kCloseButtonInset - kCloseButtonSize),
                               static_cast<float>(top + kCloseButtonInset), static_cast<float>(right - kCloseButtonInset),
                               static_cast<float>(top + kCloseButtonInset + kCloseButtonSize));
    }
    // Recomputed before drawing, so the client rectangle follows the margins and size as they are
    // now.
    SetClientRect();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    std::string frame = m_frameTexture;
    // The panel and its frame are what the dialog's figures stand on.
    std::optional<TextLayoutRecorder::Ground> ground(std::in_place);
    // With no frame texture set, the background is drawn and the default frame used; a set frame
    // is drawn with no background.
    if (frame.empty()) {
        m_background.SetSize(w, h);
        m_background.SetUV(0.0f, 0.0f, w / kBackgroundTexels, h / kBackgroundTexels);
        m_background.SetColour(0xFFFFFFFFu);
        m_background.PlaceCentred(static_cast<float>(left) + w / 2.0f, static_cast<float>(top) + h / 2.0f);
        m_background.Draw();
        frame = kDefaultFrame;
    }
    DrawNamedFrame(frame, kCornerSize, 1.0f, static_cast<float>(left), static_cast<float>(top),
                   static_cast<float>(right), static_cast<float>(bottom));
    ground.reset();
    if (!m_title.empty()) {
        PlaceTitleBar();
        DrawTitleBar();
    }
    if (drawButtons)
        DrawButtons();
}

GUI_ScrollingWindow* GUI_Dialog::AddClientScrollBar()
{
    // Placed from the client rectangle as SetClientRect last left it: 15 wide, 5 in from the
    // client's right, top and bottom.
    return PlaceChild(new GUI_ScrollingWindow(), clientRight - 20, clientTop + 5, clientRight - 5, clientBottom - 5);
}

bool GUI_Dialog::SetHeightOnScreen(int h)
{
    // An unchanged height moves nothing and returns false.
    if (h == height)
        return false;
    // The top stays if the new height fits below it, else the dialog is lifted to end at the
    // screen's bottom, never above 0. Top 700 and h 500 on a 1080 screen give 580.
    const int y = std::max(0, std::min(top, D3DEngine::GetInstance().GetScreenHeight() - h));
    SetRect(static_cast<float>(left), static_cast<float>(y), static_cast<float>(right), static_cast<float>(y + h));
    SetClientRect();
    return true;
}

void GUI_Dialog::PlaceElement(GUI_BaseElement* element, int l, int t, int r, int b)
{
    // Removed first, so an element already a child can be placed again through this call.
    RemoveChildElement(element);
    element->SetRect(static_cast<float>(l), static_cast<float>(t), static_cast<float>(r), static_cast<float>(b));
    AddChildElement(element);
}

void GUI_Dialog::PlaceClientScrollBar(GUI_ScrollingWindow* bar)
{
    // The same rectangle as AddClientScrollBar, for a bar that already exists once the client
    // rectangle changes.
    PlaceElement(bar, clientRight - 20, clientTop + 5, clientRight - 5, clientBottom - 5);
}
