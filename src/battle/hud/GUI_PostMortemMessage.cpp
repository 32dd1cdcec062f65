/*
 * A panel where the player types a message to a named recipient after a battle and sends it. The
 * constructor builds a Send button and a text field. Place lays them out and enables Send only
 * while the panel is active and the field holds text. OnSend either passes the text to an
 * installed sender function at once, or starts a background job that Poll checks on every Draw.
 * Both routes end in TellOutcome, which sets the status line and makes the panel active again
 * unless the message went out.
 */
#include "battle/hud/GUI_PostMortemMessage.h"

#include "battle/GUI_BattleGUI.h"
#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_TextEditWindow.h"
#include "online/GUI_PleaseWait.h"
#include "online/OnlineJob.h"
#include "online/SIM_Server.h"

namespace {
// The sender installed through SetSender is shared by every panel. While it is null, OnSend sends
// through a server job instead.
GUI_PostMortemMessage::Sender g_sender = nullptr;
// ARGB colour of the panel's outline frame.
constexpr uint32_t kOutline = 0x80FFFFFFu;
constexpr int kAcceptedSound = 3; // "gui_accepted.ogg"
} // namespace

void GUI_PostMortemMessage::SetSender(Sender sender)
{
    g_sender = sender;
}

GUI_PostMortemMessage::GUI_PostMortemMessage(const std::string& recipient)
    : m_prompt(GetString("POSTMORTEM_MESSAGE_TEXT")), m_recipient(recipient)
{
    raisesOnClick = false;
    // The callback gets this panel's address as its integer argument, and OnSend casts it back to
    // find the panel.
    m_send = new GUI_ButtonText("POSTMORTEM_MESSAGE_SEND", OnSend, reinterpret_cast<std::intptr_t>(this));
    m_send->SetTooltip(GetString("POSTMORTEM_MESSAGE_SEND_TOOLTIP"));
    AddButton(m_send);
    m_field = new GUI_TextEditWindow("", kMaxLength);
    AddChild(m_field);
}

void GUI_PostMortemMessage::Place()
{
    // Send is a 100 by 20 button at the bottom right, 95 px below the top. The field fills the
    // width above it, from 30 to 90 px below the top.
    m_send->SetRect(static_cast<float>(right - 110), static_cast<float>(top + 95), static_cast<float>(right - 10),
                    static_cast<float>(top + 115));
    m_field->SetRect(static_cast<float>(left + 10), static_cast<float>(top + 30), static_cast<float>(right - 10),
                     static_cast<float>(top + 90));
    // This is recomputed on every Draw and before every click, so typing in or clearing the field
    // turns Send on or off without any event.
    m_send->enabled = m_active && !m_field->GetText().empty();
    m_send->SetDisabledReason("POSTMORTEM_MESSAGE_EMPTY_TOOLTIP");
}

bool GUI_PostMortemMessage::OnLeftClick(float x, float y)
{
    // An inactive panel, with its message sent or still in flight, passes no clicks to the field
    // or to Send.
    if (!m_active || !visible)
        return false;
    // Laying out first makes Send's enabled state match the current text before the base class
    // dispatches the click.
    Place();
    return GUI_WindowBase::OnLeftClick(x, y);
}

void GUI_PostMortemMessage::OnSend(std::intptr_t window)
{
    auto* self = reinterpret_cast<GUI_PostMortemMessage*>(window);
    // Checks the same conditions Place uses to enable Send, so a stale enabled state cannot send
    // an empty message or a second one.
    if (!self || !self->m_active || self->m_field->GetText().empty())
        return;
    if (GUI_Sounds* sounds = GUI_BattleGUI::GetInstance().GetSounds())
        sounds->PlayGuiSound(kAcceptedSound);
    // Editing ends and the panel goes inactive before sending, so clicks made while a job is
    // pending are refused.
    self->m_field->EndEditing();
    self->m_active = false;
    if (g_sender) {
        // A true result counts as sent. False becomes FAILED, which TellOutcome shows with the
        // no-answer text.
        self->TellOutcome(g_sender(self->m_recipient, self->m_field->GetText()) ? OnlineStatus::NONE
                                                                                 : OnlineStatus::FAILED);
        return;
    }
    // The recipient and text are copied into the job's lambda, so the job does not read them from
    // the panel.
    const std::string recipient = self->m_recipient, text = self->m_field->GetText();
    self->m_job = GUI_PleaseWait::StartJob(
        [recipient, text](SIM_Server& server, std::string&) { return server.SendMessage(recipient, text); });
    // Polls at once, in case the job has already finished.
    self->Poll();
}

void GUI_PostMortemMessage::Poll()
{
    // Returns quietly while there is no job or the job is still running. Draw calls this every
    // frame.
    if (!m_job || !m_job->IsDone())
        return;
    // The kind is read before the job is handed to FinishJob. The ok, text and cancelled outputs
    // go unused: the kind alone decides the outcome.
    const OnlineStatus::Kind kind = OnlineStatus::Of(*m_job);
    bool ok = false, cancelled = false;
    std::string text;
    GUI_PleaseWait::FinishJob(m_job, ok, text, cancelled);
    TellOutcome(kind);
}

void GUI_PostMortemMessage::TellOutcome(OnlineStatus::Kind kind)
{
    // Not sent (no server, cancelled, no answer): the player may try again.
    m_active = kind != OnlineStatus::NONE;
    // FAILED, and any other kind not named here, falls through to the no-answer text.
    m_statusKey = kind == OnlineStatus::NONE        ? "POSTMORTEM_MESSAGE_SENT"
                  : kind == OnlineStatus::NO_SERVER ? "POSTMORTEM_MESSAGE_NO_SERVER"
                  : kind == OnlineStatus::CANCELLED ? "POSTMORTEM_MESSAGE_CANCELLED"
                                                    : "POSTMORTEM_MESSAGE_NO_ANSWER";
    m_status = GetString(m_statusKey);
}

void GUI_PostMortemMessage::Draw()
{
    if (!visible)
        return;
    // Poll comes before Place, so a job that has just finished reactivates the panel and Send's
    // state is current in the same frame.
    Poll();
    Place();
    D3DEngine::GetInstance().DrawRectFrame(GRect{left, top, right, bottom}, kOutline);
    // The field is drawn even when inactive, so the sent text stays visible once Send is hidden.
    if (m_active)
        DrawButtons();
    DrawChildren();
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    // The prompt wraps to the panel width less a 10 px margin on each side.
    text.SetText(TEXT_ALIGN_LEFT, text.GetWrappedText(m_prompt, width - 20), static_cast<float>(left + 10),
                 static_cast<float>(top), 0xFFFFFFFFu, 0.0f);
    // What became of the message, on the Send button's row left of it.
    if (!m_status.empty())
        text.SetText(TEXT_ALIGN_LEFT, m_status, static_cast<float>(left + 10), static_cast<float>(top + 95),
                     m_active ? kNotSentColour : kSentColour, 0.0f);
    text.Render(-1);
}
