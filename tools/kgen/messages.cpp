// The message file: the stage briefings, stage titles, boss warnings and
// the two ending texts, written in UTF-8 here and stored in Shift-JIS
// (CP932), each checked against the window that shows it.
#include <iconv.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/inventory.h"
#include "kgen/gen.h"

namespace {

// One text per index; '|' stands for a line break. Placeholders are empty.
// The centred titles and warnings begin with a break so they clear the
// banner drawn across y 190-208.
constexpr const char* kMessages[inv::kMessageCount] = {
    /* 0 stage 1 briefing, easy */
    "こちら管制、発進を許可する。|敵の航空部隊が沿岸を押さえている。|無理はするな。まずは生きて帰れ。",
    /* 1 stage 1 title */ "|OPERATION KELVASH|Sortie over the coast",
    /* 2 */ "",
    /* 3 */ "",
    /* 4 */ "",
    /* 5 stage 2 title */ "|STAGE 2  Highway of Steel|占領された市街を抜けろ",
    /* 6 stage 2 briefing */ "市街地上空に入った。|高速道路沿いに防壁がせり上がる。|中央の車線を外れるな。",
    /* 7 stage 1 boss warning */ "|大型爆撃機、接近中！|中央のコアを狙え！",
    /* 8 stage 2 boss warning */ "|要塞機が道をふさいでいる！|両腕を落としてから本体を叩け！",
    /* 9 stage 3 title */ "|STAGE 3  The Silent Strait|敵艦隊の待つ海峡へ",
    /* 10 stage 3 briefing */ "外洋に出た。海峡は敵艦隊の庭だ。|海中から浮上する艦に注意しろ。",
    /* 11 stage 3 mid-boss */ "海面に異常反応！|何かが浮上してくる……|動き続けて頭部を狙え。",
    /* 12 stage 4 title */ "|STAGE 4  Canyon of Floating Stone|浮遊岩の渓谷",
    /* 13 */ "",
    /* 14 stage 3 boss warning */ "|敵旗艦を確認！|装甲を一枚ずつ引きはがせ！",
    /* 15 stage 4 boss warning */ "|渓谷の守護者が目覚めた！|脚と砲台に気をつけろ！",
    /* 16 stage 4 briefing */ "全速で渓谷基地へ突入する。|浮遊ブロックが道をふさぐ。|左右に寄れば視界が動くぞ。",
    /* 17 stage 5 briefing */ "母艦から発進する。|敵の本国艦隊は目前だ。|無人機の壁が行く手を阻む。",
    /* 18 stage 5 title */ "|STAGE 5  Into the Home Fleet|敵本国艦隊へ",
    /* 19 stage 5 boss warning, easy */ "|敵旗艦が現れた！|これが最後の戦いだ！",
    /* 20 stage 5 drone walls */ "前方に無人機の壁！|一機残らず撃ち落とせば|特別ボーナスだ。",
    /* 21 stage 5 boss warning */ "|敵のエースが接近中！|君と同じ型の機体だ！",
    /* 22 stage 5 rival */ "ACE: よくここまで来たな。|腕前を見せてもらおう。",
    /* 23 stage 6 briefing */ "要塞の内部に入った。|ここは画面よりも広い。|左右に寄って周りを見渡せ。",
    /* 24 stage 6 title */ "|STAGE 6  Fortress of a Thousand Guns|千の砲門",
    /* 25 bonus briefing */ "ボーナスステージだ。|時間切れまでに|撃てるだけ撃ちまくれ！",
    /* 26 bonus title */ "|BONUS STAGE|Beat the Clock",
    /* 27 stage 7 title */ "|STAGE 7  The Last Tunnel|最後のトンネル",
    /* 28 stage 7 briefing */ "ここが敵の心臓部だ。|奥で主機械が待っている。|この戦争を終わらせろ。",
    /* 29 */ "",
    /* 30 stage 1 briefing */
    "こちら管制、発進を許可する。|敵艦隊が沿岸の制空権を握った。|防空網を突破し、前線基地を叩け。",
    /* 31 ending */ "|敵艦隊は消えた。|沿岸に平和が戻る。",
    /* 32 stage 6 boss warning */ "|要塞の中枢が動き出した！|ブロックと砲台を潰せ！",
    /* 33 stage 7 boss warning */ "|主機械が目覚めた！|持てる力をすべてぶつけろ！",
    /* 34 ending, escape lost */ "通信途絶。|パイロットは戻らなかった。|だが戦争は終わった。|我々は君を忘れない。",
};

// UTF-8 to CP932; false when a character has no Shift-JIS form.
bool ToShiftJis(std::string_view utf8, std::string& out) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in(utf8);
  std::vector<char> buf(in.size() * 2 + 8);
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = buf.data();
  size_t dstLeft = buf.size();
  const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || srcLeft != 0) return false;
  out.assign(buf.data(), buf.size() - dstLeft);
  return true;
}

