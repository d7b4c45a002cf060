// The music task with a player made by the test: the commands, the pause
// protocol through g_musicRequest, the remaining fade after a pause, the
// pause menu's latches and drawing, and the failures of the module.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/audio/music.h"
#include "core/audio/sound.h"
#include "core/graphics/device.h"
#include "core/graphics/texture.h"
#include "core/input/input.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "platform/audio.h"
#include "platform/doubles/doubles.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "platform/video.h"

namespace {

// A player that logs its calls. IsPlaying follows Play/Pause/Stop; the fade
// only sets the start volume (tests move the volume themselves).
struct FakePlayer : VoxPlayer {
  bool playing = false;
  bool paused = false;
  float volume = 1.0f;
  std::vector<std::string> calls;
  std::string loaded;
  float fadeFrom = -1.0f, fadeTo = -1.0f;
  int32_t fadeMs = -1;
  int32_t op4 = -1;
  float op12 = -1.0f;
  bool destroyed = false;
};

FakePlayer* g_fake = nullptr;
bool g_failCreate = false;

FakePlayer* F(VoxPlayer* p) { return static_cast<FakePlayer*>(p); }

const VoxOps kFakeOps = {
    [](VoxPlayer* p, const char* path) -> int32_t {
      F(p)->calls.push_back("Load");
      F(p)->loaded = path ? path : "";
      F(p)->playing = false;
      return 1;
    },
    [](VoxPlayer* p) {
      F(p)->calls.push_back("Play");
      F(p)->playing = true;
      F(p)->paused = false;
    },
    [](VoxPlayer* p) {
      F(p)->calls.push_back("Pause");
      F(p)->paused = true;
    },
    [](VoxPlayer* p) {
      F(p)->calls.push_back("Stop");
      F(p)->playing = false;
      F(p)->paused = false;
    },
    [](VoxPlayer* p, int32_t v) {
      F(p)->calls.push_back("Op4");
      F(p)->op4 = v;
    },
    [](VoxPlayer*) {},
    [](VoxPlayer* p, float v) {
      F(p)->calls.push_back("SetVolume");
      F(p)->volume = v;
    },
    [](VoxPlayer* p) -> float { return F(p)->volume; },
    [](VoxPlayer* p, float from, float to, int32_t ms) {
      F(p)->calls.push_back("Fade");
      F(p)->fadeFrom = from;
      F(p)->fadeTo = to;
      F(p)->fadeMs = ms;
      F(p)->volume = from;
    },
    [](VoxPlayer* p) {
      F(p)->calls.push_back("Destroy");
      F(p)->destroyed = true;
    },
    [](VoxPlayer*) {},
    [](VoxPlayer*) {},
    [](VoxPlayer* p, float v) {
      F(p)->calls.push_back("Op12");
      F(p)->op12 = v;
    },
    [](VoxPlayer* p) -> int32_t { return F(p)->playing && !F(p)->paused ? 1 : 0; },
};

// The music player module as the music task opens it.
std::string ModulePath() { return std::string(kMusicModuleBase) + plat::ModuleSuffix(); }

// A player the music task must not call: no table, a table with an empty
// place, or another version of the table.
enum class BadPlayer { None, NoTable, EmptyPlace, OtherVersion };
BadPlayer g_badPlayer = BadPlayer::None;
VoxOps g_holedOps = {};

VoxPlayer* CreateFake() {
  if (g_failCreate) return nullptr;
  g_fake->ops = &kFakeOps;
  g_fake->version = VOX_VERSION;
  switch (g_badPlayer) {
    case BadPlayer::None:
      break;
    case BadPlayer::NoTable:
      g_fake->ops = nullptr;
      break;
    case BadPlayer::EmptyPlace:
      g_holedOps = kFakeOps;
      g_holedOps.Destroy = nullptr;
      g_fake->ops = &g_holedOps;
      break;
    case BadPlayer::OtherVersion:
      g_fake->version = VOX_VERSION + 1;
      break;
  }
  return g_fake;
}

// Drains the window events; true when a Quit came (the destroy request).
bool QuitPosted() {
  plat::Event e;
  bool quit = false;
  for (int i = 0; i < 100 && plat::PollEvent(e); ++i) quit = quit || e.kind == plat::EventKind::Quit;
  return quit;
}

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TaskSystemInit();
    g_volume = 50;
    g_gameMode = MODE_PLAY;
    g_musicRequest = MREQ_IDLE;
    g_stagePhase = PHASE_PLAY;
    g_spriteCount = 0;
    fake = FakePlayer{};
    g_fake = &fake;
    g_failCreate = false;
    plat::FakeModule(ModulePath().c_str(), {{VOX_CREATE_ENTRY, reinterpret_cast<void*>(CreateFake)}});
    plat::ClearRecordedMessageBoxes();
    plat::ClearRecordedSounds();
    music = TaskNew<Ogg_music>(kMusicTaskPriority);
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->vox, &fake);
  }
  void TearDown() override {
    TaskSystemShutdown();
    plat::ClearFakeModules();
    g_fake = nullptr;
    plat::ClearRecordedMessageBoxes();
    plat::ClearRecordedSounds();
  }
  void Send(int32_t command, float param = 0.0f, const char* path = nullptr) {
    SendMusicCommand(command, path, param);
  }
  // One call of the music task's Draw as the frame loop makes it.
  void Frame() { music->Draw(nullptr); }

  FakePlayer fake;
  Ogg_music* music = nullptr;
};

