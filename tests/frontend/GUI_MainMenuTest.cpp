#include "app/APP_UsageMetrics.h"
#include "app/GUI_Sounds.h"
#include "engine/APP_ContentPackage.h"
#include "engine/GFileHelpers.h"
#include "engine/D3DEngine.h"
#include "engine/GSystem.h"
#include "frontend/FrontendGame.h"
#include "frontend/GUI_MainMenu.h"
#include "frontend/GUI_TitleBackdrop.h"
#include "gui/GUI_LessonPlacement.h"
#include "platform/DdsImage.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_ConfirmDialog.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_Tooltip.h"
#include "engine/GHashTable.h"
#include "online/GUI_OnlineMessagePopup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

using MainMenu = FrontendGame;

// The banks must really play for their stop to be seen, on any machine:
// OpenAL Soft's null device, chosen before the game opens its sound.
namespace {
[[maybe_unused]] const bool g_nullAudioDevice = setenv("ALSOFT_DRIVERS", "null", 0) == 0;
} // namespace

TEST(MainMenuRow, SpansTheSameThousandPixelsForEightOrTenButtons)
{
    // 1280 wide: the row runs from 150 to 1150, centred on 640.
    auto eight = GUI_MainMenu::LayOutRow(0, 1280, 800, std::vector<int>(8, 50));
    ASSERT_EQ(eight.size(), 8u);
    EXPECT_FLOAT_EQ(eight[0].left, 150.0f);
    EXPECT_FLOAT_EQ(eight[0].right - eight[0].left, 116.25f);
    EXPECT_FLOAT_EQ(eight[1].left - eight[0].left, 126.25f);
    EXPECT_FLOAT_EQ(eight[7].right, 1150.0f);
    EXPECT_FLOAT_EQ(eight[0].top, 768.0f);
    EXPECT_FLOAT_EQ(eight[0].bottom, 788.0f);

    // Ten labels that fit their share of 91 with the label's room to spare
    // at each side.
    constexpr int pad = GUI_ButtonText::kLabelPad;
    auto ten = GUI_MainMenu::LayOutRow(0, 1024, 768, std::vector<int>(10, 91 - 2 * pad));
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_FLOAT_EQ(ten[0].left, 22.0f);
    EXPECT_FLOAT_EQ(ten[0].right - ten[0].left, 91.0f);
    EXPECT_FLOAT_EQ(ten[9].right, 1022.0f);
}

