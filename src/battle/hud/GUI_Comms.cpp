/*
 * Runs the crew radio strip. The constructor sizes the strip from the screen width and measures
 * the widest line the crew may say, to reserve room for messages. It then widens the name column
 * for every ship already on the field. Each Draw first advances typing by the battle clock's
 * scaled frame time. A queued message is pulled only while no line is current, and the current
 * line moves to the history once its length and kMinCharacters have both been typed. Widening the
 * name column re-places the click boxes, and each line refits on its next draw.
 */
#include "battle/hud/GUI_Comms.h"

#include "battle/hud/HudWindow.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/hud/BattleHud.h"
#include "battle/hud/GUI_ShipInspector.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/LibText.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_CommsManager.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_Ship.h"

#include <algorithm>
#include <vector>

namespace {
constexpr uint32_t kBoxFill = 0x20FFFFFFu;
constexpr uint32_t kBoxFrameHover = 0x80FFFFFFu;
constexpr uint32_t kBoxFrame = 0x40FFFFFFu;
// The message starts this far past the name column (100 from the inner
// left edge for the narrowest column).
constexpr int kTextGap = 10;
constexpr int kLineStep = 18;
constexpr int kSelectionSound = 3;

bool Inside(const GRect& r, float x, float y)
{
    // Half-open test: the right and bottom edges are outside.
    return x >= static_cast<float>(r.left) && x < static_cast<float>(r.right) && y >= static_cast<float>(r.top) &&
           y < static_cast<float>(r.bottom);
}
} // namespace

int GUI_Comms::NameColumnWidth(int widestName, int innerWidth, int messageRoom)
{
    // Inner width left after the gap, 4 pixels and the message's room. For example, 716 inner and
    // 430 room leave 272; two fifths is 286; a 300-wide name gets 272. A 60-wide name still gets
    // 90, because the max is applied last.
    const int leavingTheMessageItsRoom = innerWidth - kTextGap - 4 - messageRoom;
    return std::max(kNameWidth, std::min({widestName, innerWidth * 2 / 5, leavingTheMessageItsRoom}));
}

int GUI_Comms::WidestLine(const SIM_Race* race)
{
    LibText& text = LibText::GetInstance();
    // Without the font this returns 0. The message room is then 0, and the column is capped only
    // by two fifths of the strip.
    if (!text.FindFont("zekton16.dds"))
        return 0;
    text.SetFont("zekton16.dds", kFontSize);
    std::vector<std::string> crew = race ? race->GetCrew() : std::vector<std::string>();
    // An empty crew list gets one empty name, so every line is still measured once.
    if (crew.empty())
        crew.emplace_back();
    const SIM_CommsManager& comms = SIM_CommsManager::GetInstance();
    std::vector<const std::vector<std::string>*> pools{&comms.GetGenericPool()};
    for (int id = 0; id < SIM_CommsManager::COM_COUNT; ++id)
        pools.push_back(&comms.GetPool(id));
    const std::vector<std::string> fallback{SIM_CommsManager::kFallbackLine};
    pools.push_back(&fallback);
    int widest = 0;
    for (const std::vector<std::string>* pool : pools)
        for (const std::string& line : *pool)
            for (const std::string& name : crew)
                widest = std::max(widest, text.GetTextWidth(SIM_CommsManager::WithCrewName(line, name)));
    return widest;
}

void GUI_Comms::WidenFor(const SIM_Ship* ship)
{
    LibText& text = LibText::GetInstance();
    if (!ship || !text.FindFont("zekton16.dds"))
        return;
    text.SetFont("zekton16.dds", kFontSize);
    const int wanted = NameColumnWidth(text.GetTextWidth(ship->name), m_inner.right - m_inner.left, m_messageRoom);
    // The column only grows; a shorter name never narrows it.
    if (wanted > m_nameWidth) {
        m_nameWidth = wanted;
        PlaceBoxes();
    }
}

void GUI_Comms::PlaceBoxes()
{
    // Click boxes are 6 pixels wider than the name column.
    const int boxRight = m_inner.left + m_nameWidth + 6;
    // The current box sits 2 to 16 pixels above the inner bottom. History boxes stand kLineStep
    // apart above it, newest lowest, matching the rows Draw uses.
    m_currentBox = GRect{m_inner.left, m_inner.bottom - 16, boxRight, m_inner.bottom - 2};
    const int y = m_inner.bottom - 34;
    m_historyBoxes[0] = GRect{m_inner.left, y + 1, boxRight, y + 14};
    m_historyBoxes[1] = GRect{m_inner.left, y + 1 - kLineStep, boxRight, y + 14 - kLineStep};
}