TEST_F(MusicTest, CreationAndCommands) {
  EXPECT_EQ(music->type, TASK_MUSIC);
  EXPECT_EQ(music->state, 2);
  EXPECT_EQ(music->confirmLatch, 1);
  EXPECT_EQ(music->dirLatch, 1);
  EXPECT_EQ(music->fading, 0);
  EXPECT_FLOAT_EQ(music->musicVolume, 0.5f);
  EXPECT_EQ(TaskFind(TASK_MUSIC, 0), music);

  Send(MUSIC_LOAD_PLAY, 0.0f, "DATA/music/STAGE1-1.ogg");
  EXPECT_EQ(fake.loaded, "DATA/music/STAGE1-1.ogg");
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"Load", "SetVolume", "Play"}));
  EXPECT_FLOAT_EQ(fake.volume, 0.5f);
  fake.calls.clear();

  Send(MUSIC_LOAD, 0.0f, "DATA/music/boss1.ogg");
  Send(MUSIC_H, 1.5f);
  Send(MUSIC_PLAY);
  Send(MUSIC_G, 123.0f);
  Send(MUSIC_STOP);
  Send('Z');  // no such command
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"Load", "Op12", "SetVolume", "Play", "Op4", "Stop"}));
  EXPECT_EQ(fake.loaded, "DATA/music/boss1.ogg");
  EXPECT_FLOAT_EQ(fake.op12, 1.5f);
  EXPECT_EQ(fake.op4, 5);

  g_volume = 80;
  Send(MUSIC_RELOAD_VOLUME);
  EXPECT_FLOAT_EQ(music->musicVolume, 0.8f);
  EXPECT_FLOAT_EQ(fake.volume, 0.8f);

  // Deleting the task stops and destroys the player.
  fake.calls.clear();
  music->Delete();
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"Stop", "Destroy"}));
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());

  // No music task: the scene's box, and the command is skipped.
  Send(MUSIC_PLAY);
  const std::vector<plat::RecordedMessageBox> boxes = plat::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "oggタスクの取得に失敗しました");
  EXPECT_EQ(boxes[0].caption, "サウンド再生できません");
}

