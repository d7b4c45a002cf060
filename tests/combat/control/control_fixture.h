// Shared set-up of the score, controller, gauge and pod tests: the fresh
// state of every test (a backdrop at the list head), and lookups of the
// pop-ups and kinds alive.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/state/globals.h"
#include "core/text/message.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "platform/audio.h"
#include "platform/doubles/doubles.h"
#include "tests/support/fresh_state.h"

namespace control_test {

class ControlTest : public support::FreshTasks {
 protected:
  // The texts of the pop-ups alive now, in list order.
  static std::vector<std::string> Messages() {
    std::vector<std::string> out;
    Task* t = g_taskHead;
    for (uint32_t i = 0; t != nullptr && i < g_taskCount; ++i, t = t->next) {
      if (auto* m = dynamic_cast<message*>(t)) out.emplace_back(m->text);
      if (t->next == g_taskHead) break;
    }
    return out;
  }
  static int CountKind(int32_t type, int32_t kind) {
    int n = 0;
    for (const TaskDumpRow& r : TaskDump()) n += (r.type == type && r.kind == kind && r.alive) ? 1 : 0;
    return n;
  }
};

using support::Backdrop;
using support::ScreenCentre;

}  // namespace control_test
