// The Ogg playback module as the game loads it: the player's state, its
// volume and fades, measured on the rendered output of a generated tune.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/audio/music.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "platform/system.h"
#include "platform/vox/vox_abi.h"

namespace {

constexpr const char* kTune = "DATA/music/STAGE1-1.ogg";

bool TuneExists() {
  std::vector<uint8_t> bytes;
  return plat::ReadWholeFile(kTune, size_t(64) << 20, bytes) && !bytes.empty();
}

double Rms(const std::vector<float>& s) {
  double sum = 0.0;
  for (float v : s) sum += double(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

bool AllZero(const std::vector<float>& s) {
  for (float v : s)
    if (v != 0.0f) return false;
  return true;
}

class VoxModule : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = std::string("DATA/dll/Vox") + plat::ModuleSuffix();
    module = plat::OpenModule(path.c_str());
    ASSERT_NE(module, nullptr) << path;
    create = reinterpret_cast<VoxCreateFn>(plat::ModuleSymbol(module, VOX_CREATE_ENTRY));
    render = reinterpret_cast<VoxRenderFn>(plat::ModuleSymbol(module, VOX_RENDER_ENTRY));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(render, nullptr);
    player = create();
    ASSERT_NE(player, nullptr);
    ops = player->ops;
  }
  void TearDown() override {
    if (player) ops->Destroy(player);
    plat::CloseModule(module);
  }
  std::vector<float> Render(int frames) {
    std::vector<float> out(size_t(frames) * VOX_CHANNELS, 99.0f);
    EXPECT_EQ(render(player, out.data(), frames), frames);
    return out;
  }

  void* module = nullptr;
  VoxCreateFn create = nullptr;
  VoxRenderFn render = nullptr;
  VoxPlayer* player = nullptr;
  const VoxOps* ops = nullptr;
};

TEST_F(VoxModule, WithoutATuneItStaysSilent) {
  EXPECT_EQ(ops->Load(player, "DATA/music/no-such-tune.ogg"), 0);
  ops->Play(player);
  EXPECT_EQ(ops->IsPlaying(player), 0);
  EXPECT_TRUE(AllZero(Render(1024)));
  // A file that is no Ogg is refused the same way.
  EXPECT_EQ(ops->Load(player, (std::string("DATA/dll/Vox") + plat::ModuleSuffix()).c_str()), 0);
  ops->Play(player);
  EXPECT_EQ(ops->IsPlaying(player), 0);
  // So is anything but a regular file, without waiting on a FIFO.
  const std::string fifo = ::testing::TempDir() + "/kv_vox_fifo.ogg";
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("DATA/music")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ops->Load(player, path.c_str()), 0);
  }
  std::remove(fifo.c_str());

  // Volume clamps to 0..1; a fade of no length lands on its target.
  ops->SetVolume(player, 2.0f);
  EXPECT_EQ(ops->GetVolume(player), 1.0f);
  ops->SetVolume(player, -1.0f);
  EXPECT_EQ(ops->GetVolume(player), 0.0f);
  ops->Fade(player, 0.0f, 0.7f, 0);
  EXPECT_EQ(ops->GetVolume(player), 0.7f);
  ops->Op4(player, 5);
  ops->Op12(player, 1.0f);
}