TEST(MainMenuRow, ALabelTooWideForItsShareGivesEachButtonItsLabelsWidth)
{
    // One label a pixel too wide for an equal share with its room a side:
    // each button is its label and a tenth of what the labels leave of the
    // row, which keeps its thousand pixels.
    constexpr int pad = GUI_ButtonText::kLabelPad;
    std::vector<int> labels(10, 40);
    labels[3] = 91 - 2 * pad + 1;
    auto row = GUI_MainMenu::LayOutRow(0, 1280, 800, labels);
    ASSERT_EQ(row.size(), 10u);
    const float extra = (910.0f - static_cast<float>(9 * 40 + labels[3])) / 10.0f;
    for (size_t i = 0; i < row.size(); ++i)
        EXPECT_NEAR(row[i].right - row[i].left, static_cast<float>(labels[i]) + extra, 0.001f) << i;
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_FLOAT_EQ(row[i].left - row[i - 1].right, 10.0f);
    EXPECT_FLOAT_EQ(row[0].left, 150.0f);
    EXPECT_FLOAT_EQ(row[9].right, 1150.0f);

    // Labels that would keep less than their room a side (over the skin's
    // end caps) widen the row as far as the screen allows, around the same
    // middle: ten that leave nothing more on 1280 take its 1240 pixels.
    const int fits = (1240 - 9 * 10) / 10 - 2 * pad;
    const std::vector<int> wide(10, fits);
    auto roomy = GUI_MainMenu::LayOutRow(0, 1280, 800, wide);
    ASSERT_EQ(roomy.size(), 10u);
    EXPECT_FLOAT_EQ(roomy[0].right - roomy[0].left, static_cast<float>(fits + 2 * pad));
    EXPECT_FLOAT_EQ(roomy[0].left, 650.0f - 1240.0f / 2.0f);
    EXPECT_FLOAT_EQ(roomy[9].top, 768.0f);
    EXPECT_FLOAT_EQ(roomy[0].top, 768.0f);
    // A pixel more than the screen holds: two rows, the first five a row
    // higher, each keeping its thousand pixels.
    std::vector<int> wider = wide;
    wider[9] = fits + 1;
    auto rows = GUI_MainMenu::LayOutRow(0, 1280, 800, wider);
    ASSERT_EQ(rows.size(), 10u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_FLOAT_EQ(rows[i].top, i < 5 ? 768.0f - GUI_MainMenu::kRowStep : 768.0f) << i;
        EXPECT_GE(rows[i].right - rows[i].left, static_cast<float>(wider[i] + 2 * pad)) << i;
    }
    EXPECT_FLOAT_EQ(rows[0].left, 150.0f);
    EXPECT_FLOAT_EQ(rows[5].left, 150.0f);
    EXPECT_FLOAT_EQ(rows[9].right, 1150.0f);
    // Eleven labels (the hull editor's too) on the narrowest screen: six
    // above, five below, none over its caps.
    const std::vector<int> eleven(11, 90);
    auto narrow = GUI_MainMenu::LayOutRow(0, 1024, 768, eleven);
    ASSERT_EQ(narrow.size(), 11u);
    EXPECT_FLOAT_EQ(narrow[5].top, 736.0f - GUI_MainMenu::kRowStep);
    EXPECT_FLOAT_EQ(narrow[6].top, 736.0f);
    for (const auto& slot : narrow) {
        EXPECT_GE(slot.right - slot.left, static_cast<float>(90 + 2 * pad));
        EXPECT_GE(slot.left, 0.0f);
        EXPECT_LE(slot.right, 1024.0f);
    }
}

TEST_F(MainMenu, ButtonsSitInOneRowOnTheScreenWithTheirTooltips)
{
    GUI_MainMenu& menu = GUI_MainMenu::GetInstance();
    // The shipped campaign and no "-editor": ten buttons, campaign second, quit last.
    ASSERT_TRUE(APP_ContentPackage::GetInstance().HasCampaign());
    ASSERT_EQ(menu.GetRow().size(), 10u);
    EXPECT_EQ(menu.GetRow().front(), menu.GetBattleButton());
    EXPECT_EQ(menu.GetRow()[1], menu.GetCampaignButton());
    EXPECT_EQ(menu.GetRow().back(), menu.GetQuitButton());
    EXPECT_EQ(menu.GetHullEditorButton(), nullptr);
    // Each tooltip from its own "TOOLTIP_MAINMENU_" key (the campaign's is
    // the campaign's own), the texts of the string table.
    const char* const tooltips[] = {"TOOLTIP_MAINMENU_BATTLE",   "CAMPAIGN_MAINMENU_TOOLTIP",
                                    "TOOLTIP_MAINMENU_SHIPDESIGN", "TOOLTIP_MAINMENU_ONLINE",
                                    "TOOLTIP_MAINMENU_OPTIONS",  "TOOLTIP_MAINMENU_CHALLENGES",
                                    "TOOLTIP_MAINMENU_UNLOCKS",  "TOOLTIP_MAINMENU_SCENARIO_EDITOR",
                                    "TOOLTIP_MAINMENU_MANUAL",   "TOOLTIP_MAINMENU_QUIT"};
    for (size_t i = 0; i < menu.GetRow().size(); ++i) {
        GUI_ButtonText* b = menu.GetRow()[i];
        EXPECT_GE(b->left, 0);
        EXPECT_LE(b->right, kWidth);
        EXPECT_EQ(b->bottom, kHeight - 12);
        ASSERT_NE(b->GetTooltip(), nullptr);
        ASSERT_FALSE(b->GetTooltip()->GetLines().empty());
        EXPECT_NE(std::string(GetString(tooltips[i])), tooltips[i]) << "the table holds " << tooltips[i];
        // A grey button says why instead (Challenges, with no online name yet).
        const char* shown = b->enabled ? tooltips[i] : "NEEDS_ONLINE_NAME_TOOLTIP";
        EXPECT_EQ(b->GetTooltip()->GetLines().front(), GetString(shown)) << tooltips[i];
        EXPECT_EQ(b->GetTooltip()->GetDelay(), 60);
    }
    EXPECT_EQ(menu.GetBattleButton()->GetText(), "Battle");
}

