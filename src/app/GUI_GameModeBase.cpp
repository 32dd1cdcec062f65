#include "app/GUI_GameModeBase.h"

#include "app/APP_SaveNotice.h"
#include "engine/QuadRunBatch.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_Drag.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_WindowBase.h"
#include "gui/GUI_WindowManager.h"

#include <algorithm>

namespace {
// Every screen built: screens are made once and kept.
std::vector<const GUI_GameModeBase*>& Screens()
{
    static std::vector<const GUI_GameModeBase*> screens;
    return screens;
}
} // namespace

GUI_GameModeBase::GUI_GameModeBase()
{
    Screens().push_back(this);
}

GUI_GameModeBase::~GUI_GameModeBase()
{
    std::erase(Screens(), this);
}

const GUI_GameModeBase* GUI_GameModeBase::HolderOf(const GUI_ButtonBase& button)
{
    const auto holds = [&button](const GUIButtonList* list) {
        return list && std::ranges::find(list->GetButtons(), &button) != list->GetButtons().end();
    };
    for (const GUI_GameModeBase* screen : Screens()) {
        std::vector<const GUIButtonList*> lists;
        screen->ListOwnControls(lists);
        lists.push_back(dynamic_cast<const GUIButtonList*>(screen));
        if (std::ranges::any_of(lists, holds))
            return screen;
    }
    return nullptr;
}

void GUI_GameModeBase::LetGoDrags()
{
    GUI_Cursor::GetInstance().EndDrag();
    GUI_Drag::LetGoAll();
}

void GUI_GameModeBase::OnKeyDown(int code)
{
    if (keyboardFocus)
        keyboardFocus->OnKeyDown(code);
}

void GUI_GameModeBase::DrawInterfaceTail(bool tooltipsOnTop)
{
    // A save that failed since the last frame is told here, on the main
    // thread, before the windows are drawn.
    APP_SaveNotice::GetInstance().ShowPending();
    // Frames, texts and pictures of every window and tooltip go out in a
    // few runs instead of a draw each.
    QuadRunBatch::InterfaceScope batched;
    GUI_WindowManager::GetInstance().DrawWindows();
    if (tooltipsOnTop)
        GUI_Cursor::GetInstance().DrawDraggedWindow();
    GUI_Tooltip::DrawQueued();
    if (!tooltipsOnTop)
        GUI_Cursor::GetInstance().DrawDraggedWindow();
}