TEST_F(VoxModule, PlaysTheTuneAtItsVolume) {
  if (!TuneExists()) GTEST_SKIP() << "no generated " << kTune;
  ASSERT_EQ(ops->Load(player, kTune), 1);
  EXPECT_EQ(ops->IsPlaying(player), 0);
  ops->Play(player);
  EXPECT_EQ(ops->IsPlaying(player), 1);
  const std::vector<float> full = Render(44100);
  EXPECT_GT(Rms(full), 0.01);

  // The same second again from the start at a quarter of the volume.
  ops->Stop(player);
  EXPECT_EQ(ops->IsPlaying(player), 0);
  EXPECT_TRUE(AllZero(Render(256)));
  ops->SetVolume(player, 0.25f);
  ops->Play(player);
  const std::vector<float> quiet = Render(44100);
  for (size_t i = 0; i < full.size(); i += 97) EXPECT_NEAR(quiet[i], full[i] * 0.25f, 1e-6f) << i;
  EXPECT_NEAR(Rms(quiet), Rms(full) * 0.25, 1e-6);

  // Pause keeps the position; Play continues from it.
  ops->Pause(player);
  EXPECT_EQ(ops->IsPlaying(player), 0);
  EXPECT_TRUE(AllZero(Render(512)));
  ops->Play(player);
  EXPECT_EQ(ops->IsPlaying(player), 1);

  // The tune loops: well past its end it still plays.
  for (int s = 0; s < 40; ++s) Render(44100);
  EXPECT_EQ(ops->IsPlaying(player), 1);
  EXPECT_GT(Rms(Render(44100)), 0.01);
}

TEST_F(VoxModule, FadeFollowsPlayedTimeAndLandsOnItsTarget) {
  if (!TuneExists()) GTEST_SKIP() << "no generated " << kTune;
  ASSERT_EQ(ops->Load(player, kTune), 1);
  ops->Play(player);
  Render(4410);
  ops->Fade(player, 1.0f, 0.0f, 1000);
  Render(22050);  // half of it
  EXPECT_NEAR(ops->GetVolume(player), 0.5f, 1e-3f);

  // Frozen while paused.
  ops->Pause(player);
  const float held = ops->GetVolume(player);
  Render(44100);
  EXPECT_EQ(ops->GetVolume(player), held);
  ops->Play(player);

  Render(22050);
  EXPECT_EQ(ops->GetVolume(player), 0.0f);  // exactly
  EXPECT_TRUE(AllZero(Render(4096)));
  EXPECT_EQ(ops->IsPlaying(player), 1);

  // SetVolume cancels a running fade.
  ops->Fade(player, 1.0f, 0.0f, 100);
  ops->SetVolume(player, 0.6f);
  Render(44100);
  EXPECT_EQ(ops->GetVolume(player), 0.6f);
}

// The music task over the real module: a load-and-play command sounds, and
// a pause request silences it.
TEST(MusicWithModule, CommandsReachTheModule) {
  if (!TuneExists()) GTEST_SKIP() << "no generated " << kTune;
  TaskSystemInit();
  g_volume = 50;
  g_gameMode = MODE_PLAY;
  g_musicRequest = MREQ_IDLE;
  Ogg_music* music = TaskNew<Ogg_music>(kMusicTaskPriority);
  ASSERT_NE(music, nullptr);
  ASSERT_NE(music->vox, nullptr);
  auto render = reinterpret_cast<VoxRenderFn>(plat::ModuleSymbol(music->module, VOX_RENDER_ENTRY));
  ASSERT_NE(render, nullptr);

  SendMusicCommand(MUSIC_LOAD_PLAY, kTune, 0.0f);
  std::vector<float> out(8192 * 2);
  render(music->vox, out.data(), 8192);
  render(music->vox, out.data(), 8192);
  EXPECT_GT(Rms(out), 0.001);
  EXPECT_FLOAT_EQ(music->vox->ops->GetVolume(music->vox), 0.5f);

  g_musicRequest = MREQ_PAUSE;
  music->Draw(nullptr);
  EXPECT_EQ(music->state, 1);
  EXPECT_EQ(music->vox->ops->IsPlaying(music->vox), 0);
  render(music->vox, out.data(), 8192);
  EXPECT_TRUE(AllZero(out));

  g_musicRequest = MREQ_RESUME;
  music->Draw(nullptr);
  EXPECT_EQ(music->vox->ops->IsPlaying(music->vox), 1);
  TaskSystemShutdown();  // stops and destroys the player, frees the module
}

}  // namespace