TEST_F(MainMenu, ChallengesNeedAnOnlineNameWhichTheNextVisitNotices)
{
    GUI_MainMenu& menu = GUI_MainMenu::GetInstance();
    const std::string nameFile = Game::GetInstance().GetUserPath(Game::USER) + "/web/qlmcdu";
    std::remove(nameFile.c_str());
    Game::GetInstance().SetMode(7);
    Game::GetInstance().SetMode(15);
    EXPECT_FALSE(menu.GetChallengesButton()->enabled);
    Click(*menu.GetChallengesButton());
    EXPECT_EQ(Game::GetInstance().GetModeId(), 15);

    ASSERT_TRUE(WriteFileAtomically(nameFile, "Admiral"));
    EXPECT_FALSE(menu.GetChallengesButton()->enabled); // not before the next Enter
    Game::GetInstance().SetMode(7);
    Game::GetInstance().SetMode(15);
    EXPECT_TRUE(menu.GetChallengesButton()->enabled);
    Click(*menu.GetChallengesButton());
    EXPECT_EQ(Game::GetInstance().GetModeId(), 6);
    std::remove(nameFile.c_str());
}

TEST_F(MainMenu, EscapeAsksToQuitAndASecondEscapeOnlyClosesTheQuestion)
{
    PressKey(SDL_SCANCODE_ESCAPE);
    ASSERT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
    EXPECT_EQ(GUI_ConfirmDialog::GetOpen()->GetQuestion(), "Leave Quillomar?");
    PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(GUI_ConfirmDialog::GetOpen(), nullptr);
    EXPECT_FALSE(Game::GetInstance().IsQuitting());
    PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
    PressKey(SDL_SCANCODE_ESCAPE);
}

TEST_F(MainMenu, TitleMusicOnEnterAndTheSetUpMusicWheneverItIsLeft)
{
    GUI_Sounds& sounds = GUI_Sounds::GetInstance();
    for (int next : {3, 7, 10}) {
        Game::GetInstance().SetMode(15);
        EXPECT_EQ(sounds.GetMusicName(), "main_title.ogg");
        Game::GetInstance().SetMode(next);
        EXPECT_EQ(sounds.GetMusicName(), "setting_up_ships.ogg") << next;
    }
}

