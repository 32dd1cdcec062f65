/*
 * Places, builds and runs the order column for one deployed ship, along with the ship box at the
 * column's foot. A Room decides where the column goes. On the deployment screen, ScreenRoom
 * derives it from the screen area and the control panel. Elsewhere the room comes from
 * SetOuterRoom, or is the whole screen. PlaceInRoom hands the room, ships and zones to
 * GUI_ClearPlace. Rebuild recreates every child (the scroll bar, the add row and one strip per
 * order that fits) and reopens or retargets the ship box. Update and Draw rebuild when m_dirty is
 * set or the bar moved. GUI_OneOpen keeps one column.
 */
#include "prep/GUI_DeploymentDetails.h"

#include "app/Game.h"
#include "campaign/sim/SIM_CampaignShip.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/LibText.h"
#include "gui/GUI_ClearPlace.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_OneOpen.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_WindowManager.h"
#include "prep/GUI_BehaviourStrip.h"
#include "prep/GUI_DeploymentAIIcon.h"
#include "prep/GUI_DeploymentControlPanel.h"
#include "prep/GUI_DeploymentDesignPicker.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentMap.h"
#include "prep/GUI_DeploymentShipDetails.h"
#include "prep/GUI_FleetSummaryBar.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipOrder.h"

#include <algorithm>
#include <cmath>

namespace {
// An order whose behaviour type uses either float parameter gets the tall row; an order with no
// type gets the plain one.
float RowHeight(const SIM_ShipOrder& order)
{
    const SIM_BehaviourType* type = order.GetType();
    return type && (type->usesFloat1 || type->usesFloat2) ? GUI_DeploymentDetails::kParameterRow
                                                          : GUI_DeploymentDetails::kPlainRow;
}

// A plain row advances 24 for a height of 21.5, leaving 2.5 pixels below it. A tall row advances
// exactly its 43. Callers add kRowGap to either.
float RowAdvance(const SIM_ShipOrder& order)
{
    return RowHeight(order) == GUI_DeploymentDetails::kPlainRow ? GUI_DeploymentDetails::kPlainAdvance
                                                                : GUI_DeploymentDetails::kParameterRow;
}
} // namespace

