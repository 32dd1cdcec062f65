/*
 * Plays every sound of the game over one owned ISoundSystem: interface clicks, positional battle
 * sounds, two looping engine drones and a single music stream. Each play runs through
 * FindOrCreate, which caches sounds per bank by base name and 2D/3D kind, then StartChannel, which
 * starts the channel paused so loop and volume are set before it is heard, and finally the caller
 * unpauses it. Slider volumes are cached from the option reader by RefreshVolumes. Update moves
 * the listener to the battle view and ages the slots of recently played battle files that throttle
 * repeats. Drone loudness is gathered with AddDroneLevel during a frame and applied and reset by
 * RefreshDroneVolume. LoadSounds must follow construction before interface sounds play, since it
 * fills their names.
 */
#include "app/GUI_Sounds.h"

#include "app/MusicTracks.h"
#include "engine/APP_UserFolders.h"
#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GIniFile.h"
#include "engine/StrFormat.h"
#include "sim/SIM_Options.h"

#include <algorithm>
#include <cmath>

namespace {

// Indexed by interface sound number; LoadSounds copies these into m_interfaceNames, and until then
// PlayGuiSound finds empty names and plays nothing.
const char* const kInterfaceFiles[GUI_Sounds::kInterfaceSoundCount] = {
    "data/sounds/gui_button.ogg", "data/sounds/gui_key.ogg",   "data/sounds/gui_mouseover.ogg",
    "data/sounds/gui_accepted.ogg", "data/sounds/gui_beep1.ogg", "data/sounds/gui_beep2.ogg",
    "data/sounds/gui_beep3.ogg",    "data/sounds/gui_error.ogg",
};

// A recent-play slot is cleared once its battle-time age passes this many milliseconds; ages grow
// only while a battle is on.
constexpr float kThrottleAgeMs = 250.0f;
// Slots older than this are passed over when RememberRecent must overwrite one.
constexpr float kNeverChosenAge = 9999.0f;
constexpr int kThrottleCount = 10;
constexpr int kLoopingPriority = 10;
constexpr int kMusicPriority = 0;
// The far distance set on every positional sound; only the near distance comes from the caller.
constexpr float kMaxDistance = 10000.0f;

// Cache key of a sound in a bank: the text after the last slash or backslash, so
// "data/sounds/gui_key.ogg" gives "gui_key.ogg", and two folders' files of one name share an
// entry.
std::string BaseName(const char* file)
{
    std::string name = file;
    size_t cut = name.find_last_of("/\\");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// Replaces NaN and infinities, so a bad option or view value cannot reach the sound system.
float FiniteOr(float v, float fallback)
{
    return std::isfinite(v) ? v : fallback;
}

} // namespace

// Built on the first call, which creates the device-backed system through the private constructor.
GUI_Sounds& GUI_Sounds::GetInstance()
{
    static GUI_Sounds instance;
    return instance;
}

// Options come from SIM_Options; the null system makes InitSound create one sized by prefs.ini.
GUI_Sounds::GUI_Sounds()
    : m_options([](const std::string& name) { return SIM_Options::GetInstance().GetValue(name); })
{
    InitSound(nullptr);
}

GUI_Sounds::GUI_Sounds(std::unique_ptr<ISoundSystem> system, OptionReader options) : m_options(std::move(options))
{
    InitSound(std::move(system));
}

GUI_Sounds::~GUI_Sounds()
{
    // The system goes with us and takes every source, buffer and group along.
    m_drones = nullptr;
}

// Must run before anything else touches m_system: it gets the channel count, then creates one
// channel group for each of the five banks named here.
void GUI_Sounds::InitSound(std::unique_ptr<ISoundSystem> system)
{
    LOG_DEBUG("Initialising Sound Engine");
    if (system) {
        m_channelCount = system->GetChannelLimit();
        m_system = std::move(system);
    } else {
        const std::string& user = APP_UserFolders::GetInstance().Get(APP_UserFolders::USER);
        // With no user folder known, prefs.ini is looked for relative to the working folder.
        m_channelCount = ReadChannelCount(user.empty() ? std::string("prefs.ini") : user + "/prefs.ini");
        std::string whySilent;
        m_system = CreateSoundSystem(m_channelCount, nullptr, &whySilent);
        if (!whySilent.empty())
            LOG_DEBUG(whySilent);
    }
    LOG_DEBUG(StrFormat("Initialised Sound System with %d channels", m_channelCount));
    // LoadSounds later sets these 3D settings again with a different second value.
    m_system->Set3DSettings(1.0f, 1.0f, 1.0f);
    for (int index : {BANK_WEAPONS, BANK_EXPLOSIONS, BANK_DRONES, BANK_SHIELDS, BANK_INTERFACE})
        m_banks[index].SetGroup(m_system->CreateChannelGroup());
    LOG_DEBUG("Finished Initialising Sound Engine");
}

int GUI_Sounds::ReadChannelCount(const std::string& prefsPath)
{
    if (!FileExists(prefsPath))
        return kDefaultChannels;
    GIniFile prefs;
    if (!prefs.Load("prefs", prefsPath.c_str()))
        return kDefaultChannels;
    // One out of range is damage, told, and the default serves. One missing
    // from a file cut off is told by the game's start with the file's other
    // missing keys, in one line; an earlier version's file, or one written
    // by hand, may simply not have it.
    if (!prefs.HasKey("sound_channels")) {
        LOG_DEBUG(StrFormat("%s [prefs] sound_channels: missing, %d used", prefsPath.c_str(), kDefaultChannels));
        return kDefaultChannels;
    }
    const int count = prefs.GetInt("sound_channels");
    // Only 1..4095 is taken; for example 0 or 5000 gives 512, logged with at most 40 characters of
    // the raw text.
    if (count > 0 && count <= kMaxChannels)
        return count;
    LOG_ERROR(StrFormat("%s [prefs] sound_channels = %s: out of range 1..%d, %d used", prefsPath.c_str(),
                        std::string(prefs.GetString("sound_channels")).substr(0, 40).c_str(), kMaxChannels,
                        kDefaultChannels));
    return kDefaultChannels;
}

float GUI_Sounds::Option(const char* name) const
{
    // Without a reader every option reads 1: full volumes, hardware sound on, pitch shifting on. A
    // reader's non-finite value reads as 0.
    return m_options ? FiniteOr(m_options(name), 0.0f) : 1.0f;
}

GUI_SoundBattleInfo GUI_Sounds::BattleInfo() const
{
    // With no provider the screen counts as out of battle, centred on 0,0 at zoom 1 and 1024 wide.
    return m_battleInfo ? m_battleInfo() : GUI_SoundBattleInfo{};
}

// Only the outermost hold takes the snapshot; a nested one keeps a null pointer, so its destructor
// leaves the outer hold's flag set.
GUI_Sounds::BattleInfoHold::BattleInfoHold(GUI_Sounds* sounds)
    : m_sounds(sounds && !sounds->m_infoHeld ? sounds : nullptr)
{
    if (!m_sounds)
        return;
    m_sounds->m_heldInfo = m_sounds->BattleInfo();
    m_sounds->m_infoHeld = true;
}

GUI_Sounds::BattleInfoHold::~BattleInfoHold()
{
    if (m_sounds)
        m_sounds->m_infoHeld = false;
}

GUI_SoundBank* GUI_Sounds::GetBank(int index)
{
    // Out of range gives null, which PlaySound3D turns into the interface bank; so PlayBattleSound
    // with a bad bank index plays there.
    return index >= 0 && index < BANK_COUNT ? &m_banks[index] : nullptr;
}

const std::string& GUI_Sounds::GetInterfaceSoundName(int index) const
{
    // A static empty string keeps the returned reference valid for a bad index.
    static const std::string none;
    return index >= 0 && index < kInterfaceSoundCount ? m_interfaceNames[index] : none;
}

bool GUI_Sounds::CheckFmodResult(SoundResult result, const char* context, const std::string& file)
{
    // Any failure returns false, also when the system is silent and nothing is logged.
    if (result == SOUND_OK)
        return true;
    // Without a device every call "fails"; that was said once at start-up.
    if (!m_system->IsSilent())
        LOG_ERROR_ONCE(StrFormat("ERROR - sound: %s%s%s (%d) %s", context, file.empty() ? "" : " ", file.c_str(),
                            static_cast<int>(result), SoundResultText(result)));
    return false;
}

void GUI_Sounds::LoadSounds()
{
    // Order matters: the names must be set before anything plays, and RefreshVolumes must run
    // before the title music so it starts at the slider volume.
    m_system->SetGroupVolume(m_system->GetMasterGroup(), 0.5f);
    m_system->Set3DSettings(1.0f, 0.01f, 1.0f);
    for (int i = 0; i < kInterfaceSoundCount; ++i)
        m_interfaceNames[i] = kInterfaceFiles[i];
    ApplyHardwareSoundOption();
    RefreshVolumes();
    PlayMusic(MusicTracks::kMainTitle, false);
}

// ---- plays ----------------------------------------------------------------

SoundHandle GUI_Sounds::FindOrCreate(GUI_SoundBank& bank, const char* file, unsigned flags, float minDistance)
{
    // The 2D/3D kind is part of the key, so one file played both ways makes two sounds. The near
    // distance is set only when the sound is created; later plays with another minDistance keep
    // the first one.
    const bool positional = (flags & SOUND_3D) != 0;
    std::string name = BaseName(file);
    if (const GUI_SoundBank::CachedSound* cached = bank.FindCached(name, positional))
        return cached->sound;
    SoundHandle sound = m_system->CreateSound(file, flags);
    CheckFmodResult(sound ? SOUND_OK : m_system->GetLastResult(), "Failed to create sound", file);
    if (sound && positional)
        m_system->SetSoundMinMaxDistance(sound, minDistance, kMaxDistance);
    // A failure is cached too: one error line per file, not one per play.
    bank.AddCached(name, positional, sound);
    // A null handle comes back on failure, and from the cache on every later play of that file, so
    // StartChannel returns kNoChannel without another error line.
    return sound;
}

SoundChannelId GUI_Sounds::StartChannel(SoundHandle sound, const char* file, GUI_SoundBank& bank, float volume,
                                        bool loop)
{
    if (!sound)
        return kNoChannel;
    // Started paused, so looping and volume apply before the first sample is heard; the caller
    // unpauses.
    SoundChannelId channel = m_system->PlaySound(sound, bank.GetGroup(), true);
    if (!channel) {
        // A full pool drops the least important sound; that is not worth a log line.
        if (m_system->GetLastResult() != SOUND_ERR_NO_CHANNEL)
            CheckFmodResult(m_system->GetLastResult(), "Failed to reuse sound", file ? file : "");
        return kNoChannel;
    }
    m_system->SetChannelLoop(channel, loop);
    m_system->SetChannelVolume(channel, volume);
    return channel;
}

SoundChannelId GUI_Sounds::PlaySound(const char* file, GUI_SoundBank* bank, float volume, bool loop)
{
    // An empty name plays nothing. A null bank means the interface bank, and the near distance of
    // 1 is unused because the sound is not positional.
    if (!file || !*file)
        return kNoChannel;
    GUI_SoundBank& target = bank ? *bank : m_banks[BANK_INTERFACE];
    SoundHandle sound = FindOrCreate(target, file, loop ? SOUND_LOOP : SOUND_DEFAULT, 1.0f);
    SoundChannelId channel = StartChannel(sound, file, target, volume, loop);
    if (channel)
        m_system->SetChannelPaused(channel, false);
    return channel;
}

SoundChannelId GUI_Sounds::PlaySound3D(const char* file, GUI_SoundBank* bank, float volume, bool loop,
                                       float minDistance, float x, float y)
{
    if (!file || !*file)
        return kNoChannel;
    GUI_SoundBank& target = bank ? *bank : m_banks[BANK_INTERFACE];
    unsigned flags = SOUND_3D | (loop ? SOUND_LOOP : 0u);
    SoundHandle sound = FindOrCreate(target, file, flags, minDistance);
    SoundChannelId channel = StartChannel(sound, file, target, volume, loop);
    if (!channel)
        return kNoChannel;
    // Only looping positional channels get a priority; one-shots keep the system's default.
    if (loop)
        m_system->SetChannelPriority(channel, kLoopingPriority);
    // Sounds lie on the map plane at z 0, while Update raises the listener above it by zoom.
    m_system->SetChannelPosition(channel, SoundVector{x, y, 0.0f});
    // The bank's group carries the battle pitch, so the channel keeps its own rate.
    m_system->SetChannelPaused(channel, false);
    return channel;
}

SoundChannelId GUI_Sounds::PlayBattleSound(const char* file, int bankIndex, float ownVolume, float minDistance,
                                           float x, float y)
{
    // The throttle is asked before anything plays, so a dropped play costs no channel.
    if (!file || !*file || IsPlayedTooOften(file))
        return kNoChannel;
    // Battle sounds follow the Effects and Master sliders here, so that no
    // caller can forget them.
    const float volume = ownVolume * m_effectsVolume * m_masterVolume;
    SoundChannelId channel = PlaySound3D(file, GetBank(bankIndex), volume, false, minDistance, x, y);
    // Remembered even when no channel was got, so failed plays also count toward the ten.
    RememberRecent(file);
    return channel;
}

void GUI_Sounds::PlayGuiSound(int index)
{
    if (index < 0 || index >= kInterfaceSoundCount || m_interfaceNames[index].empty())
        return;
    // Counted before the play, so it counts requests, including those the device refuses.
    ++m_interfaceSoundsPlayed;
    PlaySound(m_interfaceNames[index].c_str(), &m_banks[BANK_INTERFACE], m_interfaceVolume * m_masterVolume, false);
}

void GUI_Sounds::StopChannel(SoundChannelId channel)
{
    m_system->StopChannel(channel);
}

// ---- repeat throttle --------------------------------------------------------

bool GUI_Sounds::IsPlayedTooOften(const char* file) const
{
    // A null name counts as too often. Whole paths are compared, not base names, so one file
    // reached by two paths counts twice as two.
    if (!file)
        return true;
    int count = 0;
    for (const auto& name : m_recentNames)
        if (!name.empty() && name == file)
            ++count;
    // Ten plays in the window are the most a sound gets; the eleventh is dropped.
    return count >= kThrottleCount;
}

void GUI_Sounds::RememberRecent(const char* file)
{
    if (!file || !*file)
        return;
    // The first empty slot is taken.
    for (int i = 0; i < kRecentSlots; ++i) {
        if (m_recentNames[i].empty()) {
            m_recentNames[i] = file;
            m_recentAges[i] = 0.0f;
            return;
        }
    }
    // With all twenty slots full, the slot with the smallest age is overwritten, the last of
    // equals. For example ages 0, 10, 0 pick slot 2.
    int best = -1;
    for (int i = 0; i < kRecentSlots; ++i) {
        if (m_recentAges[i] > kNeverChosenAge)
            continue;
        if (best < 0 || m_recentAges[i] <= m_recentAges[best])
            best = i;
    }
    if (best >= 0) {
        m_recentNames[best] = file;
        m_recentAges[best] = 0.0f;
    }
}

// ---- music ----------------------------------------------------------------

void GUI_Sounds::ReleaseMusic()
{
    if (m_musicChannel)
        m_system->StopChannel(m_musicChannel);
    if (m_musicStream)
        m_system->ReleaseSound(m_musicStream);
    // Resetting both handles makes a second call do nothing.
    m_musicChannel = kNoChannel;
    m_musicStream = kNoSound;
}

SoundChannelId GUI_Sounds::StartMusic(const std::string& path, bool loop)
{
    // Any earlier stream is stopped and released first, so only one music stream ever exists.
    ReleaseMusic();
    m_musicStream = m_system->CreateSound(path, SOUND_STREAM | (loop ? SOUND_LOOP : 0u));
    if (!CheckFmodResult(m_musicStream ? SOUND_OK : m_system->GetLastResult(), "Failed to createStream", path))
        return kNoChannel;
    // Music plays on the master group, so StopAllBanks and Pause leave it playing.
    m_musicChannel = m_system->PlaySound(m_musicStream, m_system->GetMasterGroup(), true, kMusicPriority);
    if (!CheckFmodResult(m_musicChannel ? SOUND_OK : m_system->GetLastResult(), "playsound failed", path)) {
        ReleaseMusic();
        return kNoChannel;
    }
    m_system->SetChannelLoop(m_musicChannel, loop);
    // Sets volume and the mute for m_paused while the channel is still paused, so music started
    // out of focus stays silent.
    RefreshMusicVolume();
    m_system->SetChannelPaused(m_musicChannel, false);
    return m_musicChannel;
}

void GUI_Sounds::PlayMusic(const std::string& name, bool fullPath)
{
    // The name is kept even when the start fails, so asking again for that track does nothing
    // until StopMusic or another track.
    if (name == m_musicName)
        return;
    m_musicName = name;
    // A bare name such as "title.ogg" is looked up as "data/sounds/music/title.ogg".
    StartMusic(fullPath ? name : "data/sounds/music/" + name, true);
}

void GUI_Sounds::StopMusic()
{
    ReleaseMusic();
    m_musicName.clear();
}

SoundChannelId GUI_Sounds::PlayMusicOnce(const std::string& path)
{
    StopMusic();
    return StartMusic(path, false);
}

// ---- volumes, pitch, pause ----------------------------------------------------

void GUI_Sounds::RefreshVolumes()
{
    // The four sliders are cached here and used by every later play; a change shows only on plays
    // and refreshes after this call.
    m_interfaceVolume = Option("OPTIONS_INTERFACE_VOLUME");
    m_effectsVolume = Option("OPTIONS_SFX");
    m_musicVolume = Option("OPTIONS_MUSIC");
    m_masterVolume = Option("OPTIONS_MASTERVOLUME");
    RefreshMusicVolume();
    // RefreshDroneVolume also zeroes the gathered levels, so calling this mid-frame drops what
    // AddDroneLevel gathered so far.
    if (m_drones)
        RefreshDroneVolume(*m_drones);
}

void GUI_Sounds::RefreshMusicVolume()
{
    if (!m_musicChannel)
        return;
    // Out of focus the music stays muted until Resume.
    m_system->SetChannelMute(m_musicChannel, m_paused);
    m_system->SetChannelVolume(m_musicChannel, m_musicVolume * m_masterVolume);
}

void GUI_Sounds::ApplyHardwareSoundOption()
{
    m_hardwareSound = Option("HARDWARESOUND") != 0.0f;
}

void GUI_Sounds::SetPitch(float factor)
{
    QLM_ASSERT(factor != 0.0f);
    // Zero, negative, NaN and infinite factors are ignored after the assert, leaving the last
    // pitch in place.
    if (!(factor > 0.0f) || !std::isfinite(factor))
        return;
    // With pitch shifting off the battle plays at its own pitch whatever the speed,
    // also when the option was turned off while the pitch was raised.
    const float applied = Option("PITCHSHIFT") != 0.0f ? factor : 1.0f;
    // The interface bank is left out: menu sounds never change pitch with battle speed. For
    // example factor 2 gives pitch 2 with PITCHSHIFT on, 1 with it off.
    for (int index : {BANK_WEAPONS, BANK_EXPLOSIONS, BANK_SHIELDS, BANK_DRONES}) {
        m_banks[index].SetBaseFrequency(applied * kNominalSoundRate);
        m_system->SetGroupPitch(m_banks[index].GetGroup(), applied);
    }
}

void GUI_Sounds::StopAllBanks()
{
    for (int index : {BANK_WEAPONS, BANK_EXPLOSIONS, BANK_DRONES, BANK_SHIELDS, BANK_INTERFACE})
        m_system->StopGroup(m_banks[index].GetGroup());
}

void GUI_Sounds::Pause()
{
    m_paused = true;
    // The interface bank keeps playing; music is muted rather than paused, and m_paused keeps it
    // muted through RefreshMusicVolume until Resume.
    for (int index : {BANK_WEAPONS, BANK_EXPLOSIONS, BANK_SHIELDS, BANK_DRONES})
        m_system->SetGroupPaused(m_banks[index].GetGroup(), true);
    if (m_musicChannel)
        m_system->SetChannelMute(m_musicChannel, true);
}

void GUI_Sounds::Resume()
{
    m_paused = false;
    for (int index : {BANK_WEAPONS, BANK_EXPLOSIONS, BANK_SHIELDS, BANK_DRONES})
        m_system->SetGroupPaused(m_banks[index].GetGroup(), false);
    if (m_musicChannel)
        m_system->SetChannelMute(m_musicChannel, false);
}

// ---- frame ------------------------------------------------------------------

void GUI_Sounds::Update()
{
    const GUI_SoundBattleInfo info = BattleInfo();
    const float zoom = FiniteOr(info.zoom, 1.0f);
    // The listener hangs over the view centre at height 1000 - 250 × zoom, for example 750 at zoom
    // 1 and 0 at zoom 4, facing +z with +y up.
    m_system->SetListener(SoundVector{FiniteOr(info.viewCentreX, 0.0f), FiniteOr(info.viewCentreY, 0.0f),
                                      1000.0f - 250.0f * zoom},
                          SoundVector{0.0f, 0.0f, 1.0f}, SoundVector{0.0f, 1.0f, 0.0f});
    // The system is updated every frame, in battle or not; only the throttle ageing below needs a
    // battle.
    m_system->Update();
    if (!info.inBattle)
        return;
    // A negative or non-finite frame time adds nothing, so ages never shrink.
    const float step = std::max(FiniteOr(info.scaledFrameMs, 0.0f), 0.0f);
    for (int i = 0; i < kRecentSlots; ++i) {
        if (m_recentNames[i].empty())
            continue;
        m_recentAges[i] += step;
        // For example a slot at 240 ms plus a 16 ms frame reaches 256, is cleared, and frees one
        // of that file's ten plays.
        if (m_recentAges[i] > kThrottleAgeMs) {
            m_recentNames[i].clear();
            m_recentAges[i] = 0.0f;
        }
    }
}

// ---- engine drones -------------------------------------------------------------

void GUI_Sounds::StartEngineDrones(GUI_EngineDrones& drones)
{
    // Entering the battle twice must not leave the first pair droning on.
    StopEngineDrones(drones);
    GUI_SoundBank* bank = &m_banks[BANK_DRONES];
    // Both drones start looping at volume 0 and become audible only when gathered levels are
    // applied.
    drones.channel[1] = PlaySound("data/sounds/cruiser_engine_drone.ogg", bank, 0.0f, true);
    drones.channel[0] = PlaySound("data/sounds/fighter_engine_drone.ogg", bank, 0.0f, true);
    drones.level[0] = 0.0f;
    drones.level[1] = 0.0f;
    // Remembered so that RefreshVolumes can reapply slider changes to these drones.
    m_drones = &drones;
    RefreshDroneVolume(drones);
}

void GUI_Sounds::AddDroneLevel(GUI_EngineDrones& drones, int kind, float x, float y, float volume)
{
    if (kind < 0 || kind > 1)
        return;
    GUI_SoundBattleInfo asked;
    // Inside a BattleInfoHold the snapshot is used; otherwise the provider is asked for every
    // offer.
    const GUI_SoundBattleInfo& info = m_infoHeld ? m_heldInfo : (asked = BattleInfo());
    const float h = info.screenWidth * 0.5f;
    if (!(h > 0.0f))
        return;
    const float dx = info.viewCentreX - x;
    const float dy = info.viewCentreY - y;
    // Falls off with squared distance over half the screen width. With width 1024, h is 512, and a
    // ship 256 away gives 1 - 0.25 = 0.75; at 512 or more it gives 0 and is dropped.
    const float v = std::min(1.0f - (dx * dx + dy * dy) / (h * h), 1.0f);
    if (!(v > 0.0f))
        return;
    // Zoom counts up to 4; for example zoom 2 halves the level, and zoom 4 or more leaves it
    // whole.
    const float z = std::min(info.zoom * 0.25f, 1.0f);
    if (!(z > 0.0f))
        return;
    // The loudest offer of the frame wins; offers are not summed.
    drones.level[kind] = std::max(drones.level[kind], v * volume * z);
}

void GUI_Sounds::RefreshDroneVolume(GUI_EngineDrones& drones)
{
    for (int i = 0; i < 2; ++i) {
        if (drones.channel[i])
            m_system->SetChannelVolume(drones.channel[i], drones.level[i] * m_effectsVolume * m_masterVolume * 0.75f);
        drones.level[i] = 0.0f;
    }
}

void GUI_Sounds::StopEngineDrones(GUI_EngineDrones& drones)
{
    for (int i = 0; i < 2; ++i) {
        if (drones.channel[i])
            m_system->StopChannel(drones.channel[i]);
        drones.channel[i] = kNoChannel;
        drones.level[i] = 0.0f;
    }
    // Only the remembered struct is forgotten, so stopping another struct leaves the drones that
    // RefreshVolumes updates in place.
    if (m_drones == &drones)
        m_drones = nullptr;
}