TEST_F(MusicTest, FadeOutLength) {
  struct Row {
    float param;
    int32_t ms;
  };
  // Lengths past the 32-bit range stop at its end; no length (NaN) is the
  // default one.
  const Row rows[] = {{0.0f, 8000},         {4000.0f, 4000},          {1234.9f, 1234},
                      {1.0e12f, INT32_MAX}, {-1.0e12f, INT32_MIN},    {std::nanf(""), 8000},
                      {-0.0f, 8000},        {INFINITY, INT32_MAX}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.param);
    Send(MUSIC_PLAY);
    fake.volume = 0.4f;
    Send(MUSIC_FADE_OUT, r.param);
    EXPECT_EQ(music->fading, 1);
    EXPECT_EQ(music->fadeMs, r.ms);
    EXPECT_FLOAT_EQ(fake.fadeFrom, 0.4f);
    EXPECT_EQ(fake.fadeTo, 0.0f);
    EXPECT_EQ(fake.fadeMs, r.ms);
  }
}

TEST_F(MusicTest, PauseKeepsTheRemainingFadeAgainstEightSeconds) {
  Send(MUSIC_LOAD_PLAY, 0.0f, "x.ogg");
  Send(MUSIC_FADE_OUT, 2000.0f);  // the fade's own length does not matter
  fake.volume = 0.25f;            // half of the music volume 0.5
  g_musicRequest = MREQ_PAUSE;
  Frame();
  EXPECT_EQ(g_musicRequest, MREQ_IDLE);
  EXPECT_EQ(music->state, 1);
  EXPECT_TRUE(fake.paused);
  EXPECT_EQ(music->fadeMs, 4000);
  EXPECT_EQ(music->fading, 1);

  fake.calls.clear();
  g_musicRequest = MREQ_RESUME;
  Frame();
  EXPECT_EQ(g_musicRequest, MREQ_IDLE);
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"SetVolume", "Play", "Fade"}));
  EXPECT_FLOAT_EQ(fake.fadeFrom, 0.25f);
  EXPECT_EQ(fake.fadeTo, 0.0f);
  EXPECT_EQ(fake.fadeMs, 4000);
  EXPECT_EQ(music->fading, 1);

  // The fade ends when the volume is exactly 0.0 while not paused.
  fake.volume = 0.0f;
  g_gameMode = MODE_PAUSED;
  Frame();
  EXPECT_EQ(music->fading, 1);
  g_gameMode = MODE_PLAY;
  Frame();
  EXPECT_EQ(music->fading, 0);
}

TEST_F(MusicTest, PauseWithASilentMusicVolumeEndsTheFade) {
  g_volume = 0;
  Send(MUSIC_RELOAD_VOLUME);
  Send(MUSIC_PLAY);
  Send(MUSIC_FADE_OUT);
  g_musicRequest = MREQ_PAUSE;
  Frame();
  EXPECT_EQ(music->state, 1);
  EXPECT_EQ(music->fadeMs, 0);
  EXPECT_EQ(music->fading, 0);
  fake.calls.clear();
  g_musicRequest = MREQ_RESUME;
  Frame();
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"SetVolume", "Play"}));
}

TEST_F(MusicTest, CommandsThatSetTheVolumeEndAFade) {
  const int32_t commands[] = {MUSIC_STOP, MUSIC_PLAY, MUSIC_LOAD_PLAY, MUSIC_RELOAD_VOLUME};
  for (int32_t c : commands) {
    SCOPED_TRACE(char(c));
    Send(MUSIC_PLAY);
    Send(MUSIC_FADE_OUT);
    ASSERT_EQ(music->fading, 1);
    Send(c, 0.0f, "x.ogg");
    EXPECT_EQ(music->fading, 0);
  }
  // A later pause and resume does not fade the new tune out.
  Send(MUSIC_LOAD_PLAY, 0.0f, "y.ogg");
  g_musicRequest = MREQ_PAUSE;
  Frame();
  fake.calls.clear();
  g_musicRequest = MREQ_RESUME;
  Frame();
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"SetVolume", "Play"}));
}