namespace {
// Set by SetOuterRoom. The default has zero height, which counts as no room given.
GUI_DeploymentDetails::Room g_outerRoom;
// How far the column keeps from a zone's edge or a ship.
constexpr int kClearance = 10;

// Grows every side outward, so {10,10,20,20} grown by 10 becomes {0,0,30,30}.
GRect Grown(GRect r, int by)
{
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// A zone of the map's scenario on the screen, the part of it on the map.
GRect ZoneOnMap(const SIM_Scenario::Zone& z)
{
    // Left and top are truncated by the cast, and right and bottom are rounded up, then all are
    // clipped to the map's rect. A zone off the map comes out empty or inverted.
    const GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    const GRect& on = map.GetRect();
    return {std::max(on.left, static_cast<int>(map.MapToScreenX(static_cast<float>(z.left)))),
            std::max(on.top, static_cast<int>(map.MapToScreenY(static_cast<float>(z.top)))),
            std::min(on.right, static_cast<int>(std::ceil(map.MapToScreenX(static_cast<float>(z.right))))),
            std::min(on.bottom, static_cast<int>(std::ceil(map.MapToScreenY(static_cast<float>(z.bottom)))))};
}

// The column's room: the deployment screen's on it, elsewhere the room its
// screen gave (the campaign deployment's); where none was given, the whole
// screen, the column at its left, so that it is laid out whole wherever it
// is opened.
GUI_DeploymentDetails::Room RoomNow()
{
    // The deployment screen's own room wins over any outer room while that mode is active.
    if (Game::GetInstance().GetModeId() == GUI_DeploymentGUI::kModeId)
        return GUI_DeploymentDetails::ScreenRoom();
    // An outer room counts only with a positive width and height.
    if (g_outerRoom.area.left < g_outerRoom.area.right && g_outerRoom.height > 0)
        return g_outerRoom;
    const D3DEngine& engine = D3DEngine::GetInstance();
    GUI_DeploymentDetails::Room whole;
    // left and top keep their zero defaults, so the column is wanted at the screen's top-left
    // corner.
    whole.area = {0, 0, engine.GetScreenWidth(), engine.GetScreenHeight()};
    whole.height = engine.GetScreenHeight();
    return whole;
}
} // namespace

void GUI_DeploymentDetails::SetOuterRoom(const Room& room)
{
    g_outerRoom = room;
}

GUI_DeploymentDetails::Room GUI_DeploymentDetails::ScreenRoom()
{
    const GUI_DeploymentGUI& screen = GUI_DeploymentGUI::GetInstance();
    const int screenHeight = D3DEngine::GetInstance().GetScreenHeight();
    Room room;
    const GRect& area = screen.GetScreenArea();
    // The area runs from the control panel's height down to 45 pixels above the screen's bottom,
    // across the screen area's width.
    room.area = {area.left, GUI_DeploymentControlPanel::kHeight, area.right, screenHeight - 45};
    room.left = area.left;
    room.top = GUI_DeploymentControlPanel::kHeight;
    // The height is the screen height less the panel's height and 45; for example, a 1080 screen
    // with a 70-pixel panel gives 965.
    room.height = static_cast<int>(static_cast<float>(screenHeight) -
                                   static_cast<float>(GUI_DeploymentControlPanel::kHeight + 45));
    room.enemyShown = !screen.IsEnemyHidden();
    // The design picker and the summary bar are kept clear of when they exist.
    const GUI_WindowBase* beside[] = {screen.GetDesignPicker(), screen.GetSummaryBar()};
    for (const GUI_WindowBase* window : beside)
        if (window)
            room.keepClear.push_back({window->left, window->top, window->right, window->bottom});
    return room;
}

GRect GUI_DeploymentDetails::PlaceInRoom(const Room& room)
{
    GUI_ClearPlace place;
    place.room = room.area;
    place.width = kWidth;
    place.height = room.height;
    place.wantedLeft = room.left;
    place.wantedTop = room.top;
    // The room's keep-clear rects are copied first, and each ship's rect is then appended, grown
    // by kClearance.
    place.keepClear = room.keepClear;
    // The ships, ours and the enemy's where they stand (or will, once slid in).
    for (const GUI_DeploymentIcon* icon : GetDeploymentIcons())
        place.keepClear.push_back(Grown({icon->left, icon->top, icon->right, icon->bottom}, kClearance));
    // Enemy ships are avoided only while they are shown.
    if (room.enemyShown)
        for (const GUI_DeploymentAIIcon* icon : GetEnemyDeploymentIcons())
            place.keepClear.push_back(Grown(icon->GetStandingRect(), kClearance));
    // Both zones, where the ships are placed and where the enemy's stand.
    if (const SIM_Scenario* scenario = GUI_DeploymentMap::GetInstance().GetScenario())
        for (const SIM_Scenario::Zone& zone : {scenario->GetPlayerDeployment(), scenario->GetAIDeployment()}) {
            const GRect onMap = ZoneOnMap(zone);
            // Zones clipped to nothing are skipped. The others go into avoid, not keepClear.
            if (onMap.left < onMap.right && onMap.top < onMap.bottom)
                place.avoid.push_back(Grown(onMap, kClearance));
        }
    return place.Find();
}

void GUI_DeploymentDetails::Open(SIM_DeployedShip* ship)
{
    // Reopening the same ship only marks the column dirty, so its scroll position survives.
    if (const GUI_DeploymentDetails* open = GetOpen(); open && open->m_ship.Is(ship)) {
        Refresh();
        return;
    }
    // The old column is closed before the new one registers itself. A null ship leaves nothing
    // open.
    Close();
    if (ship)
        new GUI_DeploymentDetails(ship);
}

void GUI_DeploymentDetails::Close()
{
    CloseOpen();
}

bool GUI_DeploymentDetails::IsOpen()
{
    return GetOpen() != nullptr;
}

SIM_DeployedShip* GUI_DeploymentDetails::GetShown()
{
    const GUI_DeploymentDetails* open = GetOpen();
    return open ? open->GetShip() : nullptr;
}

void GUI_DeploymentDetails::Refresh()
{
    if (GUI_DeploymentDetails* open = GetOpen())
        open->m_dirty = true;
}

GUI_DeploymentDetails::GUI_DeploymentDetails(SIM_DeployedShip* ship) : m_ship(ship)
{
    // Registered before Rebuild, because OpenBox places the box from GetOpen's rect, which must
    // already be this column.
    SetOpen(this);
    QLM_ASSERT(ship);
    // The record's going (a reload, the fleet cleared) closes the column; an
    // icon's removal moves it to another ship (ProcessPendingIconDeletions).
    Follow(m_ship);
    if (ship)
        FollowChanges(ship->orders.GetChanges());
    m_design = ship ? SIM_ShipDesign::Find(ship->design) : nullptr;
    QLM_ASSERT(m_design);
    // Without a usable room the column keeps its default rect, and the case is only logged.
    if (const Room room = RoomNow(); room.area.left < room.area.right && room.height > 0) {
        const GRect place = PlaceInRoom(room);
        SetRect(static_cast<float>(place.left), static_cast<float>(place.top), static_cast<float>(place.right),
                static_cast<float>(place.bottom));
    } else {
        LOG_DEBUG("Deployment details orphaned");
    }
    GUI_WindowManager& windows = GUI_WindowManager::GetInstance();
    // Tutorial scripts point at the order area by this name.
    m_behaviourPanel = new GUI_WindowBase();
    m_behaviourPanel->SetName("BEHAVIORS");
    m_behaviourPanel->visible = false;
    m_behaviourPanel->claimsMouse = false;
    windows.AddWindow(m_behaviourPanel);
    // The content is inset 16 pixels on the sides and bottom, and 46 at the top below the title
    // bar.
    m_content = {left + 16, top + 46, right - 16, bottom - 16};
    Rebuild();
    SetName("DEPLOYMENT_DETAILS");
    windows.AddWindow(this);
    windows.BringToFront(this);
    windows.KeepInFront(this, RoomNow().owner);
    // The ship details box stands inside the column.
    if (GUI_DeploymentShipDetails* box = GUI_DeploymentShipDetails::GetOpen())
        windows.KeepInFront(box, this);
}

GUI_DeploymentDetails::~GUI_DeploymentDetails()
{
    // The one-open slot is cleared only if it still holds this column.
    ForgetIfOpen(this);
    if (m_behaviourPanel)
        GUI_WindowManager::GetInstance().CloseWindow(m_behaviourPanel);
}

void GUI_DeploymentDetails::SetScrollPosition(int position)
{
    // Only negatives are clamped here; Rebuild clamps the upper end.
    m_scrollPosition = std::max(0, position);
    Rebuild();
}

void GUI_DeploymentDetails::Rebuild()
{
    m_dirty = false;
    // DeleteChildren frees the strips and the old bar, so the raw pointers to them are dropped
    // right after.
    DeleteChildren();
    m_strips.clear();
    m_addStrip = nullptr;
    m_scroll = new GUI_ScrollingWindow();
    AddChild(m_scroll);
    SIM_DeployedShip* ship = GetShip();
    m_title = ship ? ship->name : std::string();
    m_titleBar.SetRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                       static_cast<float>(top) + GUI_TitleBar::kBarHeight);
    m_titleBar.SetText(m_title);

