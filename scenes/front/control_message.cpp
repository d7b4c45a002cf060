/*
 * Shows timed messages that type themselves out. The constructor loads the message file into
 * textBuffer; Show then finds one message, extracts it to workBuffer and prepares displayBuffer,
 * in that order, since each step uses the result of the one before. Update advances the typing,
 * the box size and the fade, and Draw shows the part typed so far; both act only while state is 1.
 */
#include "scenes/front/control_message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/audio/sound.h"
#include "core/data/read.h"
#include "core/graphics/device.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "platform/system.h"

ControlMessage::ControlMessage() noexcept {
  hitW = kMessageBoxW;
  hitH = kMessageBoxH;
  type = TASK_CONTROL_MESSAGE;
  state = 0;
  fileLength = 0;
  messageLength = 0;
  messageStart = 0;
  messageIndex = 0;
  framesLeft = 0;
  // A constructor has no result to return, so a failed load is passed on through the game mode, in
  // which Update does nothing.
  if (LoadMessageFile(kMessageFilePath) == 0) g_gameMode = MODE_LOAD_ERROR;
}

int32_t ControlMessage::LoadMessageFile(const char* path) {
  char text[300];
  std::vector<uint8_t> bytes;
  // Read with room to spare, so that a file over the limit is told apart
  // from one that cannot be read.
  if (!ReadScrambledFile(path, 1u << 20, bytes)) {
    std::snprintf(text, sizeof text, "[%s]のロードに失敗", path);
    plat::ShowMessageBox(text, "確認");
    return 0;
  }
  if (bytes.size() > static_cast<size_t>(kMessageFileMax)) {
    plat::ShowMessageBox("ＭＳＧデータオーバフロウ発生", "確認");
    return 0;
  }
  // An empty file loads as empty text: every message is then empty.
  if (bytes.empty()) plat::ShowMessageBox("ファイルサイズ０バイト", "確認");
  std::memset(textBuffer, 0, sizeof textBuffer);
  // An empty vector may give a null pointer, which memcpy must not receive even for zero bytes.
  if (!bytes.empty()) std::memcpy(textBuffer, bytes.data(), bytes.size());
  fileLength = static_cast<int32_t>(bytes.size());
  return 1;
}

void ControlMessage::Show(int32_t index, float px, float py, int32_t frames, int32_t framesPerChar,
                          int32_t centredText) {
  // srcRect serves as the text area: left and top from the caller, right and bottom at the
  // screen's edge. Centred text is thus centred between px and 640, so px 0 gives 320. A message
  // still running is simply replaced.
  srcRect[0] = px;
  srcRect[1] = py;
  srcRect[2] = 640.0f;
  srcRect[3] = 480.0f;
  counter = 0;
  counter2 = 0;
  framesLeft = frames;
  state = 1;
  messageIndex = index;
  speed = static_cast<float>(framesPerChar);
  alpha = 255;
  centred = centredText;
  FindMessage(index);
  ExtractMessage();
  PrepareText();
}

void ControlMessage::FindMessage(int32_t index) {
  messageStart = msgfile::FindMessage(textBuffer, fileLength, index);
}

// Uses up messageStart and sets it back to 0, so FindMessage must run before each call. An
// overflow is reported, but Show goes on.
void ControlMessage::ExtractMessage() {
  if (!msgfile::ExtractMessage(textBuffer, fileLength, messageStart, workBuffer, &messageLength)) {
    plat::ShowMessageBox("ＭＳＧ抽出データオーバフロウ発生", "確認");
  }
  messageStart = 0;
}

void ControlMessage::PrepareText() {
  displayLength = msgfile::PrepareText(workBuffer, messageLength, displayBuffer);
}

void ControlMessage::Update() {
  if (g_gameMode == MODE_PAUSED || g_gameMode == MODE_LOAD_ERROR) return;
  if (state != 1) return;
  framesLeft -= 1;
  if (framesLeft <= 0) {
    state = 0;
    counter = 0;
    counter2 = 0;
  } else {
    counter2 += 1;
    // The comparison is strict, so 2 frames per character means a step on every third update, and
    // 0 a step on every one. A step is one byte: a double-byte character takes two.
    if (static_cast<float>(counter2) > speed) {
      if (counter < messageLength) {
        counter += 1;
        // No click before a space; past the shown text there is none.
        const bool spaceNext = counter < displayLength && displayBuffer[counter] == ' ';
        if (!spaceNext) PlaySe(SE_MESSAGE, 0, 1);
      }
      counter2 = 0;
    }
  }
  if (framesLeft >= kMessageFadeFrames) {
    if (hitW > kMessageBoxMinW) hitW -= 2.0f;
    if (hitH > kMessageBoxMinH) hitH -= 2.0f;
  } else {
    // Alpha loses 4 an update and stops at 0 instead of wrapping round; from 255 that takes 64
    // updates. Meanwhile the box grows back to full size.
    alpha = static_cast<uint8_t>(alpha >= 4 ? alpha - 4 : 0);
    if (hitW < kMessageBoxW) hitW += 2.0f;
    if (hitH < kMessageBoxH) hitH += 2.0f;
  }
}

void ControlMessage::Draw(SpriteBatch* sprite) {
  if (state != 1) return;
  if (centred != 1) {
    x = srcRect[0] + 200.0f;
    y = srcRect[1] + 50.0f;
    // A single texel is stretched to the size of the box at a third of the text's opacity, at most
    // 85. Centred messages have no box.
    DrawSpriteScaled(sprite, TEX_PLAYER, SrcRect(8.0f, 500.0f, 9.0f, 501.0f), 0.5f, 0.5f, x, y, hitW, hitH, angle,
                     Argb(static_cast<uint8_t>(alpha / 3)));
  }
  // The bytes typed so far, never ending inside a double-byte character.
  const int32_t shown = msgfile::CharBoundary(displayBuffer, displayLength, std::min(counter, displayLength));
  const Rect r = SrcRect(srcRect);
  const Rect shadow{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
  const uint32_t format = DT_WORDBREAK | (centred == 1 ? DT_CENTER : 0u);
  if (g_font != nullptr && sprite != nullptr && shown > 0) {
    const char* text = reinterpret_cast<const char*>(displayBuffer);
    g_font->DrawText(sprite, text, shown, &shadow, format, Argb(alpha, 128, 128, 128));
    g_font->DrawText(sprite, text, shown, &r, format, Argb(alpha, 230, 230, 230));
  }
  g_spriteCount += 2;
}