bool IsMarker(char a, char b) { return b == 'E' && (a == '-' || a == '+' || a == '*' || a == '@'); }

bool Fail(int index, const char* what) {
  std::fprintf(stderr, "kgen: message %d: %s\n", index, what);
  return false;
}

// The stored body of one message ("+E" for the breaks), checked against
// the window that shows it.
bool Body(int index, std::string_view text, std::string& body) {
  const inv::MessageUse* use = inv::MessageUseOf(index);
  if (use == nullptr) {
    if (!text.empty()) return Fail(index, "no scene shows it: it must stay empty");
    body.clear();
    return true;
  }
  if (text.empty()) return Fail(index, "a scene shows it, but it has no text");
  std::vector<std::string> lines;
  if (!MessageLines(text, lines)) return Fail(index, "a character without a Shift-JIS form");
  const size_t maxLine = size_t(use->centred ? inv::kMessageCentredMaxLine : inv::kMessageBoxedMaxLine);
  const size_t maxLines = size_t(use->centred ? inv::kMessageCentredMaxLines : inv::kMessageBoxedMaxLines);
  if (lines.size() > maxLines) return Fail(index, "more lines than its window holds");
  body.clear();
  size_t typed = 1;  // the '@'
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    for (char c : line)
      if (static_cast<unsigned char>(c) < 0x20) return Fail(index, "a control byte");
    if (line.size() > maxLine) return Fail(index, "a line too wide for its window");
    // Byte by byte, as the game reads: no marker pair in the text itself, also
    // none made by a double-byte character whose trail byte is '@' before an
    // 'E'. (The breaks and the end marker cannot pair with a text byte.)
    for (size_t i = 0; i + 1 < line.size(); ++i)
      if (IsMarker(line[i], line[i + 1])) return Fail(index, "a marker pair inside the text");
    if (n > 0) body += "+E";
    body += line;
    typed += line.size() + (n > 0 ? 1 : 0);
  }
  // What is typed: the breaks count one byte each, the '@' one more.
  if (int(typed) * 100 > inv::MessageTypedBytes(*use) * inv::kMessageTypingPercent)
    return Fail(index, "too long to be typed and read in its time");
  return true;
}

}  // namespace

// Split on the '|' of the UTF-8 text, before converting: a Shift-JIS
// character may have 0x7C, the '|', as its second byte (ポ, 倒).
bool MessageLines(std::string_view utf8, std::vector<std::string>& lines) {
  lines.clear();
  for (size_t from = 0;;) {
    const size_t bar = utf8.find('|', from);
    std::string sjis;
    if (!ToShiftJis(utf8.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from), sjis))
      return false;
    lines.push_back(std::move(sjis));
    if (bar == std::string_view::npos) return true;
    from = bar + 1;
  }
}

bool GenerateMessages(const std::string& dataDir) {
  // "@E" first: an index past the last message then shows an empty window.
  std::string file = "@E\r\n";
  for (int i = 0; i < inv::kMessageCount; ++i) {
    std::string body;
    if (!Body(i, kMessages[i], body)) return false;
    if (body.size() + 2 > inv::kMessageBuffer) return Fail(i, "longer than the window's buffer");
    file += "-E" + body + "@E\r\n";
  }
  if (file.size() > inv::kMessageMaxBytes) {
    std::fprintf(stderr, "kgen: the message file takes %zu bytes\n", file.size());
    return false;
  }
  return WriteDataFile(dataDir + "/msg/" + inv::kMessageFile, std::vector<uint8_t>(file.begin(), file.end()),
                       true);
}