    const bool onScreen = Game::GetInstance().GetModeId() == GUI_DeploymentGUI::kModeId;
    // In the campaign deployment a placed ship is its campaign ship by id.
    const SIM_CampaignShip* campaignShip =
        !onScreen && g_outerRoom.height > 0 && ship ? SIM_CampaignShip::FindByID(ship->shipId) : nullptr;
    // The ship's box is this column's own: one left by another column (or
    // a design's from the picker) is replaced.
    GUI_DeploymentShipDetails* shown = GUI_DeploymentShipDetails::GetOpen();
    const bool ours = shown && shown->GetColumn() == this;
    // A campaign box is reopened unless this column's box already shows that ship. On the
    // deployment screen the box is opened, or only has its design swapped. Otherwise the box is
    // left as it is.
    if (campaignShip && campaignShip->design) {
        if (!ours || shown->GetCampaignShip() != campaignShip)
            OpenOwnBox(campaignShip->design, campaignShip);
    } else if (onScreen && m_design) {
        if (!ours)
            OpenOwnBox(m_design, nullptr);
        else if (shown->GetDesign() != m_design)
            shown->SetDesign(m_design);
    }

    const float contentLeft = static_cast<float>(m_content.left);
    const float contentRight = static_cast<float>(m_content.right);
    float y = static_cast<float>(m_content.top) + 5.0f;
    m_addStrip = new GUI_BehaviourStrip(nullptr, ship ? &ship->orders : nullptr);
    m_addStrip->SetName("ADDORDER");
    // The add row sits first and stops 15 pixels short of the right edge, where the bar stands.
    m_addStrip->SetRect(contentLeft + 5.0f, y, contentRight - 15.0f, y + kPlainRow);
    AddChild(m_addStrip);

