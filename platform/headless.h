// The test doubles moved to platform/doubles/doubles.h (linked only into
// tests and benchmarks); this name forwards there for test code written
// before the move.
#pragma once
#include "platform/doubles/doubles.h"
