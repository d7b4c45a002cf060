#include "scenes/front/control_message.h"

namespace msgfile {
int32_t FindMessage(const uint8_t*, int32_t, int32_t) { return 0; }
bool ExtractMessage(const uint8_t*, int32_t, int32_t, uint8_t*, int32_t* length) {
  *length = 0;
  return true;
}
int32_t PrepareText(const uint8_t*, int32_t, uint8_t*) { return 0; }
int32_t CharBoundary(const uint8_t*, int32_t, int32_t n) { return n; }
}  // namespace msgfile

ControlMessage::ControlMessage() noexcept { type = TASK_CONTROL_MESSAGE; }
void ControlMessage::Show(int32_t, float, float, int32_t, int32_t, int32_t) {}
int32_t ControlMessage::LoadMessageFile(const char*) { return 1; }
void ControlMessage::Update() {}
void ControlMessage::Draw(SpriteBatch*) {}
void ControlMessage::FindMessage(int32_t) {}
void ControlMessage::ExtractMessage() {}
void ControlMessage::PrepareText() {}