void GUI_Comms::DrawName(const SIM_Ship* ship, float x, float rowY)
{
    if (!ship)
        return;
    LibText& text = LibText::GetInstance();
    const std::string& name = ship->name;
    // A name that fits is drawn as it is. A longer one is cut to one line in the reused m_shown
    // buffer.
    if (text.GetTextWidth(name) <= m_nameWidth) {
        text.SetText(TEXT_ALIGN_LEFT, name, x, rowY, 0xFFFFFFFFu, 0.0f);
    } else {
        m_shown = text.FitText(name, m_nameWidth, 1);
        text.SetText(TEXT_ALIGN_LEFT, m_shown, x, rowY, 0xFFFFFFFFu, 0.0f);
    }
}

void GUI_Comms::Open(bool commsOn, int screenWidth, bool survival)
{
    Close();
    // With comms off, the old window is closed and none opens.
    if (commsOn)
        new GUI_Comms(screenWidth, survival);
}

GUI_Comms::GUI_Comms(int screenWidth, bool survival)
{
    raisesOnClick = false;
    // The survival score takes the top right corner.
    const int w = screenWidth - 300 - (survival ? 100 : 0);
    const int l = screenWidth / 2 - w / 2;
    SetRect(static_cast<float>(l), 0.0f, static_cast<float>(l + w), static_cast<float>(kHeight));
    GUI_WindowManager::GetInstance().AddWindow(this);
    m_inner = GRect{left + 4, top + 4, right - 4, bottom - 4};
    const SIM_Battle& battle = SIM_Battle::GetInstance();
    // Every line the crew may say keeps its room, measured once.
    m_messageRoom = std::min(WidestLine(battle.GetPlayerRace()), static_cast<int>(kMessageRoom));
    // The names of the ships on the field set the name column; a ship that
    // joins later with a longer one widens it when it first speaks.
    for (const SIM_Fleet* fleet : {battle.GetPlayerFleet(), battle.GetEnemyFleet()})
        if (fleet)
            for (const SIM_Ship* ship : fleet->GetAllShips())
                WidenFor(ship);
    // Needed even when no ship widened the column, because WidenFor places the boxes only when it
    // grows.
    PlaceBoxes();
    PlaceBoxBackground(m_background, *this);
}

GUI_Comms::~GUI_Comms() = default;

void GUI_Comms::Advance(float battleMs)
{
    m_accumulator += battleMs;
    // Strictly greater: leftover time carries to the next frame. Each tick either pulls a message
    // or checks for retirement. Show then resets the count the pulling tick raised.
    while (m_accumulator > kMsPerCharacter) {
        ++m_typed;
        m_accumulator -= kMsPerCharacter;
        if (!m_hasCurrent) {
            SIM_CommsManager& comms = SIM_CommsManager::GetInstance();
            if (!comms.GetQueue().empty()) {
                SIM_CommsManager::Message message = comms.PopMessage();
                Show(std::move(message.text), message.sender);
            }
        } else if (m_typed > static_cast<int>(m_current.text.size()) && m_typed > kMinCharacters) {
            MoveUp();
        }
    }
}

void GUI_Comms::MoveUp()
{
    // Newest first; anything past kHistory entries drops off the old end.
    m_history.push_front(std::move(m_current));
    if (m_history.size() > kHistory)
        m_history.pop_back();
    m_current = Line();
    m_hasCurrent = false;
}

void GUI_Comms::Show(std::string text, SIM_Ship* ship)
{
    // A new line pushes the current one up at once, even if it is only half typed.
    if (m_hasCurrent)
        MoveUp();
    m_current.text = std::move(text);
    m_current.ship = GWatch<SIM_Ship>(ship);
    // A speaker who joined late widens the column now, before its first draw.
    WidenFor(m_current.ship.Get());
    m_hasCurrent = true;
    m_typed = 0;
}