TEST_F(MainMenu, TheManualOpensBesideTheRunningGame)
{
    TempDir dir;
    const std::string opener = dir.Write("opener.sh", "#!/bin/sh\necho \"$1\" > " + dir.File("opened") + "\n");
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    dir.Write(GUI_MainMenu::kManualFile, "%PDF-1.4\n");
    SetShellOpenProgram(opener);
    {
        ScopedChdir inDir(dir.Path());
        Click(*GUI_MainMenu::GetInstance().GetManualButton());
    }
    SetShellOpenProgram("xdg-open");
    EXPECT_FALSE(Game::GetInstance().IsQuitting());
    EXPECT_EQ(Game::GetInstance().GetModeId(), 15);
    EXPECT_EQ(APP_UsageMetrics::GetInstance().GetEventCount("manual"), 1);
    for (int i = 0; i < 300 && dir.Read("opened").empty(); ++i)
        SDL_Delay(10);
    EXPECT_EQ(dir.Read("opened"), dir.File(GUI_MainMenu::kManualFile) + "\n");

    EXPECT_EQ(GUI_Message::GetOpen(), nullptr);

    // A viewer that cannot be started: the player reads why.
    SetShellOpenProgram(dir.File("no-such-viewer"));
    {
        ScopedChdir inDir(dir.Path());
        EXPECT_FALSE(GUI_MainMenu::OpenManual());
    }
    SetShellOpenProgram("xdg-open");
    ASSERT_NE(GUI_Message::GetOpen(), nullptr);
    EXPECT_EQ(GUI_Message::GetOpen()->GetText().rfind(GetString("MANUAL_NOT_OPENED"), 0), 0u);
    EXPECT_NE(GUI_Message::GetOpen()->GetText().find("No such file"), std::string::npos);
    // ...and where the file is, to open it with a viewer of his own.
    EXPECT_NE(GUI_Message::GetOpen()->GetText().find(GetString("MANUAL_WHERE")), std::string::npos);
    EXPECT_NE(GUI_Message::GetOpen()->GetText().find(dir.File(GUI_MainMenu::kManualFile)), std::string::npos)
        << GUI_Message::GetOpen()->GetText();
    GUI_WindowManager::GetInstance().CloseTopModal();

    // Without the file the player is told and it is logged; the game goes on.
    {
        TempDir empty;
        ScopedChdir inEmpty(empty.Path());
        Click(*GUI_MainMenu::GetInstance().GetManualButton());
    }
    EXPECT_FALSE(Game::GetInstance().IsQuitting());
    ASSERT_NE(GUI_Message::GetOpen(), nullptr);
    EXPECT_EQ(GUI_Message::GetOpen()->GetText(), GetString("MANUAL_MISSING"));
    EXPECT_NE(UserFile("debug/errors.txt").find(GUI_MainMenu::kManualFile), std::string::npos);
}

TEST_F(MainMenu, LeavingSilencesTheSoundBanksAndTheMessagesPopup)
{
    GUI_Sounds& sounds = GUI_Sounds::GetInstance();
    // A sound of each bank, looping, so that only a stop ends it.
    std::vector<SoundChannelId> playing;
    for (int bank = 0; bank < SIM_SoundSink::BANK_COUNT; ++bank) {
        const SoundChannelId channel = sounds.PlaySound("data/sounds/gui_beep1.ogg", sounds.GetBank(bank), 1.0f, true);
        if (channel != kNoChannel)
            playing.push_back(channel);
    }
    ASSERT_EQ(playing.size(), static_cast<size_t>(SIM_SoundSink::BANK_COUNT)) << "OpenAL Soft's null device plays them";
    GUI_OnlineMessagePopup::Show(2);
    ASSERT_NE(GUI_OnlineMessagePopup::GetOpen(), nullptr);
    Game::GetInstance().SetMode(7);
    for (SoundChannelId channel : playing)
        EXPECT_FALSE(sounds.GetSystem().IsChannelPlaying(channel));
    EXPECT_EQ(GUI_OnlineMessagePopup::GetOpen(), nullptr);
    // The new music plays on.
    EXPECT_EQ(sounds.GetMusicName(), "setting_up_ships.ogg");
}

TEST_F(MainMenu, EachButtonOpensItsScreen)
{
    GUI_MainMenu& menu = GUI_MainMenu::GetInstance();
    const std::pair<GUI_ButtonText*, int> buttons[] = {
        {menu.GetBattleButton(), 3}, {menu.GetOptionsButton(), 7}, {menu.GetUnlocksButton(), 10}};
    for (const auto& [button, mode] : buttons) {
        Game::GetInstance().SetMode(15);
        Frames(1);
        Click(*button);
        EXPECT_EQ(Game::GetInstance().GetModeId(), mode);
    }
}

TEST(TitleBackdrop, WideScreensGetTheWidePictureAndACampaignItsOwn)
{
    EXPECT_EQ(GUI_TitleBackdrop::ChooseTextureName(1024, false), "titlescreen1024.bmp");
    EXPECT_EQ(GUI_TitleBackdrop::ChooseTextureName(1025, false), "titlescreen2048.bmp");
    EXPECT_EQ(GUI_TitleBackdrop::ChooseTextureName(1024, true), "campaign_title_1024.bmp");
    EXPECT_EQ(GUI_TitleBackdrop::ChooseTextureName(1920, true), "campaign_title_2048.bmp");
    EXPECT_FLOAT_EQ(GUI_TitleBackdrop::ChooseWidth(1024), 1024.0f);
    EXPECT_FLOAT_EQ(GUI_TitleBackdrop::ChooseWidth(1025), 2048.0f);
}

