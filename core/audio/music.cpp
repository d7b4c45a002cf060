// The music task and the pause menu.
#include "core/audio/music.h"

#include <cstdint>
#include <string>

#include "core/audio/sound.h"
#include "core/graphics/device.h"
#include "core/graphics/texture.h"
#include "core/input/input.h"
#include "core/state/globals.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "platform/video.h"

namespace {

constexpr const char* kFailCaption = "起動できません";

// The pause menu's cursor places.
enum PauseChoice : int32_t { PAUSE_CANCEL = 0, PAUSE_TO_TITLE = 1 };

// The menu texts: the text, then its rectangle (">>" moves down 20 pixels
// per cursor step).
struct MenuText {
  const char* text;
  Rect rect;
  bool followsCursor;
};
constexpr MenuText kMenuTexts[] = {
    {"---- PAUSE ----", {420, 380, 640, 400}, false},
    {"PAUSE CANCEL   ", {420, 400, 640, 420}, false},
    {"RETURN TO TITLE", {420, 420, 640, 440}, false},
    {">>", {420, 400, 500, 420}, true},
};
constexpr int32_t kCursorStep = 20;
constexpr uint32_t kMenuTextFormat = DT_CENTER | DT_WORDBREAK;

// The panel: one texel of the player texture stretched over 180 x 100.
constexpr Rect kPanelSrc = {4, 500, 5, 501};
constexpr Vec2 kPanelScale = {180.0f, 100.0f};
constexpr uint32_t kPanelColour = 0x60FFFFFF;

// The length of a fade-out: param truncated to whole milliseconds, 8000
// for 0.0. Lengths past the 32-bit range stop at its ends, and NaN gives
// the default, so that no conversion overflows.
int32_t FadeLengthMs(float param) {
  if (param == 0.0f || param != param) return kMusicFadeMs;
  if (param >= 2147483648.0f) return INT32_MAX;
  if (param <= -2147483648.0f) return INT32_MIN;
  return int32_t(param);
}

// A player this task can call: of this table's version, every place of
// the table filled.
bool UsablePlayer(const VoxPlayer* vox) {
  const VoxOps* op = vox->ops;
  if (!op || vox->version != VOX_VERSION) return false;
  return op->Load && op->Play && op->Pause && op->Stop && op->Op4 && op->Reserved5 && op->SetVolume &&
         op->GetVolume && op->Fade && op->Destroy && op->Reserved10 && op->Reserved11 && op->Op12 && op->IsPlaying;
}

void Fail(const char* text, const char* reason) {
  plat::ShowMessageBox(text, kFailCaption);
  plat::ReportFailure(reason);
  // Carried out between frame-loop turns, never under a running task.
  plat::DestroyMainWindow();
}

}  // namespace

Ogg_music::Ogg_music() noexcept {
  type = TASK_MUSIC;
  confirmLatch = 1;
  dirLatch = 1;
  state = 2;
  fading = 0;
  musicVolume = float(g_volume) / 100.0f;

  const std::string path = std::string(kMusicModuleBase) + plat::ModuleSuffix();
  module = plat::OpenModule(path.c_str());
  if (!module) {
    std::string reason = "cannot start: the music player module " + path + " could not be loaded";
    if (*plat::ModuleError()) reason += std::string(" (") + plat::ModuleError() + ")";
    reason += ".";
    Fail("Vox_d.dllの読み込みに失敗しました", reason.c_str());
    return;
  }
  createVox = reinterpret_cast<VoxCreateFn>(plat::ModuleSymbol(module, VOX_CREATE_ENTRY));
  if (!createVox) {
    Fail("oggサウンドドライバ取得に失敗しました", "cannot start: the music player module has no entry CreateVox.");
    return;
  }
  vox = createVox();
  if (!vox) {
    Fail("oggサウンドドライバ生成に失敗しました", "cannot start: the music player could not be created.");
    return;
  }
  if (!UsablePlayer(vox)) {
    // Nothing of it is called, not even to free it: its table cannot be
    // trusted.
    vox = nullptr;
    const std::string reason = "cannot start: the music player module " + path +
                               " is not one this game can use (its player has no complete table of operations "
                               "of version " + std::to_string(VOX_VERSION) + ").";
    Fail("Vox_d.dllの読み込みに失敗しました", reason.c_str());
  }
}

void Ogg_music::Release() {
  if (vox) {
    vox->ops->Stop(vox);
    vox->ops->Destroy(vox);
    vox = nullptr;
  }
  createVox = nullptr;
  if (module) {
    plat::CloseModule(module);
    module = nullptr;
  }
}

void Ogg_music::Command(int32_t command, const char* path, float param) {
  if (!vox) return;
  const VoxOps* op = vox->ops;
  switch (command) {
    case MUSIC_FADE_OUT:
      fadeMs = FadeLengthMs(param);
      op->Fade(vox, op->GetVolume(vox), 0.0f, fadeMs);
      fading = 1;
      break;
    case MUSIC_STOP:
      op->Stop(vox);
      fading = 0;
      break;
    case MUSIC_PLAY:
      op->SetVolume(vox, musicVolume);
      op->Play(vox);
      fading = 0;
      break;
    case MUSIC_LOAD_PLAY:
      op->Load(vox, path);
      op->SetVolume(vox, musicVolume);
      op->Play(vox);
      fading = 0;
      break;
    case MUSIC_LOAD:
      op->Load(vox, path);
      break;
    case MUSIC_RELOAD_VOLUME:
      musicVolume = float(g_volume) / 100.0f;
      op->SetVolume(vox, musicVolume);
      fading = 0;
      break;
    case MUSIC_G:
      op->Op4(vox, 5);
      break;
    case MUSIC_H:
      op->Op12(vox, param);
      break;
    default:
      break;
  }
}

