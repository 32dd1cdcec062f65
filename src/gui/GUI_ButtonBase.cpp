/*
 * Shared click, hover and tooltip handling for buttons. A click inside the part that takes clicks
 * is always reported as taken; Press then plays the click sound unless the button is silent, and
 * runs the callback at once or through GUI_Fader when deferred. It stops before both when the
 * button is disabled or has no callback. Update works out hover afresh each frame and drives the
 * tooltip timer. A button may own two tooltips: the normal one, and a disabled-reason one that
 * replaces it while the button is grey; both are anchored to the skin box whenever either changes
 * or the rect is set.
 */
#include "gui/GUI_ButtonBase.h"

#include "engine/CInput.h"
#include "engine/GHashTable.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_Fader.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_WindowManager.h"
#if __has_include("app/GUI_Sounds.h")
#include "app/GUI_Sounds.h"
#define QLM_HAVE_GUI_SOUNDS 1
#endif

GUI_ButtonBase::GUI_ButtonBase(GUI_Callback cb, std::intptr_t arg) : callback(cb), argument(arg)
{
}

GUI_ButtonBase::~GUI_ButtonBase()
{
    // The tooltip leaves the draw queue in its own destructor.
    delete m_tooltip;
    delete m_reason;
}

namespace {
// Counts every PlayClick, including builds without the sound header, so GetClickSoundCount can be
// read either way.
int g_clickSounds = 0;
}

void GUI_ButtonBase::PlayClick()
{
    ++g_clickSounds;
#ifdef QLM_HAVE_GUI_SOUNDS
    GUI_Sounds::GetInstance().PlayGuiSound(0);
#endif
}

int GUI_ButtonBase::GetClickSoundCount()
{
    return g_clickSounds;
}

void GUI_ButtonBase::Press()
{
    if (!enabled || !callback)
        return;
    if (!silent)
        PlayClick();
    RunCallback();
}

void GUI_ButtonBase::RunCallback()
{
    if (!callback)
        return;
    // A deferred button hands the callback and its argument to the fader instead of calling it
    // now.
    if (deferred)
        GUI_Fader::GetInstance().Start(callback, argument);
    else
        callback(argument);
}

bool GUI_ButtonBase::OnLeftClick(float x, float y)
{
    if (!TakesClickAt(x, y))
        return false;
    // A disabled button still takes the click, silently.
    TakeClick();
    return true;
}

void GUI_ButtonBase::TakeClick()
{
    // A click on a grey control asks why: its reason is not held back.
    if (IsGrey())
        if (GUI_Tooltip* tooltip = GetTooltip())
            tooltip->MarkAsked();
    Press();
}

bool GUI_ButtonBase::HasPointer() const
{
    const CInput& input = CInput::GetInstance();
    // The whole rect counts here, while IsLit only counts the part that takes clicks; the tooltip
    // timer uses this one, so it keeps running over a check box's label.
    return Contains(input.GetMouseX(), input.GetMouseY()) && GUI_WindowManager::GetInstance().MayHover(m_owner);
}

bool GUI_ButtonBase::IsLit() const
{
    const CInput& input = CInput::GetInstance();
    return AnswersPointer() && TakesClickAt(input.GetMouseX(), input.GetMouseY()) &&
           GUI_WindowManager::GetInstance().MayHover(m_owner);
}

void GUI_ButtonBase::Update()
{
    // Worked out afresh each frame: a pointer that slides off the part that
    // takes clicks (onto a check box's label) leaves the button unlit.
    hover = IsLit() ? 1 : 0;
    if (hover == 1)
        GUI_Cursor::GetInstance().SetHand();
    GUI_Tooltip* tooltip = GetTooltip();
    if (tooltip && HasPointer())
        tooltip->CheckShowTime(GetSkinBox());
}

void GUI_ButtonBase::Draw()
{
    QueueTooltip();
}

void GUI_ButtonBase::QueueTooltip()
{
    if (GUI_Tooltip* tooltip = GetTooltip())
        tooltip->Draw();
}

GUI_Tooltip* GUI_ButtonBase::GetTooltip() const
{
    // The reason tooltip is shown only while it exists and the button is grey; otherwise the
    // normal one, which may be null.
    return m_reason && IsGrey() ? m_reason : m_tooltip;
}

const std::string& GUI_ButtonBase::GetDisabledReason() const
{
    static const std::string none;
    // Only the reason's first line is returned.
    return m_reason ? m_reason->GetLines().front() : none;
}

void GUI_ButtonBase::SetDisabledReason(const char* key)
{
    if (!key)
        key = "";
    // Nothing to do when the key is unchanged and a reason exists exactly when the key is
    // non-empty; for example an empty key with no reason returns here.
    if (m_reasonKey == key && (m_reason != nullptr) == (*key != 0))
        return;
    SetDisabledReasonString(*key ? GetString(key) : std::string());
    // Set after the call, because SetDisabledReasonString clears the key.
    m_reasonKey = key;
}

void GUI_ButtonBase::SetDisabledReasonString(const std::string& text)
{
    m_reasonKey.clear();
    // The same text, or empty when no reason is held, leaves the tooltip as it is; the key is
    // still cleared.
    if (text == GetDisabledReason())
        return;
    delete m_reason;
    // A new reason takes the normal tooltip's delay, or kTooltipDelay when there is none.
    m_reason = text.empty() ? nullptr : new GUI_Tooltip(text, m_tooltip ? m_tooltip->GetDelay() : kTooltipDelay);
    AnchorTooltip();
}

void GUI_ButtonBase::SetRect(float l, float t, float r, float b)
{
    GUI_BaseElement::SetRect(l, t, r, b);
    AnchorTooltip();
}

void GUI_ButtonBase::AnchorTooltip()
{
    // The tooltips speak of the whole button as drawn, whatever part takes clicks.
    for (GUI_Tooltip* tooltip : {m_tooltip, m_reason})
        if (tooltip)
            tooltip->SetOwner(GetSkinBox());
}

void GUI_ButtonBase::SetTooltip(const char* key, int delay)
{
    SetTooltipString(GetString(key), delay);
}

void GUI_ButtonBase::SetTooltipString(const std::string& text, int delay)
{
    // Any earlier tooltip is replaced, not kept.
    delete m_tooltip;
    m_tooltip = new GUI_Tooltip(text, delay);
    AnchorTooltip();
}