TEST(TitleBackdrop, ThePaintedWordsStandInsideTheBoxesTheGameTellsOfThem)
{
    // The title's letters are a bright cyan nothing else above the planet
    // is: every such pixel of each shipped picture lies inside the box of
    // one of its painted words, and the title's box holds thousands.
    for (const std::string& name : GUI_TitleBackdrop::AllTextureNames()) {
        TextureData picture;
        std::string error;
        ASSERT_TRUE(ReadImageFile(std::string(QLM_GAME_DIR) + "/data/bitmaps/frontend/" + name, picture, &error))
            << error;
        const bool campaign = name.rfind("campaign", 0) == 0;
        const int offset = (2048 - picture.width) / 2; // the narrow picture is the wide one's middle
        std::vector<GRect> boxes{GUI_TitleBackdrop::PaintedBox(GUI_TitleBackdrop::kTitle, 2048)};
        if (campaign)
            boxes.push_back(GUI_TitleBackdrop::PaintedBox(GUI_TitleBackdrop::kCampaignSubtitle, 2048));
        int inside = 0, outside = 0;
        for (int y = 0; y < 700; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const uint8_t* p = &picture.levels[0][(static_cast<size_t>(y) * picture.width + x) * 4]; // BGRA
                if (!(p[0] > 200 && p[1] > 180 && p[2] * 10 < p[0] * 7))
                    continue;
                const bool in = std::any_of(boxes.begin(), boxes.end(), [&](const GRect& b) {
                    return x + offset >= b.left && x + offset < b.right && y >= b.top && y < b.bottom;
                });
                (in ? inside : outside) += 1;
            }
        EXPECT_EQ(outside, 0) << name;
        EXPECT_GT(inside, 5000) << name;
    }
}

TEST_F(MainMenu, TheTitlePaintedIntoTheBackdropIsAFigureALessonKeepsClearOf)
{
    // 1280 x 1024: the wide campaign picture, centred, its title and
    // subtitle heard where they are painted, whole though each spans
    // three quarters of the screen.
    D3DEngine& engine = D3DEngine::GetInstance();
    const int w = engine.GetScreenWidth(), h = engine.GetScreenHeight();
    GUI_LessonPlacement::Drawn heard;
    heard.Listen(w, h, 400, 177);
    GUI_TitleBackdrop::GetInstance().Draw();
    heard.Stop();
    const int left = w / 2 - 1024, top = h / 2 - 512;
    std::vector<GRect> expected;
    for (const auto* painted : {&GUI_TitleBackdrop::kTitle, &GUI_TitleBackdrop::kCampaignSubtitle}) {
        const GRect box = GUI_TitleBackdrop::PaintedBox(*painted, 2048);
        expected.push_back(GRect{std::max(0, left + box.left), std::max(0, top + box.top),
                                 std::min(w, left + box.right), std::min(h, top + box.bottom)});
    }
    const std::vector<GRect> shown = heard.Shown();
    ASSERT_EQ(shown.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(shown[i].left, expected[i].left);
        EXPECT_EQ(shown[i].top, expected[i].top);
        EXPECT_EQ(shown[i].right, expected[i].right);
        EXPECT_EQ(shown[i].bottom, expected[i].bottom);
    }
}

TEST_F(MainMenu, ThePictureWasChosenOnceForTheScreenAtStartUp)
{
    // The headless desktop is 1280 wide: the wide picture, 2048 x 1024, in its
    // campaign form since the campaign ships with the game.
    EXPECT_EQ(GUI_TitleBackdrop::GetInstance().GetTextureName(), "campaign_title_2048.bmp");
    EXPECT_FLOAT_EQ(GUI_TitleBackdrop::GetInstance().GetWidth(), 2048.0f);
    EXPECT_FLOAT_EQ(GUI_TitleBackdrop::GetInstance().GetHeight(), 1024.0f);
}
