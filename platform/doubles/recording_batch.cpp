// The recording sprite batch of the test harness.
#include <cstring>

#include "platform/doubles/doubles.h"

namespace plat {

// Begin, End, Draw and DrawText each append a Call to calls_ before forwarding, so even a refused
// call is on record. Transform changes leave no Call of their own; each draw carries the transform
// in force instead. With no inner batch, inBatch_ and transform_ stand in for its state, and a
// second Begin or an unmatched End returns false.
bool RecordingSpriteBatch::Begin(uint32_t flags) {
  Call c;
  c.kind = CallKind::Begin;
  c.flags = flags;
  calls_.push_back(c);
  if (inner_) return inner_->Begin(flags);
  if (inBatch_) return false;
  inBatch_ = true;
  return true;
}

bool RecordingSpriteBatch::End() {
  Call c;
  c.kind = CallKind::End;
  calls_.push_back(c);
  if (inner_) return inner_->End();
  if (!inBatch_) return false;
  inBatch_ = false;
  return true;
}

bool RecordingSpriteBatch::InBatch() const { return inner_ ? inner_->InBatch() : inBatch_; }

void RecordingSpriteBatch::SetTransform(const Matrix2D& m) {
  // transform_ keeps its old value while an inner batch is set, and shows again after
  // SetInner(nullptr).
  if (inner_)
    inner_->SetTransform(m);
  else
    transform_ = m;
}

Matrix2D RecordingSpriteBatch::GetTransform() const { return inner_ ? inner_->GetTransform() : transform_; }

void RecordingSpriteBatch::Draw(Texture* texture, const Rect* src, const Vec3* centre, const Vec3* position,
                                uint32_t argb) {
  Call c;
  c.kind = CallKind::Draw;
  c.texture = texture;
  // The flag tells a null pointer from an all-zero rectangle.
  if (src) {
    c.hasSrc = true;
    c.src = *src;
  }
  if (centre) {
    c.hasCentre = true;
    c.centre = *centre;
  }
  if (position) {
    c.hasPosition = true;
    c.position = *position;
  }
  c.argb = argb;
  c.transform = GetTransform();
  c.inBatch = InBatch();
  calls_.push_back(c);
  if (inner_) inner_->Draw(texture, src, centre, position, argb);
}

void RecordingSpriteBatch::DrawText(Font* font, const char* sjisBytes, int count, const Rect* rect, uint32_t format,
                                    uint32_t argb) {
  Call c;
  c.kind = CallKind::DrawText;
  c.font = font;
  if (sjisBytes) {
    // A count of 5 on "abc" stores 3 bytes, while c.count stays 5.
    const size_t n = count < 0 ? std::strlen(sjisBytes) : strnlen(sjisBytes, size_t(count));
    c.bytes.assign(sjisBytes, n);
  }
  c.count = count;
  if (rect) {
    c.hasRect = true;
    c.rect = *rect;
  }
  c.format = format;
  c.argb = argb;
  c.transform = GetTransform();
  c.inBatch = InBatch();
  calls_.push_back(c);
  if (inner_) inner_->DrawText(font, sjisBytes, count, rect, format, argb);
}

void RecordingSpriteBatch::OnLostDevice() {
  if (inner_)
    inner_->OnLostDevice();
  else
    inBatch_ = false;
}

void RecordingSpriteBatch::OnResetDevice() {
  if (inner_) inner_->OnResetDevice();
}

// Returns copies, which outlive Clear; DrawText calls are left out.
std::vector<RecordingSpriteBatch::Call> RecordingSpriteBatch::Draws() const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.kind == CallKind::Draw) out.push_back(c);
  return out;
}

}  // namespace plat