TEST_F(MusicTest, PauseAndResumeSequences) {
  // {playing at the pause, requests in order, playing after, state after}
  struct Row {
    const char* name;
    bool playingBefore;
    std::vector<int32_t> requests;
    bool playingAfter;
    int32_t state;
  };
  const Row rows[] = {
      {"pause then resume while playing", true, {MREQ_PAUSE, MREQ_RESUME}, true, 1},
      {"pause then resume while stopped", false, {MREQ_PAUSE, MREQ_RESUME}, false, 0},
      {"resume before any pause", false, {MREQ_RESUME}, false, 2},
      {"resume while playing", true, {MREQ_RESUME}, true, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    music->state = 2;
    fake.playing = r.playingBefore;
    fake.paused = false;
    for (int32_t req : r.requests) {
      g_musicRequest = req;
      Frame();
      EXPECT_EQ(g_musicRequest, MREQ_IDLE);  // every request is used up
    }
    EXPECT_EQ(fake.playing && !fake.paused, r.playingAfter);
    EXPECT_EQ(music->state, r.state);
  }

  // A resume that came while playing does not fire later, after the tune
  // was stopped.
  Send(MUSIC_PLAY);
  g_musicRequest = MREQ_RESUME;
  Frame();
  Send(MUSIC_STOP);
  Frame();
  EXPECT_FALSE(fake.playing);
}

TEST_F(MusicTest, PauseMenuLatchesAndChoices) {
  g_input = new Input();
  uint8_t keys[plat::kKeyCount] = {};
  auto hold = [&](std::initializer_list<uint8_t> codes) {
    std::memset(keys, 0, sizeof keys);
    for (uint8_t c : codes) keys[c] = plat::kHeld;
    plat::InjectKeyboard(keys);
  };
  auto cautions = [] {
    int n = 0;
    for (const plat::RecordedSound& s : plat::RecordedSounds()) n += s.slot == SE_CAUTION;
    return n;
  };
  auto pauses = [] {
    int n = 0;
    for (const plat::RecordedSound& s : plat::RecordedSounds()) n += s.slot == SE_PAUSE;
    return n;
  };

  Send(MUSIC_PLAY);
  g_gameMode = MODE_PAUSED;
  g_musicRequest = MREQ_PAUSE;
  // X held through the pause does not cancel it.
  hold({plat::KEY_X});
  Frame();
  Frame();
  EXPECT_EQ(g_gameMode, MODE_PAUSED);
  EXPECT_TRUE(fake.paused);
  EXPECT_EQ(pauses(), 0);

  // Up on PAUSE CANCEL does nothing and plays nothing.
  hold({});
  Frame();
  hold({plat::KEY_UP});
  Frame();
  EXPECT_EQ(music->counter2, 0);
  EXPECT_EQ(cautions(), 0);

  // Down moves once, with one SE_CAUTION, however long it is held.
  hold({});
  Frame();
  hold({plat::KEY_DOWN});
  Frame();
  Frame();
  EXPECT_EQ(music->counter2, 1);
  EXPECT_EQ(cautions(), 1);
  // Down at the end of the menu keeps the latch: no second move.
  hold({plat::KEY_DOWN});
  Frame();
  EXPECT_EQ(cautions(), 1);
  // Back up to PAUSE CANCEL.
  hold({});
  Frame();
  hold({plat::KEY_UP});
  Frame();
  EXPECT_EQ(music->counter2, 0);
  EXPECT_EQ(cautions(), 2);

  // Confirm on PAUSE CANCEL: SE_PAUSE, play, the music resumes.
  hold({plat::KEY_X});
  Frame();
  Frame();
  EXPECT_EQ(pauses(), 1);
  EXPECT_EQ(g_gameMode, MODE_PLAY);
  EXPECT_EQ(g_musicRequest, MREQ_IDLE);
  EXPECT_TRUE(fake.playing && !fake.paused);

  // The next pause opens on PAUSE CANCEL again; RETURN TO TITLE pauses
  // the music and asks for the title.
  music->counter2 = 1;
  music->Update();
  EXPECT_EQ(music->counter2, 0);
  g_gameMode = MODE_PAUSED;
  g_musicRequest = MREQ_PAUSE;
  hold({});
  Frame();
  hold({plat::KEY_DOWN});
  Frame();
  hold({plat::KEY_X});
  Frame();
  EXPECT_EQ(g_gameMode, MODE_TO_TITLE);
  EXPECT_EQ(g_stagePhase, PHASE_IDLE);
  EXPECT_EQ(g_musicRequest, MREQ_IDLE);
  EXPECT_TRUE(fake.paused);
  EXPECT_EQ(pauses(), 2);

  plat::ClearInputInjection();
  delete g_input;
  g_input = nullptr;
}

TEST_F(MusicTest, PauseMenuDrawsOnlyInsideTheBatch) {
  Font* font = CreateFont(16, true);
  Font* oldFont = g_font;
  g_font = font;
  plat::RecordingSpriteBatch batch;
  g_gameMode = MODE_PAUSED;
  g_spriteCount = 0;

  TaskDrawType(&batch, TASK_MUSIC);  // the frame loop's call, outside the batch
  EXPECT_TRUE(batch.Calls().empty());
  EXPECT_EQ(g_spriteCount, 0u);

  batch.Begin(SPRITE_ALPHABLEND);
  music->counter2 = 1;
  TaskDrawType(&batch, TASK_MUSIC);
  batch.End();
  const std::vector<plat::RecordingSpriteBatch::Call> draws = batch.Draws();
  ASSERT_EQ(draws.size(), 1u);
  const auto& panel = draws[0];
  EXPECT_EQ(panel.texture, g_textures[TEX_PLAYER]);
  EXPECT_EQ(panel.src.left, 4);
  EXPECT_EQ(panel.src.top, 500);
  EXPECT_EQ(panel.src.right, 5);
  EXPECT_EQ(panel.src.bottom, 501);
  EXPECT_FLOAT_EQ(panel.centre.x, 0.5f);
  EXPECT_FLOAT_EQ(panel.centre.y, 0.5f);
  EXPECT_EQ(panel.argb, 0x60FFFFFFu);
  // The panel covers x 440..620 and y 360..460.
  const Vec2 topLeft = panel.transform.Apply({0.0f - 0.5f + panel.position.x, 0.0f - 0.5f + panel.position.y});
  const Vec2 bottomRight = panel.transform.Apply({1.0f - 0.5f + panel.position.x, 1.0f - 0.5f + panel.position.y});
  EXPECT_NEAR(topLeft.x, 440.0f, 1e-3f);
  EXPECT_NEAR(topLeft.y, 360.0f, 1e-3f);
  EXPECT_NEAR(bottomRight.x, 620.0f, 1e-3f);
  EXPECT_NEAR(bottomRight.y, 460.0f, 1e-3f);

  // The transform is the identity again after the panel.
  const Matrix2D after = batch.GetTransform();
  EXPECT_EQ(after._11, 1.0f);
  EXPECT_EQ(after._22, 1.0f);

  if (font) {
    std::vector<plat::RecordingSpriteBatch::Call> texts;
    for (const auto& c : batch.Calls())
      if (c.kind == plat::RecordingSpriteBatch::CallKind::DrawText) texts.push_back(c);
    ASSERT_EQ(texts.size(), 8u);
    const char* expected[] = {"---- PAUSE ----", "PAUSE CANCEL   ", "RETURN TO TITLE", ">>"};
    for (int i = 0; i < 4; ++i) {
      const auto& shadow = texts[size_t(i) * 2];
      const auto& white = texts[size_t(i) * 2 + 1];
      EXPECT_EQ(shadow.bytes, expected[i]);
      EXPECT_EQ(white.bytes, expected[i]);
      EXPECT_EQ(shadow.argb, 0xFF808080u);
      EXPECT_EQ(white.argb, 0xFFFFFFFFu);
      EXPECT_EQ(white.format, 0x11u);
      EXPECT_EQ(shadow.rect.left, white.rect.left + 1);
      EXPECT_EQ(shadow.rect.bottom, white.rect.bottom + 1);
    }
    // ">>" beside RETURN TO TITLE.
    EXPECT_EQ(texts[7].rect.top, 420);
    EXPECT_EQ(texts[7].rect.right, 500);
    EXPECT_EQ(g_spriteCount, 5u);
  } else {
    EXPECT_EQ(g_spriteCount, 1u);
  }
  g_font = oldFont;
  if (font) ReleaseFont(font);
}

class MusicDriverFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    TaskSystemInit();
    g_volume = 50;
    g_musicRequest = MREQ_IDLE;
    g_gameMode = MODE_PLAY;
    QuitPosted();
    plat::ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    TaskSystemShutdown();
    plat::ClearFakeModules();
    plat::ClearRecordedMessageBoxes();
    QuitPosted();
  }
};