void Ogg_music::Update() {
  // Every pause opens on PAUSE CANCEL.
  if (g_gameMode != MODE_PAUSED) counter2 = PAUSE_CANCEL;
}

void Ogg_music::Draw(SpriteBatch* sprite) {
  if (g_gameMode == MODE_PAUSED) RunPauseMenu(sprite);
  HandleRequest();
  // The end of a fade-out.
  if (vox && fading == 1 && g_gameMode != MODE_PAUSED && vox->ops->GetVolume(vox) == 0.0f) fading = 0;
}

void Ogg_music::RunPauseMenu(SpriteBatch* sprite) {
  // While paused the frame loop calls this once outside the render pass
  // and the render pass once more: the latches make each key act once.
  InputState none;
  const InputState* in = &none;
  if (g_input) {
    g_input->Poll();
    in = &g_input->state[0];
  }

  if (in->Held(BTN_X)) {
    if (confirmLatch == 0) {
      confirmLatch = 1;
      if (counter2 == PAUSE_CANCEL) {
        PlaySe(SE_PAUSE, 0, 1);
        g_gameMode = MODE_PLAY;
        g_musicRequest = MREQ_RESUME;
      } else if (counter2 == PAUSE_TO_TITLE) {
        PlaySe(SE_PAUSE, 0, 1);
        g_gameMode = MODE_TO_TITLE;
        g_stagePhase = PHASE_IDLE;
        g_musicRequest = MREQ_PAUSE;
      }
    }
  } else {
    confirmLatch = 0;
  }

  if (in->Held(BTN_UP)) {
    if (counter2 > PAUSE_CANCEL && dirLatch == 0) {
      counter2 -= 1;
      PlaySe(SE_CAUTION, 0, 1);
      dirLatch = 1;
    }
  } else if (in->Held(BTN_DOWN)) {
    if (counter2 < PAUSE_TO_TITLE && dirLatch == 0) {
      dirLatch = 1;
      counter2 += 1;
      PlaySe(SE_CAUTION, 0, 1);
    }
  } else {
    dirLatch = 0;
  }

  // Draws outside the batch would be dropped anyway: only the render
  // pass's call shows (and counts) the menu.
  if (sprite && sprite->InBatch()) DrawPauseMenu(sprite);
}

void Ogg_music::DrawPauseMenu(SpriteBatch* sprite) {
  const Matrix2D scaling = MatrixTransformation2D(nullptr, 0.0f, &kPanelScale, nullptr, 0.0f, nullptr);
  sprite->SetTransform(scaling);
  const Vec3 centre = {0.5f, 0.5f, 0.0f};
  const Vec3 position = {530.0f / kPanelScale.x, 410.0f / kPanelScale.y, 0.0f};
  sprite->Draw(g_textures[TEX_PLAYER], &kPanelSrc, &centre, &position, kPanelColour);
  sprite->SetTransform(Matrix2D::Identity());
  g_spriteCount += 1;

  const uint32_t a = uint32_t(alpha) << 24;
  const uint32_t grey = a | 0x808080u;
  const uint32_t white = a | 0xFFFFFFu;
  for (const MenuText& t : kMenuTexts) {
    Rect r = t.rect;
    if (t.followsCursor) {
      r.top += kCursorStep * counter2;
      r.bottom += kCursorStep * counter2;
    }
    const Rect shadow = {r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    // Without a font no text is drawn.
    if (!g_font) continue;
    g_font->DrawText(sprite, t.text, -1, &shadow, kMenuTextFormat, grey);
    g_font->DrawText(sprite, t.text, -1, &r, kMenuTextFormat, white);
    g_spriteCount += 1;
  }
}

void Ogg_music::HandleRequest() {
  if (!vox) return;
  const VoxOps* op = vox->ops;
  switch (g_musicRequest) {
    case MREQ_PAUSE:
      if (op->IsPlaying(vox) == 1) {
        op->Pause(vox);
        if (fading == 1) {
          if (musicVolume > 0.0f) {
            // The remaining fade, always reckoned against the full 8000 ms.
            fadeMs = int32_t(op->GetVolume(vox) / musicVolume * double(kMusicFadeMs));
          } else {
            // Nothing left to fade from a silent music volume.
            fadeMs = 0;
            fading = 0;
          }
        }
        state = 1;
      } else {
        state = 0;
      }
      g_musicRequest = MREQ_IDLE;
      break;
    case MREQ_RESUME:
      // A resume while the music plays has nothing to do and is used up, and
      // a task that has seen no pause yet (state 2) was not playing.
      if (op->IsPlaying(vox) == 0 && state == 1) {
        op->SetVolume(vox, op->GetVolume(vox));
        op->Play(vox);
        if (fading == 1) op->Fade(vox, op->GetVolume(vox), 0.0f, fadeMs);
      }
      g_musicRequest = MREQ_IDLE;
      break;
    default:
      break;
  }
}

void SendMusicCommand(int32_t command, const char* path, float param) {
  Task* t = TaskFind(TASK_MUSIC, 0);
  if (!t) {
    plat::ShowMessageBox("oggタスクの取得に失敗しました", "サウンド再生できません");
    return;
  }
  static_cast<Ogg_music*>(t)->Command(command, path, param);
}