    const float listTop = y + kPlainAdvance;
    // The list stops above the box when the box stands under it.
    const GUI_DeploymentShipDetails* box = GUI_DeploymentShipDetails::GetOpen();
    // The box counts as below the list when it overlaps the column horizontally.
    const bool boxBelow = box && box->left < right && box->right > left;
    const float listBottom = boxBelow ? static_cast<float>(box->top) - 5.0f : static_cast<float>(m_content.bottom);
    static const std::vector<std::unique_ptr<SIM_ShipOrder>> kNoOrders;
    const auto& orders = ship ? ship->orders.GetOrders() : kNoOrders;
    const int count = static_cast<int>(orders.size());

    // How many rows fit from a starting row: decides the bar and the rows.
    auto fitFrom = [&](int first) {
        // Counts the rows whose full height fits above listBottom, starting at row first. Each row
        // moves down by its advance plus kRowGap.
        int fit = 0;
        float rowY = listTop;
        for (int i = first; i < count; ++i) {
            if (rowY + RowHeight(*orders[static_cast<size_t>(i)]) > listBottom)
                break;
            rowY += RowAdvance(*orders[static_cast<size_t>(i)]) + kRowGap;
            ++fit;
        }
        return fit;
    };
    const bool scrolling = fitFrom(0) < count;
    int lastStart = 0;
    // lastStart is the first start from which every remaining row fits, which is the furthest
    // scroll. With five plain rows and room for three, fitFrom gives 3<5 at 0 and 3<4 at 1, then 3
    // at 2 stops the loop, so lastStart is 2.
    while (lastStart < count && fitFrom(lastStart) < count - lastStart)
        ++lastStart;
    // The position is reset to 0 whenever every row fits.
    m_scrollPosition = scrolling ? std::clamp(m_scrollPosition, 0, lastStart) : 0;
    const float rowRight = scrolling ? contentRight - 15.0f : contentRight - 5.0f;

    float rowY = listTop;
    for (int i = m_scrollPosition; i < count; ++i) {
        SIM_ShipOrder* order = orders[static_cast<size_t>(i)].get();
        const float h = RowHeight(*order);
        if (rowY + h > listBottom)
            break;
        // ship is non-null here, because orders is empty without a ship.
        auto* strip = new GUI_BehaviourStrip(order, &ship->orders);
        strip->SetRect(contentLeft + 5.0f, rowY, rowRight, rowY + h);
        AddChild(strip);
        m_strips.push_back(strip);
        rowY += RowAdvance(*order) + kRowGap;
    }
    // The bar's bottom never goes above listTop, even when the box stands higher.
    m_scroll->SetRect(contentRight - 15.0f, listTop, contentRight, std::max(listTop, listBottom));
    m_scroll->maximum = scrolling ? lastStart : 0;
    m_scroll->position = m_scrollPosition;
    // The +1 counts the add row in both sizes.
    m_scroll->contentSize = static_cast<float>(count + 1);
    m_scroll->visibleSize = static_cast<float>(m_strips.size() + 1);
    m_scroll->visible = scrolling;
    m_scroll->changed = false;
}

void GUI_DeploymentDetails::Update()
{
    if (m_scroll && m_scroll->changed) {
        m_scrollPosition = m_scroll->position;
        // A moved bar only marks the column dirty, and the rebuild follows on the next line.
        m_dirty = true;
    }
    if (m_dirty)
        Rebuild();
    GUI_WindowBase::Update();
}

