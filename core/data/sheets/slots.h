// The 18 texture slots the sheets are loaded into.
#pragma once
#include <cstdint>

// Numbers the texture slots from 0 without gaps. The unscoped enum converts implicitly to a
// Sheet's int slot, and TEX_SLOT_COUNT is one past the last slot.
enum TexSlot : int32_t {
  TEX_PLAYER = 0,
  TEX_MYSHOT = 1,
  TEX_ENEMY = 2,
  TEX_ENEMYSHOT8X16 = 3,
  TEX_EXPLOSION = 4,
  TEX_BG_A = 5,
  TEX_BG_B = 6,
  TEX_ENEMYSHOT16X16 = 7,
  TEX_MBOSS = 8,
  TEX_BG_C = 9,
  TEX_FONT = 10,
  TEX_CLOUD = 11,
  TEX_TITLE = 12,
  TEX_BOSS = 13,
  TEX_BG_D = 14,
  TEX_BG_E = 15,
  TEX_BG_F = 16,
  TEX_LIFEBAR = 17,
  TEX_SLOT_COUNT = 18,
};
