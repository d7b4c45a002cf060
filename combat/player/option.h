// The small craft that fly with the ship: the two option pods of a whole
// game (kinds 77 and 88), the two launch boosters of stage 4 (55 and 66)
// and the bonus stage's chain of pods (44). Tasks of type TASK_OPTION. Pods
// never fire themselves: the ship's fire block adds their shots.
#pragma once
#include <cstdint>

#include "core/tasks/task.h"

enum OptionKind : int32_t {
  OPTION_POD_BONUS = 44,
  OPTION_BOOSTER_RIGHT = 55,
  OPTION_BOOSTER_LEFT = 66,
  OPTION_RIGHT = 77,
  OPTION_LEFT = 88,
  OPTION_REMOVED = 999,
};

// The creators' priorities.
inline constexpr float kOptionPriority = 0.5f;
inline constexpr float kBoosterPriority = 0.599f;
inline constexpr float kBonusPodPriority = 0.49f;

// chainState of a bonus pod.
inline constexpr int32_t kChainLinked = 2;
inline constexpr int32_t kChainBroken = 45;

class option : public TaskEx {
 public:
  option(int32_t kind, float x, float y, int32_t index) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // A hit: hp down by amount, not below 0.
  void Damage(float amount);
  // hp up by amount, at most maxHp (then shown green again).
  void Heal(int32_t amount);
  int32_t GetIndex() const { return index; }
  // The next update deletes the pod.
  void Remove();
  // One option level more: more health, faster regeneration, larger box.
  void LevelUp();

  // cell is the animation cell, counter the animation timer (the countdown
  // of a bonus pod), angle the spin.
  int32_t red = 0;
  int32_t green = 255;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  int32_t index = 0;               // bonus-pod number 0-4
  int32_t chainState = kChainLinked;
  int32_t optionLevel = 0;         // 0-2

 private:
  void UpdatePod();
  void UpdateBooster();
  void UpdateBonus();
  void Explode(float sx, float sy, float priority);
};