void GUI_DeploymentDetails::OnWheelUp()
{
    // The wheel scrolls only while the bar is shown and the mouse is over the column.
    if (m_scroll && m_scroll->visible && IsMouseOver())
        SetScrollPosition(m_scrollPosition - 1);
}

void GUI_DeploymentDetails::OnWheelDown()
{
    if (m_scroll && m_scroll->visible && IsMouseOver())
        SetScrollPosition(m_scrollPosition + 1);
}

void GUI_DeploymentDetails::Draw()
{
    if (!visible)
        return;
    // Draw rebuilds as well, so a change made after the update still shows in this frame.
    if (m_dirty || (m_scroll && m_scroll->changed)) {
        if (m_scroll && m_scroll->changed)
            m_scrollPosition = m_scroll->position;
        Rebuild();
    }
    if (!m_title.empty())
        m_titleBar.Draw();
    DrawButtons();
    const GRect& c = m_content;
    DrawPreloadedFrame(GUI_PreloadedTextures::kDialogClient, 32.0f, 1.0f, static_cast<float>(c.left),
                       static_cast<float>(c.top), static_cast<float>(c.right), static_cast<float>(c.bottom));
    m_interlace.Draw(c);
    LibText& text = LibText::GetInstance();
    // The font is set before the children draw, and Render runs after them.
    text.SetFont("zekton16.dds", 16.0f);
    DrawChildren();
    text.Render(-1);
}

namespace {
// The box's top-left corner: at the foot of the order column, inside it
// (where the column would stand when none is open).
void ShipDetailsPlace(int& x, int& y)
{
    GRect column;
    if (const GUI_DeploymentDetails* open = GUI_DeploymentDetails::GetOpen())
        column = {open->left, open->top, open->right, open->bottom};
    else if (const GUI_DeploymentDetails::Room room = RoomNow(); room.height > 0)
        column = GUI_DeploymentDetails::PlaceInRoom(room);
    // The box is 16 pixels in from the column's left, with its bottom at the column's bottom.
    x = column.left + 16;
    y = column.bottom - GUI_DeploymentShipDetails::kHeight;
}
} // namespace

namespace {
// A new box in place of the open one; column: the order column it belongs to.
void OpenBox(const SIM_ShipDesign* design, const SIM_CampaignShip* campaignShip, GUI_DeploymentDetails* column)
{
    // Any open box is closed first, so only one box exists.
    GUI_DeploymentShipDetails::CloseOpen();
    int x = 0, y = 0;
    ShipDetailsPlace(x, y);
    auto* box = new GUI_DeploymentShipDetails(x, y, campaignShip, column);
    // The box is kept in front of its column or, without one, of the room's owner.
    GUI_WindowManager::GetInstance().KeepInFront(box, column ? static_cast<GUI_WindowBase*>(column) : RoomNow().owner);
    QLM_ASSERT(design);
    box->SetDesign(design);
}
} // namespace

void GUI_DeploymentDetails::OpenShipDetails(const SIM_ShipDesign* design)
{
    OpenBox(design, nullptr, nullptr);
}

void GUI_DeploymentDetails::OpenShipDetails(const SIM_CampaignShip* campaignShip)
{
    QLM_ASSERT(campaignShip && campaignShip->design);
    // Repeats the assertion's test, so a ship without a design opens nothing.
    if (campaignShip && campaignShip->design)
        OpenBox(campaignShip->design, campaignShip, GetOpen());
}

void GUI_DeploymentDetails::OpenOwnBox(const SIM_ShipDesign* design, const SIM_CampaignShip* campaignShip)
{
    // Passing this as the column lets Rebuild's GetColumn()==this test recognise the box as its
    // own later.
    OpenBox(design, campaignShip, this);
}

const SIM_ShipDesign* GUI_DeploymentDetails::GetShownDesign()
{
    const GUI_DeploymentShipDetails* box = GUI_DeploymentShipDetails::GetOpen();
    // Null when no box is open.
    return box ? box->GetDesign() : nullptr;
}

void GUI_DeploymentDetails::CloseShipDetails()
{
    GUI_DeploymentShipDetails::CloseOpen();
}