void GUI_Comms::Speak(const Line& line) const
{
    SIM_Ship* speaker = line.ship.Get();
    // A freed speaker does nothing; the click is still taken.
    if (!speaker)
        return;
    // A speaker destroyed since still has its last position.
    BattleHud::CentreCameraOn(*speaker);
    GUI_ShipInspector::Open(speaker);
    if (GUI_Sounds* sounds = GUI_BattleGUI::GetInstance().GetSounds())
        sounds->PlayGuiSound(kSelectionSound);
}

bool GUI_Comms::OnLeftClick(float x, float y)
{
    // Any click inside the strip is taken, even one outside every box.
    if (!visible || !Contains(x, y))
        return false;
    if (Inside(m_currentBox, x, y)) {
        if (m_hasCurrent)
            Speak(m_current);
        return true;
    }
    for (size_t k = 0; k < kHistory; ++k) {
        // Box k matches history entry k, newest first. An empty slot is ignored.
        if (Inside(m_historyBoxes[k], x, y) && m_history.size() > k) {
            Speak(m_history[k]);
            break;
        }
    }
    return true;
}

int GUI_Comms::TextRoom() const
{
    return m_inner.right - m_inner.left - (m_nameWidth + kTextGap) - 4;
}

void GUI_Comms::DrawBox(const GRect& box) const
{
    D3DEngine& engine = D3DEngine::GetInstance();
    const CInput& input = CInput::GetInstance();
    engine.FillRect(box, kBoxFill);
    engine.DrawRectFrame(box, Inside(box, input.GetMouseX(), input.GetMouseY()) ? kBoxFrameHover : kBoxFrame);
}

void GUI_Comms::Draw()
{
    // Advance runs before the visibility check, so typing and the queue keep moving while the
    // window is hidden.
    Advance(SIM_BattleClock::GetInstance().scaledFrameTime);
    if (!visible)
        return;
    DrawHudPanel(*this, m_background, 32.0f, m_inner, 4.0f, m_lines);
    DrawBox(m_currentBox);
    for (const GRect& box : m_historyBoxes)
        if (box.top > m_inner.top - 4)
            DrawBox(box);

    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", kFontSize);
    const auto il = static_cast<float>(m_inner.left);
    const int textOffset = m_nameWidth + kTextGap;
    const int lineWidth = TextRoom();
    // Each message is fitted to its line once (and again if the name column
    // widens); the one being typed is typed out of its fitted form, so it
    // never runs past the strip onto the score boxes.
    auto fit = [&](Line& line) {
        // shownRoom starts at -1, so each line is fitted on its first draw and again only when
        // TextRoom changes.
        if (line.shownRoom != lineWidth) {
            line.shownRoom = lineWidth;
            line.shown = line.text;
            line.shownSize = text.FitLine(line.shown, lineWidth, kFontSize, kMinFontSize);
        }
        // Leaves the font at the line's fitted size; callers reset it to full size before the next
        // name.
        text.SetFont("zekton16.dds", line.shownSize);
    };
    // A line drawn smaller keeps the middle of its row.
    auto rowY = [](const Line& line, int y) { return static_cast<float>(y) + (kFontSize - line.shownSize) * 0.5f; };
    int y = m_inner.bottom - 38;
    for (Line& line : m_history) {
        // Rows stop at the same limit as the boxes.
        if (y <= m_inner.top - 4)
            break;
        text.SetFont("zekton16.dds", kFontSize);
        DrawName(line.ship.Get(), il, static_cast<float>(y));
        fit(line);
        text.SetText(TEXT_ALIGN_LEFT, line.shown, il + static_cast<float>(textOffset), rowY(line, y), 0xFFFFFFFFu,
                     static_cast<float>(lineWidth));
        y -= kLineStep;
    }
    if (m_hasCurrent) {
        const int cy = m_inner.bottom - 22;
        text.SetFont("zekton16.dds", kFontSize);
        DrawName(m_current.ship.Get(), il, static_cast<float>(cy));
        fit(m_current);
        // Types out a prefix of the fitted form, so a cut line ends at its "...".
        m_shown.assign(m_current.shown, 0, std::min(m_current.shown.size(), static_cast<size_t>(m_typed)));
        text.SetText(TEXT_ALIGN_LEFT, m_shown, il + static_cast<float>(textOffset), rowY(m_current, cy), 0xFFFFFFFFu,
                     static_cast<float>(lineWidth));
    }
    text.Render(-1);
}