TEST_F(MusicDriverFailure, EachFailureShowsItsBoxAndEndsTheProgram) {
  FakePlayer fake;
  g_fake = &fake;
  enum class Module { Missing, WithoutEntry, WithEntry };
  struct Row {
    Module module;
    bool failCreate;
    BadPlayer player;
    const char* text;
  };
  const Row rows[] = {
      {Module::Missing, false, BadPlayer::None, "Vox_d.dllの読み込みに失敗しました"},
      {Module::WithoutEntry, false, BadPlayer::None, "oggサウンドドライバ取得に失敗しました"},
      {Module::WithEntry, true, BadPlayer::None, "oggサウンドドライバ生成に失敗しました"},
      {Module::WithEntry, false, BadPlayer::NoTable, "Vox_d.dllの読み込みに失敗しました"},
      {Module::WithEntry, false, BadPlayer::EmptyPlace, "Vox_d.dllの読み込みに失敗しました"},
      {Module::WithEntry, false, BadPlayer::OtherVersion, "Vox_d.dllの読み込みに失敗しました"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text + std::to_string(int(r.player)));
    plat::ClearRecordedMessageBoxes();
    plat::ClearReportedFailure();
    g_badPlayer = r.player;
    if (r.module == Module::Missing) {
      plat::MissingModule(ModulePath().c_str());
    } else if (r.module == Module::WithoutEntry) {
      plat::FakeModule(ModulePath().c_str(), {});
    } else {
      plat::FakeModule(ModulePath().c_str(), {{VOX_CREATE_ENTRY, reinterpret_cast<void*>(CreateFake)}});
    }
    g_failCreate = r.failCreate;
    ASSERT_EQ(plat::CreateMainWindow("KelvasH", 640, 480), 0);
    Ogg_music* music = TaskNew<Ogg_music>(kMusicTaskPriority);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->vox, nullptr);
    const std::vector<plat::RecordedMessageBox> boxes = plat::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, r.text);
    EXPECT_EQ(boxes[0].caption, "起動できません");
    EXPECT_TRUE(plat::FailureReported());
    // The window is destroyed between turns, not under the running task.
    EXPECT_TRUE(plat::MainWindowExists());
    EXPECT_TRUE(QuitPosted());
    EXPECT_FALSE(plat::MainWindowExists());

    // Without a player every command and request is ignored.
    music->Command(MUSIC_LOAD_PLAY, "x.ogg", 0.0f);
    music->Command(MUSIC_FADE_OUT, nullptr, 0.0f);
    g_musicRequest = MREQ_PAUSE;
    music->Draw(nullptr);
    EXPECT_EQ(g_musicRequest, MREQ_PAUSE);
    g_musicRequest = MREQ_IDLE;
    music->Delete();
  }
  EXPECT_TRUE(fake.calls.empty());
  g_failCreate = false;
  g_badPlayer = BadPlayer::None;
  plat::ClearReportedFailure();
  g_fake = nullptr;
}

}  // namespace
