// Small task classes and a do-nothing sprite batch for the task-system tests.
#pragma once
#include <cstring>
#include <vector>

#include "core/tasks/task.h"
#include "platform/doubles/doubles.h"
#include "platform/sprite.h"

// What the probes did, in call order (ids).
struct ProbeLog {
  std::vector<int> updates;
  std::vector<int> draws;
  std::vector<int> releases;
  void Clear() { *this = ProbeLog{}; }
};
extern ProbeLog g_probeLog;

class Probe;
using ProbeHook = void (*)(Probe* self);

// A task that logs its updates, draws and release; kind holds its id.
class Probe : public TaskEx {
 public:
  explicit Probe(int id, int32_t taskType = TASK_DECOR, ProbeHook onUpdate = nullptr) noexcept {
    kind = id;
    type = taskType;
    hook = onUpdate;
  }
  void Update() override {
    g_probeLog.updates.push_back(kind);
    if (hook != nullptr) hook(this);
  }
  void Draw(SpriteBatch*) override { g_probeLog.draws.push_back(kind); }
  void Release() override { g_probeLog.releases.push_back(kind); }

  ProbeHook hook = nullptr;
};

// A probe of a chosen block size (a multiple of 8).
template <std::size_t Bytes>
class FatProbe : public Probe {
 public:
  using Probe::Probe;
  uint8_t pad[Bytes - sizeof(Probe)] = {};
};

using NullSprite = plat::NullSpriteBatch;
